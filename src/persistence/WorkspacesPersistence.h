#pragma once

#include "core/Subscription.h"
#include "library/LibraryTypes.h"
#include "persistence/PinnedAppsPersistence.h"
#include "persistence/WorkspacesStore.h"

#include <optional>

namespace brenlux {

struct AppListItem;
class Clock;
class LibraryModel;

// Keeps the library's workspace list and the workspaces store in step: the stored workspaces
// become the first rows, and each later distinct list is written back whole; after a failed
// save, the next change notice saves the whole list again. The last-session row and tabs are
// never stored.
class WorkspacesPersistence {
public:
    WorkspacesPersistence(SavedWorkspacesStoring& store, const Clock& clock);

    static QList<LibraryWorkspace> libraryWorkspaces(const QList<SavedWorkspaceRecord>& records, const QDateTime& now,
                                                     const BundlePathLookup& bundlePath);
    static QList<SavedWorkspaceRecord> savedRecords(const QList<LibraryWorkspace>& workspaces);

    QList<LibraryWorkspace> loadWorkspaces(const BundlePathLookup& bundlePath) const;
    void observe(LibraryModel& library);
    // Answers whether the store wrote the list.
    bool saveWorkspaces(const QList<LibraryWorkspace>& workspaces);
    int saves() const { return m_saves; }

private:
    SavedWorkspacesStoring& m_store;
    const Clock& m_clock;
    std::optional<QList<LibraryWorkspace>> m_lastSeen;
    Subscription m_subscription;
    int m_saves = 0;
};

// The apps a new workspace can be made of: the first row of each "app:" pin id.
LibraryWorkspaceCandidates workspaceCandidates(const QList<AppListItem>& appRows);

} // namespace brenlux
