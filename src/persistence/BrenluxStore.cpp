#include "persistence/BrenluxStore.h"

#include "persistence/StoreFolder.h"
#include "persistence/StoreRows.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace brenlux {

namespace {
const QString kEntity = QStringLiteral("PinnedApp");
} // namespace

const StoreModel& BrenluxStore::model()
{
    static const StoreModel shared{
        QStringLiteral("BrenluxModelV1"),
        {StoreEntity{kEntity,
                     {{QStringLiteral("bundleIdentifier"), AttributeType::string},
                      {QStringLiteral("name"), AttributeType::string},
                      {QStringLiteral("position"), AttributeType::integer64},
                      {QStringLiteral("pinnedAt"), AttributeType::date}},
                     {{QStringLiteral("bundleIdentifier")}}}}};
    return shared;
}

BrenluxStore::BrenluxStore(Location location, std::optional<QString> refusal)
    : PersistentStore(model(), std::move(location), std::move(refusal))
{
}

std::unique_ptr<BrenluxStore> BrenluxStore::makeDefault(const SingleInstanceLock& lock)
{
    return std::make_unique<BrenluxStore>(defaultStoreLocation(QString::fromLatin1(fileName)), storeRefusal(lock));
}

QList<PinnedAppRecord> BrenluxStore::loadAll() const
{
    QList<PinnedAppRecord> pins;
    m_stored.reset();
    enum Column { bundleIdentifier, name, pinnedAt, position };
    const auto rows = m_database.fetch(kEntity,
                                       {QStringLiteral("bundleIdentifier"), QStringLiteral("name"),
                                        QStringLiteral("pinnedAt"), rows::kPosition},
                                       StoreFilter::all(), rows::kPosition);
    if (!rows) {
        return pins;
    }
    pins.reserve(rows->size());
    StoredPins stored;
    stored.reserve(rows->size());
    bool whole = true;
    for (const QVariantList& row : *rows) {
        const auto bundleIdentifier = rows::key(row, Column::bundleIdentifier);
        const auto name = rows::text(row, Column::name);
        const auto pinnedAt = rows::date(row, Column::pinnedAt);
        if (!bundleIdentifier || !name || !pinnedAt) {
            whole = false;
            continue;
        }
        pins.append({*bundleIdentifier, *name, *pinnedAt});
        const auto position = rows::integer(row, Column::position);
        if (!position) {
            whole = false;
            continue;
        }
        stored.insert(*bundleIdentifier, {*name, *pinnedAt, *position});
    }
    // A row left out here stays in the file until a whole write replaces it.
    if (whole) {
        m_stored = std::move(stored);
    }
    return pins;
}

namespace {

// Marks the longest run of elements, in list order, whose known positions increase; elements
// without a position are never marked.
std::vector<bool> longestIncreasing(const std::vector<std::optional<qint64>>& positions)
{
    std::vector<qsizetype> tails; // tails[k]: the element ending the best run of length k + 1
    std::vector<qsizetype> previous(positions.size(), -1);
    for (qsizetype i = 0; i < qsizetype(positions.size()); ++i) {
        if (!positions[i]) {
            continue;
        }
        const auto place = std::lower_bound(tails.begin(), tails.end(), *positions[i],
                                            [&](qsizetype tail, qint64 value) { return *positions[tail] < value; });
        previous[i] = place == tails.begin() ? -1 : *(place - 1);
        if (place == tails.end()) {
            tails.push_back(i);
        } else {
            *place = i;
        }
    }
    std::vector<bool> marked(positions.size(), false);
    for (qsizetype i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i]) {
        marked[i] = true;
    }
    return marked;
}

// Positions for the pins: the marked ones keep theirs, each run of others takes the positions
// next to its neighbours. None when a run does not fit between its neighbours.
std::optional<std::vector<qint64>> placedPositions(const std::vector<std::optional<qint64>>& stored,
                                                   const std::vector<bool>& kept)
{
    const qsizetype count = qsizetype(stored.size());
    std::vector<qint64> positions(count);
    for (qsizetype i = 0; i < count;) {
        if (kept[i]) {
            positions[i] = *stored[i];
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < count && !kept[end]) {
            ++end;
        }
        // Checked arithmetic: positions reach both ends of the range (new first pins go below
        // zero, a run at the end has no upper neighbour).
        const qint64 run = end - i;
        qint64 first = 0;
        qint64 last = 0;
        if (i > 0) {
            first = positions[i - 1];
            if (__builtin_add_overflow(first, 1, &first) || __builtin_add_overflow(first, run - 1, &last)
                || (end < count && last >= *stored[end])) {
                return std::nullopt;
            }
        } else {
            // A list without a kept pin is written whole, so a run at the top has one below it.
            if (__builtin_sub_overflow(*stored[end], run, &first)) {
                return std::nullopt;
            }
        }
        for (qsizetype k = i; k < end; ++k) {
            positions[k] = first + (k - i);
        }
        i = end;
    }
    return positions;
}

} // namespace

