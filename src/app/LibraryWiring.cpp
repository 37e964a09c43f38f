#include "app/LibraryWiring.h"

#include "app/SaveErrorsWiring.h"

#include "core/ActiveWindowWatching.h"
#include "core/Clock.h"
#include "core/Observe.h"
#include "core/DayChangeWatcher.h"
#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "persistence/BrowserFrontTabWatcher.h"
#include "preferences/PreferenceStore.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "left_panel/SaveErrorReporter.h"
#include "persistence/BrenluxStore.h"
#include "persistence/LastSession.h"
#include "persistence/PinnedAppsPersistence.h"
#include "persistence/RecentTabsStore.h"
#include "persistence/RecentVisits.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspaceLauncher.h"
#include "persistence/WorkspacesPersistence.h"
#include "persistence/WorkspacesStore.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "platform/xdg/DesktopEntrySessionTabOpener.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "system/RunningAppsInventory.h"

#include <QPointer>

namespace brenlux {

namespace {

// App activations from the active window: reported when the front app changes (not on a
// change of window within one app), never for this app itself.
class FrontAppActivations final : public AppActivationSource {
public:
    FrontAppActivations(ActiveWindowWatching& watcher, std::function<std::optional<QString>()> frontApp,
                        const DesktopEntryIndex& index, QString ownID)
        : m_watcher(&watcher)
        , m_frontApp(std::move(frontApp))
        , m_index(index)
        , m_ownID(std::move(ownID))
    {
    }

    void start() override
    {
        if (m_connection.isActive() || !m_watcher) {
            return;
        }
        m_connection = Subscription(QObject::connect(m_watcher, &ActiveWindowWatching::activeWindowChanged,
                                                     m_watcher, [this] { report(); }));
    }

private:
    void report()
    {
        const auto id = m_frontApp();
        if (id == m_last) {
            return;
        }
        m_last = id;
        if (!id || id->isEmpty() || *id == m_ownID || !onActivate) {
            return;
        }
        const auto entry = m_index.entry(*id);
        onActivate(*id, entry && !entry->name.isEmpty() ? entry->name : *id);
    }

