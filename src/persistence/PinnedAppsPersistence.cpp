#include "persistence/PinnedAppsPersistence.h"

#include "core/Clock.h"
#include "core/RelativeTime.h"
#include "library/LibraryModel.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <iterator>
#include <map>

namespace brenlux {

std::optional<QString> installedAppPath(const DesktopEntryIndex& index, const QString& bundleIdentifier)
{
    if (!isValidDesktopFileId(bundleIdentifier)) {
        return std::nullopt;
    }
    const auto entry = index.entry(bundleIdentifier);
    if (!entry) {
        return std::nullopt;
    }
    return entry->path;
}

namespace {

// The "Pinned …" lines of the pins read at launch. A date a day or more before `now` is told by
// its calendar day alone, so the pins of one such day share one text, worked out once. Each day
// met is kept as the span of instants it covers in the local zone: a pin within a known span takes
// its text without its local time being looked up at all.
class PinnedDateTexts {
public:
    explicit PinnedDateTexts(const QDateTime& now)
        : m_now(now)
        , m_nowMSecs(now.toMSecsSinceEpoch())
        , m_zone(QTimeZone::systemTimeZone())
    {
    }

    QString text(const QDateTime& pinnedAt)
    {
        const qint64 at = pinnedAt.toMSecsSinceEpoch();
        if (m_nowMSecs - at < 86400 * 1000LL) {
            return line(pinnedAt);
        }
        // The known day starting last at or before `at`, when it has not ended by then.
        auto after = m_days.upper_bound(at);
        if (after != m_days.begin() && at < std::prev(after)->second.end) {
            return std::prev(after)->second.text;
        }
        const QDate day = QDateTime::fromMSecsSinceEpoch(at, m_zone).date();
        const qint64 start = day.startOfDay(m_zone).toMSecsSinceEpoch();
        const qint64 end = day.addDays(1).startOfDay(m_zone).toMSecsSinceEpoch();
        QString text = line(pinnedAt);
        if (start <= at && at < end) {
            m_days.insert_or_assign(start, Day {end, text});
        }
        return text;
    }

private:
    struct Day {
        qint64 end = 0; // the next day's first instant
        QString text;
    };

    QString line(const QDateTime& pinnedAt) const
    {
        return QCoreApplication::translate("Library", "Pinned %1").arg(relativeDateTimeText(pinnedAt, m_now));
    }

    QDateTime m_now;
    qint64 m_nowMSecs = 0;
    QTimeZone m_zone;
    std::map<qint64, Day> m_days; // by each day's first instant
};

} // namespace

PinnedAppsPersistence::PinnedAppsPersistence(PinnedAppsStoring& store, const Clock& clock)
    : m_store(store)
    , m_clock(clock)
{
}

QList<LibraryPinnedItem> PinnedAppsPersistence::loadPinnedItems(const BundlePathLookup& bundlePath)
{
    PinnedDateTexts dates(m_clock.now());
    const auto records = m_store.loadAll();
    QList<LibraryPinnedItem> items;
    items.reserve(records.size());
    m_dates.reserve(records.size());
    for (const auto& record : records) {
        const QString pinID = kLibraryAppIDPrefix + record.bundleIdentifier;
        m_dates.insert(pinID, record.pinnedAt);
        LibraryPinnedItem item;
        item.id = pinID;
        item.title = record.name;
        item.app.id = kPinAppPrefix + pinID;
        item.app.name = record.name;
        item.app.icon.bundlePath = bundlePath ? bundlePath(record.bundleIdentifier) : std::nullopt;
        item.kind = LibraryPinnedKind::app;
        item.pinnedAt = dates.text(record.pinnedAt);
        items.append(std::move(item));
    }
    return items;
}

void PinnedAppsPersistence::observe(LibraryModel& library)
{
    m_lastSeen = library.content().pinned;
    QPointer<LibraryModel> guard(&library);
    m_subscription = library.subscribeChanges([this, guard] {
        if (!guard || guard->content().pinned == m_lastSeen) {
            return;
        }
        // After a failed save the list counts as unsaved, so the next change notice tries again.
        if (savePinned(guard->content().pinned)) {
            m_lastSeen = guard->content().pinned;
        } else {
            m_lastSeen.reset();
        }
    });
}

bool PinnedAppsPersistence::savePinned(const QList<LibraryPinnedItem>& pinned)
{
    const QDateTime now = m_clock.now();
    QList<PinnedAppRecord> records;
    records.reserve(pinned.size());
    for (const auto& item : pinned) {
        auto date = m_dates.find(item.id);
        if (date == m_dates.end()) {
            date = m_dates.insert(item.id, now);
        }
        const QDateTime pinnedAt = *date;
        if (item.kind != LibraryPinnedKind::app) {
            continue;
        }
        if (const auto bundle = libraryBundleID(item.id)) {
            records.append({*bundle, item.title, pinnedAt});
        }
    }
    if (!m_store.save(records)) {
        return false;
    }
    ++m_saves;
    return true;
}

} // namespace brenlux
