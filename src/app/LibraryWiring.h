#pragma once

#include "core/Subscription.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class ActiveWindowWatching;
class AppActivationSource;
class AccessAsking;
class AutomationConsentChecking;
class BrenluxStore;
class BrowserFrontTabWatcher;
class FrontTabReading;
class PreferenceStore;
class Clock;
class DayChangeWatcher;
class DesktopEntryAppLauncher;
class DesktopEntryIndex;
class DesktopEntrySessionTabOpener;
class LeftPanelModel;
class LibraryModel;
class PinnedAppsPersistence;
class RecentTabsStore;
class RecentVisits;
class RecentsStore;
class RunningAppsInventory;
class SaveErrorReporter;
enum class SavedData;
class Scheduler;
class SessionTabOpening;
class SingleInstanceLock;
class WorkspaceLauncher;
class WorkspacesPersistence;
class WorkspacesStore;

// The library and its persistence: the pinned-apps, workspaces and recents stores, their
// controllers, the library model over what they loaded, the app activations that become
// recents, the day-change prune and the workspace launcher. One function per start-up step.
class LibraryWiring {
public:
    LibraryWiring(const SingleInstanceLock& lock, const DesktopEntryIndex& index, const Clock& clock,
                  Scheduler& scheduler);
    ~LibraryWiring();

    // Each store's load failure or damage and the outcome of every save of the pins, workspaces
    // and recents stores reach `reporter`, which must outlive this wiring. Call before makeLibrary.
    void reportSaveErrors(SaveErrorReporter& reporter) { m_saveErrors = &reporter; }
    // The stores, the pinned apps and workspaces they hold, and the library model over them.
    void makeLibrary();
    // App activations (a change of the front app, reported by `frontApp` after each change of
    // the active window) become recent visits; `ownID` is this app's desktop id.
    void startRecents(ActiveWindowWatching& activeWindow, std::function<std::optional<QString>()> frontApp,
                      const QString& ownID);
    // The front browser's tabs become recent visits (after startRecents). The browsers asked
    // for consent are kept under "askedAutomationForRecentTabs" in `defaults`.
    BrowserFrontTabWatcher* makeFrontTabWatcher(FrontTabReading& reader, const AutomationConsentChecking& consent,
                                                AccessAsking* asking, PreferenceStore& defaults);
    // Each local day change prunes the recents and shows their day sections anew.
    void watchDayChanges();
    // Opening a workspace launches its apps over the running-apps inventory; recents and pins
    // open apps through `openApp`, and recent tabs open in their browser.
    void wireLaunching(RunningAppsInventory& inventory, std::shared_ptr<DesktopEntryAppLauncher> launcher,
                       std::function<void()> closePanel, std::function<void(const QString&)> openApp);

    // The apps the left panel lists become the apps a new workspace or a draft can take, now
    // and at each change of the panel's content.
    void followWorkspaceCandidates(LeftPanelModel& panel);

    std::shared_ptr<LibraryModel> library() const { return m_library; }
    // After wireLaunching: the tab opener, and launching apps as opening a workspace does.
    SessionTabOpening* tabOpener() const;
    bool openWorkspaceApps(const QStringList& apps, const QSet<QString>& startedWithAddresses = {}) const;
    RecentVisits* recents() const { return m_recents.get(); }

private:
    template <typename Store>
    void watchSaves(Store& store, SavedData data);

    const SingleInstanceLock& m_lock;
    const DesktopEntryIndex& m_index;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    SaveErrorReporter* m_saveErrors = nullptr;
    std::unique_ptr<BrenluxStore> m_pinStore;
    std::unique_ptr<WorkspacesStore> m_workspaceStore;
    std::unique_ptr<RecentsStore> m_recentsStore;
    std::unique_ptr<RecentTabsStore> m_recentTabsStore;
    std::unique_ptr<PinnedAppsPersistence> m_pins;
    std::unique_ptr<WorkspacesPersistence> m_workspaces;
    std::shared_ptr<LibraryModel> m_library;
    std::unique_ptr<AppActivationSource> m_activations;
    std::unique_ptr<RecentVisits> m_recents;
    std::unique_ptr<DayChangeWatcher> m_dayChanges;
    ActiveWindowWatching* m_activeWindow = nullptr;
    std::function<std::optional<QString>()> m_frontApp;
    QString m_ownID;
    std::unique_ptr<BrowserFrontTabWatcher> m_tabWatcher;
    Subscription m_frontSubscription;
    std::unique_ptr<WorkspaceLauncher> m_launcher;
    std::shared_ptr<DesktopEntryAppLauncher> m_appLauncher;
    std::unique_ptr<DesktopEntrySessionTabOpener> m_tabOpener;
    Subscription m_candidatesSubscription;
};

} // namespace brenlux