    QPointer<ActiveWindowWatching> m_watcher;
    std::function<std::optional<QString>()> m_frontApp;
    const DesktopEntryIndex& m_index;
    QString m_ownID;
    std::optional<QString> m_last;
    Subscription m_connection;
};

} // namespace

LibraryWiring::LibraryWiring(const SingleInstanceLock& lock, const DesktopEntryIndex& index, const Clock& clock,
                             Scheduler& scheduler)
    : m_lock(lock)
    , m_index(index)
    , m_clock(clock)
    , m_scheduler(scheduler)
{
}

template <typename Store>
void LibraryWiring::watchSaves(Store& store, SavedData data)
{
    if (m_saveErrors != nullptr) {
        reportStoreSaves(store, data, *m_saveErrors);
    }
}

LibraryWiring::~LibraryWiring()
{
    // The controllers unsubscribe before the model goes.
    m_candidatesSubscription.reset();
    m_frontSubscription.reset();
    m_tabWatcher.reset();
    m_launcher.reset();
    m_dayChanges.reset();
    m_recents.reset();
    m_workspaces.reset();
    m_pins.reset();
}

void LibraryWiring::makeLibrary()
{
    const DesktopEntryIndex& index = m_index;
    const BundlePathLookup bundlePath = [&index](const QString& id) { return installedAppPath(index, id); };
    m_pinStore = BrenluxStore::makeDefault(m_lock);
    m_workspaceStore = WorkspacesStore::makeDefault(m_lock);
    watchSaves(*m_pinStore, SavedData::pins);
    watchSaves(*m_workspaceStore, SavedData::workspaces);
    m_pins = std::make_unique<PinnedAppsPersistence>(*m_pinStore, m_clock);
    m_workspaces = std::make_unique<WorkspacesPersistence>(*m_workspaceStore, m_clock);
    LibraryOverviewContent content;
    content.pinned = m_pins->loadPinnedItems(bundlePath);
    content.workspaces = m_workspaces->loadWorkspaces(bundlePath);
    m_library = std::make_shared<LibraryModel>(content, LibraryWorkspaceCandidates {}, m_clock, m_scheduler);
    m_pins->observe(*m_library);
    m_workspaces->observe(*m_library);
}

void LibraryWiring::startRecents(ActiveWindowWatching& activeWindow, std::function<std::optional<QString>()> frontApp,
                                 const QString& ownID)
{
    const DesktopEntryIndex& index = m_index;
    m_activeWindow = &activeWindow;
    m_frontApp = frontApp;
    m_ownID = ownID;
    m_recentsStore = RecentsStore::makeDefault(m_lock);
    m_recentTabsStore = RecentTabsStore::makeDefault(m_lock);
    watchSaves(*m_recentsStore, SavedData::recents);
    watchSaves(*m_recentTabsStore, SavedData::recents);
    m_activations = std::make_unique<FrontAppActivations>(activeWindow, std::move(frontApp), index, ownID);
    m_recents = std::make_unique<RecentVisits>(*m_recentsStore, m_recentTabsStore.get(), *m_activations, m_clock,
                                               QTimeZone::systemTimeZone(),
                                               [&index](const QString& id) { return installedAppPath(index, id); });
    m_recents->start(*m_library);
}

BrowserFrontTabWatcher* LibraryWiring::makeFrontTabWatcher(FrontTabReading& reader,
                                                           const AutomationConsentChecking& consent,
                                                           AccessAsking* asking, PreferenceStore& defaults)
{
    static const QString askedKey = QStringLiteral("askedAutomationForRecentTabs");
    PreferenceStore* store = &defaults;
    m_tabWatcher = std::make_unique<BrowserFrontTabWatcher>(
        reader, consent, asking,
        [store](const QString& id) { return store->object(askedKey).toStringList().contains(id); },
        [store](const QString& id) {
            QStringList asked = store->object(askedKey).toStringList();
            if (!asked.contains(id)) {
                asked.append(id);
            }
            store->setObject(askedKey, asked);
        },
        m_scheduler, SerialQueue::named(SerialQueue::labelFor(QStringLiteral("access"))));
    RecentVisits* recents = m_recents.get();
    m_tabWatcher->record = [recents](const QString& id, const QString& name, const QString& title, const QString& url) {
        if (recents != nullptr) {
            recents->recordTab(id, name, title, url);
        }
    };
    if (m_activeWindow == nullptr || !m_frontApp) {
        return m_tabWatcher.get();
    }
    // The front app now, then at every change of app; this app counts as none.
    BrowserFrontTabWatcher* watcher = m_tabWatcher.get();
    const DesktopEntryIndex& index = m_index;
    auto report = [watcher, &index, frontApp = m_frontApp, ownID = m_ownID,
                   last = std::make_shared<std::optional<std::optional<QString>>>()] {
        std::optional<QString> id = frontApp();
        if (id == ownID) {
            id.reset();
        }
        if (*last == id) {
            return;
        }
        *last = id;
        const auto entry = id ? index.entry(*id) : std::nullopt;
        watcher->frontChanged(id, entry ? std::optional<QString>(entry->name) : std::nullopt);
    };
    report();
    m_frontSubscription = Subscription(
        QObject::connect(m_activeWindow, &ActiveWindowWatching::activeWindowChanged, watcher, report));
    return watcher;
}

void LibraryWiring::watchDayChanges()
{
    m_dayChanges = std::make_unique<DayChangeWatcher>(m_clock, m_scheduler);
    RecentVisits* recents = m_recents.get();
    m_dayChanges->onDayChange = [recents] {
        if (recents != nullptr) {
            recents->pruneAndSave();
        }
    };
    m_dayChanges->start();
}

void LibraryWiring::wireLaunching(RunningAppsInventory& inventory, std::shared_ptr<DesktopEntryAppLauncher> launcher,
                                  std::function<void()> closePanel, std::function<void(const QString&)> openApp)
{
    QPointer<RunningAppsInventory> weakInventory(&inventory);
    m_appLauncher = launcher;
    m_tabOpener = std::make_unique<DesktopEntrySessionTabOpener>(*m_appLauncher);
    m_launcher = std::make_unique<WorkspaceLauncher>(
        [weakInventory](const QString& id) {
            return weakInventory ? weakInventory->runningInstance(id) : RunningAppInstancePtr();
        },
        std::move(launcher), m_scheduler);
    m_launcher->closePanel = std::move(closePanel);
    WorkspaceLauncher* workspaceLauncher = m_launcher.get();
    m_library->launchWorkspaceApps = [workspaceLauncher](const QStringList& apps, const QSet<QString>& startedWithTabs) {
        return workspaceLauncher->open(apps, startedWithTabs);
    };
    m_library->openApp = std::move(openApp);
    DesktopEntrySessionTabOpener* tabOpener = m_tabOpener.get();
    m_library->openTab = [tabOpener](const QString& url, const QString& browser) {
        openTabInBrowser(*tabOpener, url, browser);
    };
}

void LibraryWiring::followWorkspaceCandidates(LeftPanelModel& panel)
{
    std::weak_ptr<LibraryModel> library = m_library;
    m_candidatesSubscription = observe(&panel, &LeftPanelModel::content, &LeftPanelModel::changed,
                                       [library](const LeftPanelContent& content) {
                                           const auto live = library.lock();
                                           if (!live) {
                                               return;
                                           }
                                           const LibraryWorkspaceCandidates candidates = workspaceCandidates(
                                               content.isEmpty() ? QList<AppListItem> {} : content.apps);
                                           live->setWorkspaceCandidates(candidates.apps, candidates.tabs);
                                       });
}

SessionTabOpening* LibraryWiring::tabOpener() const
{
    return m_tabOpener.get();
}

bool LibraryWiring::openWorkspaceApps(const QStringList& apps, const QSet<QString>& startedWithAddresses) const
{
    return m_launcher && m_launcher->open(apps, startedWithAddresses);
}

} // namespace brenlux