bool BrenluxStore::save(const QList<PinnedAppRecord>& pins)
{
    if (!m_stored) {
        return saveWholeList(pins);
    }
    // The pins as they are to be stored: the first of repeated bundle identifiers.
    QList<const PinnedAppRecord*> kept;
    kept.reserve(pins.size());
    QSet<QString> seen;
    seen.reserve(pins.size());
    for (const PinnedAppRecord& pin : pins) {
        if (!seen.contains(pin.bundleIdentifier)) {
            seen.insert(pin.bundleIdentifier);
            kept.append(&pin);
        }
    }
    std::vector<std::optional<qint64>> stored(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const auto found = m_stored->constFind(kept[i]->bundleIdentifier);
        if (found != m_stored->cend()) {
            stored[i] = found->position;
        }
    }
    const std::vector<bool> keepsPosition = longestIncreasing(stored);
    if (std::find(keepsPosition.begin(), keepsPosition.end(), true) == keepsPosition.end()) {
        return saveWholeList(pins);
    }
    const auto positions = placedPositions(stored, keepsPosition);
    if (!positions) {
        return saveWholeList(pins);
    }
    QVariantList removed;
    for (auto it = m_stored->cbegin(); it != m_stored->cend(); ++it) {
        if (!seen.contains(it.key())) {
            removed.append(it.key());
        }
    }
    QList<qsizetype> written;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const PinnedAppRecord& pin = *kept[i];
        const auto found = m_stored->constFind(pin.bundleIdentifier);
        if (found == m_stored->cend()) {
            written.append(i);
        } else if (found->position != (*positions)[i] || found->name != pin.name || found->pinnedAt != pin.pinnedAt) {
            removed.append(pin.bundleIdentifier);
            written.append(i);
        }
    }
    constexpr qsizetype kBatch = 500; // bound values per statement, well under SQLite's limit
    const bool saved = saveRecorded([&](SqliteStore::Transaction& transaction) {
        for (qsizetype from = 0; from < removed.size(); from += kBatch) {
            if (!transaction.deleteRows(kEntity, StoreFilter::oneOf(QStringLiteral("bundleIdentifier"),
                                                                    removed.mid(from, kBatch)))) {
                return false;
            }
        }
        for (const qsizetype i : written) {
            const PinnedAppRecord& pin = *kept[i];
            if (!transaction.insert(kEntity, {{QStringLiteral("bundleIdentifier"), pin.bundleIdentifier},
                                              {QStringLiteral("name"), pin.name},
                                              {rows::kPosition, (*positions)[i]},
                                              {QStringLiteral("pinnedAt"), pin.pinnedAt}})) {
                return false;
            }
        }
        return true;
    });
    if (!saved) {
        m_stored.reset();
        return false;
    }
    for (const QVariant& bundle : removed) {
        m_stored->remove(bundle.toString());
    }
    for (const qsizetype i : written) {
        m_stored->insert(kept[i]->bundleIdentifier, {kept[i]->name, kept[i]->pinnedAt, (*positions)[i]});
    }
    return true;
}

bool BrenluxStore::saveWholeList(const QList<PinnedAppRecord>& pins)
{
    StoredPins stored;
    stored.reserve(pins.size());
    const bool saved = saveRecorded([&](SqliteStore::Transaction& transaction) {
        if (!transaction.deleteRows(kEntity)) {
            return false;
        }
        for (qsizetype index = 0; index < pins.size(); ++index) {
            const PinnedAppRecord& pin = pins.at(index);
            if (stored.contains(pin.bundleIdentifier)) {
                continue;
            }
            stored.insert(pin.bundleIdentifier, {pin.name, pin.pinnedAt, qint64(index)});
            if (!transaction.insert(kEntity, {{QStringLiteral("bundleIdentifier"), pin.bundleIdentifier},
                                              {QStringLiteral("name"), pin.name},
                                              {rows::kPosition, qint64(index)},
                                              {QStringLiteral("pinnedAt"), pin.pinnedAt}})) {
                return false;
            }
        }
        return true;
    });
    if (saved && isUsable()) {
        m_stored = std::move(stored);
    } else {
        m_stored.reset();
    }
    return saved;
}

} // namespace brenlux
