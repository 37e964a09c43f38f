#include "persistence/PinnedAppsPersistence.h"

#include "core/Clock.h"
#include "core/RelativeTime.h"
#include "library/LibraryModel.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <QCoreApplication>
#include <QTimeZone>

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
// its calendar day alone, so the pins of one such day share one text, worked out once: the
// local time is not looked up again for every pin.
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
        // The instant's local day, found through the zone's own table.
        const qint64 at = pinnedAt.toMSecsSinceEpoch();
        if (m_nowMSecs - at < 86400 * 1000LL) {
            return line(pinnedAt);
        }
        const QDate day = QDateTime::fromMSecsSinceEpoch(at, m_zone).date();
        const auto known = m_byDay.constFind(day);
        if (known != m_byDay.cend()) {
            return *known;
        }
        return *m_byDay.insert(day, line(pinnedAt));
    }

private:
    QString line(const QDateTime& pinnedAt) const
    {
        return QCoreApplication::translate("Library", "Pinned %1").arg(relativeDateTimeText(pinnedAt, m_now));
    }

    QDateTime m_now;
    qint64 m_nowMSecs = 0;
    QTimeZone m_zone;
    QHash<QDate, QString> m_byDay;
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
