#include "persistence/PinnedAppsPersistence.h"

#include "core/Clock.h"
#include "core/RelativeTime.h"
#include "library/LibraryModel.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <QCoreApplication>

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

PinnedAppsPersistence::PinnedAppsPersistence(PinnedAppsStoring& store, const Clock& clock)
    : m_store(store)
    , m_clock(clock)
{
}

QList<LibraryPinnedItem> PinnedAppsPersistence::loadPinnedItems(const BundlePathLookup& bundlePath)
{
    const QDateTime now = m_clock.now();
    const auto records = m_store.loadAll();
    QList<LibraryPinnedItem> items;
    items.reserve(records.size());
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
        item.pinnedAt = QCoreApplication::translate("Library", "Pinned %1")
                            .arg(relativeDateTimeText(record.pinnedAt, now));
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
    for (const auto& item : pinned) {
        if (!m_dates.contains(item.id)) {
            m_dates.insert(item.id, now);
        }
        const auto bundle = libraryBundleID(item.id);
        if (item.kind != LibraryPinnedKind::app || !bundle) {
            continue;
        }
        records.append({*bundle, item.title, m_dates.value(item.id, now)});
    }
    if (!m_store.save(records)) {
        return false;
    }
    ++m_saves;
    return true;
}

} // namespace brenlux
