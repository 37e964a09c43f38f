#include "app/LastSessionWiring.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "core/SessionEndRelay.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "persistence/LastSession.h"
#include "persistence/PinnedAppsPersistence.h"
#include "platform/dbus/SessionEndWatcher.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "platform/xsmp/QtSessionManagerEndWatcher.h"
#include "system/RunningAppsInventory.h"
#include "tabs/BrowserTabsController.h"

#include <QGuiApplication>
#include <QPointer>

BRENLUX_LOG(lcLastSession, "last-session")

namespace brenlux {

LastSessionWiring::LastSessionWiring(PreferenceStore& store, const Clock& clock, Scheduler& scheduler)
    : m_store(store)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_relay(std::make_unique<SessionEndRelay>(scheduler))
{
}

LastSessionWiring::~LastSessionWiring() = default;

void LastSessionWiring::makeController(std::shared_ptr<LibraryModel> library, const DesktopEntryIndex& index,
                                       SessionTabOpening& tabOpener)
{
    m_controller = std::make_unique<LastSessionController>(m_store, tabOpener, m_clock);
    LastSessionController* controller = m_controller.get();
    std::weak_ptr<LibraryModel> weakLibrary = library;
    controller->bundlePath = [&index](const QString& id) { return installedAppPath(index, id); };
    controller->setLastSessionWorkspace = [weakLibrary](const LastSessionWorkspace& workspace) {
        if (const auto live = weakLibrary.lock()) {
            live->setLastSessionWorkspace(libraryWorkspace(workspace));
        }
    };
    controller->loadStoredSession();
    controller->showOffer();
    if (library) {
        QPointer<LastSessionController> weakController(controller);
        library->openWorkspaceTabs = [weakController](const QString& workspaceID) {
            if (weakController) {
                weakController->openWorkspaceTabs(workspaceID);
            }
        };
        library->workspaceTabApps = [weakController](const QString& workspaceID) {
            return weakController ? weakController->workspaceTabApps(workspaceID) : QSet<QString> {};
        };
    }
}

void LastSessionWiring::wireSources(RunningAppsInventory& inventory, BrowserTabsController* tabs,
                                    std::function<bool(const QStringList&, const QSet<QString>&)> launchApps)
{
    QPointer<RunningAppsInventory> weakInventory(&inventory);
    m_controller->runningApps = [weakInventory] {
        QList<LastSessionController::RunningApp> apps;
        if (!weakInventory) {
            return apps;
        }
        for (const RunningAppRecord& record : weakInventory->records()) {
            if (record.bundleIdentifier && !record.bundleIdentifier->isEmpty()) {
                apps.append({*record.bundleIdentifier, record.name});
            }
        }
        return apps;
    };
    QPointer<BrowserTabsController> weakTabs(tabs);
    m_controller->browserTabs = [weakTabs](const QString& id) -> std::optional<QList<LastSessionController::BrowserTab>> {
        if (!weakTabs) {
            return std::nullopt;
        }
        const auto read = weakTabs->tabs(id);
        if (!read) {
            return std::nullopt;
        }
        QList<LastSessionController::BrowserTab> result;
        for (const BrowserTab& tab : *read) {
            result.append({tab.title, tab.url});
        }
        return result;
    };
    m_controller->launchApps = std::move(launchApps);
}

void LastSessionWiring::wireOffer(LeftPanelModel& model, std::function<void()> openPanel)
{
    QPointer<LastSessionController> controller(m_controller.get());
    model.reopenSession = [controller] {
        if (controller) {
            controller->reopen();
        }
    };
    model.dismissSessionOffer = [controller] {
        if (controller) {
            controller->dismissOffer();
        }
    };
    // The left toast shows the pending offer as its session-offer card.
    const std::optional<LastSessionOffer> offer = m_controller->pendingOffer();
    if (!offer) {
        return;
    }
    qCInfo(lcLastSession) << "offering the last session:" << offer->appCount << "apps," << offer->tabCount << "tabs";
    model.setSessionOffer(LeftPanelSessionOffer {offer->appCount, offer->tabCount});
    m_openPanel = m_scheduler.schedule(std::chrono::milliseconds(0), std::move(openPanel));
}

void LastSessionWiring::addWatcher(SessionEndNotifying& watcher)
{
    m_relay->add(watcher);
}

void LastSessionWiring::start()
{
    m_controller->start(*m_relay);
}

void LastSessionWiring::watchDesktopSessionEnd(QGuiApplication& app)
{
    auto xsmp = std::make_unique<QtSessionManagerEndWatcher>(app);
    auto dbus = std::make_unique<SessionEndWatcher>(QGuiApplication::desktopFileName());
    // The session manager's Stop quits as the Quit command does, through the quit steps.
    QObject::connect(dbus.get(), &SessionEndWatcher::stopRequested, &app, [] {
        qCInfo(lcLastSession) << "the session manager asks to quit";
        QCoreApplication::quit();
    });
    dbus->start();
    addWatcher(*xsmp);
    addWatcher(*dbus);
    m_watchers.push_back(std::move(xsmp));
    m_watchers.push_back(std::move(dbus));
}

} // namespace brenlux
