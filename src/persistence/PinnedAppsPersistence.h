#pragma once

#include "core/Subscription.h"
#include "library/LibraryTypes.h"
#include "persistence/BrenluxStore.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

namespace brenlux {

class Clock;
class DesktopEntryIndex;
class LibraryModel;

// The installed app's desktop file for a desktop-file id; none for an id outside the grammar
// or an app that is not installed.
using BundlePathLookup = std::function<std::optional<QString>(const QString&)>;
std::optional<QString> installedAppPath(const DesktopEntryIndex& index, const QString& bundleIdentifier);

// Keeps the library's app pins and the pinned-apps store in step: loads them at launch and
// saves each new distinct pinned list; after a failed save, the next change notice saves the
// whole list again. Only app pins are stored; windows, tabs and files stay pinned for the run.
class PinnedAppsPersistence {
public:
    PinnedAppsPersistence(PinnedAppsStoring& store, const Clock& clock);

    QList<LibraryPinnedItem> loadPinnedItems(const BundlePathLookup& bundlePath);
    void observe(LibraryModel& library);
    // Answers whether the store wrote the list.
    bool savePinned(const QList<LibraryPinnedItem>& pinned);
    // The saves the store wrote.
    int saves() const { return m_saves; }

private:
    PinnedAppsStoring& m_store;
    const Clock& m_clock;
    QHash<QString, QDateTime> m_dates;
    std::optional<QList<LibraryPinnedItem>> m_lastSeen;
    Subscription m_subscription;
    int m_saves = 0;
};

} // namespace brenlux
