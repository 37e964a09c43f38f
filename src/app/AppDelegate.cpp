#include "app/AppDelegate.h"
#include "app/ActivityWiring.h"
#include "app/CalendarWiring.h"

#include "app/AppMenuCommands.h"
#include "app/AppWindowPresenter.h"
#include "app/AppearanceMotion.h"
#include "app/BrowserTabsWiring.h"
#include "app/DockPresence.h"
#include "app/IdleMemoryRelease.h"
#include "app/InstalledAppDefaults.h"
#include "app/LastSessionWiring.h"
#include "app/LeftPanelWiring.h"
#include "app/LibraryWindowWiring.h"
#include "app/LibraryWiring.h"
#include "app/MediaWiring.h"
#include "app/OnboardingWiring.h"
#include "app/RightPanelDetailsWiring.h"
#include "app/RightPanelWiring.h"
#include "app/SaveErrorsWiring.h"
#include "app/SettingsWiring.h"
#include "app/StartupChecks.h"
#include "app/StatusItemController.h"
#include "app/WindowCoordinator.h"
#include "persistence/BrowserFrontTabWatcher.h"
#include "tabs/AccessibilityAppTabs.h"
#include "tabs/BrowserExtensionAccess.h"
#include "tabs/ExtensionBrowserTabs.h"
#include "platform/x11/X11ActiveWindowWatcher.h"
#include "app/PanelGuards.h"
#include "panels/PanelShortcutController.h"
#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/ScreenEdgeController.h"
#include "panels/ScreenEdgeStripWindows.h"
#include "panels/PanelGeometry.h"
#include "platform/dbus/DesktopPortalSetting.h"
#include "platform/dbus/PortalReduceMotionSetting.h"
#include "io/proc/HeapMemory.h"
#include "io/store/SqliteStore.h"
#include "io/proc/ProcessInfo.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11FrontmostApp.h"
#include "platform/activity/LiveActivitySystem.h"
#include "persistence/ActivityStore.h"
#include "platform/x11/X11HotKeyRegistrar.h"
#include "platform/x11/X11KeyCapture.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "platform/x11/X11PointerMonitors.h"
#include "platform/x11/X11WindowShaper.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "io/xdg/MimeAppsList.h"
#include "services/login/LaunchAtLoginController.h"
#include "services/updates/UpdateCenter.h"
#include "services/updates/Updater.h"
#include "core/Log.h"
#include "core/Observe.h"
#include "core/Scheduler.h"
#include "core/Clock.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/SaveErrorReporter.h"
#include "left_panel/LeftPanelToastController.h"
#include "right_panel/RightPanelToastController.h"
#include "library/LibraryModel.h"
#include "app/WorkspacesWiring.h"
#include "io/instance/SingleInstanceLock.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelDisplay.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/PanelPresentation.h"
#include "panels/ReduceMotionSource.h"
#include "panels/SidePanelController.h"
#include "persistence/SandboxMigration.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsPersistence.h"
#include "system/RunningAppsInventory.h"
#include "preferences/SettingsServices.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "ui/PanelSearchAnchor.h"
#include "ui/Theme.h"
#include "ui/UiModule.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QScreen>
#include <QQuickWindow>
#include <QTimer>

#include <limits>

#include <unistd.h>

namespace brenlux {

BRENLUX_LOG(lcApp, "app")

namespace {

double clampUnit(double value)
{
    return std::min(value, 1.0);
}

} // namespace

double AppearanceMotion::surfaceOpacity(double transparency)
{
    return transparency <= 0 ? 1.0 : 1.0 - 0.35 * clampUnit(transparency);
}

double AppearanceMotion::motionFactor(double animationSpeed)
{
    return animationSpeed <= 0 ? 1.45 : 1.45 - 0.9 * clampUnit(animationSpeed);
}

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // Menu commands: the Ctrl shortcuts of the app windows, filled in below.
    m_menuCommands = std::make_unique<AppMenuCommands>();

    // What can't be saved is said once in the run, as the left toast's error.
    m_saveErrors = std::make_unique<SaveErrorReporter>();
    // Folders and identity, then the one-time move of a former installation's data.
    migrateOldInstallation();

    // The desktop's light or dark preference for every view.
    followDesktopColorScheme();

    // Settings model and reduce motion.
    m_simulatedReduceMotion = std::make_unique<SimulatedReduceMotion>();
    m_settings = std::make_unique<SettingsModel>();
    m_systemReduceMotion = std::make_unique<PortalReduceMotionSetting>();
    m_reduceMotion = std::make_unique<ReduceMotionSource>(m_systemReduceMotion.get());
    // Views outside the app windows' reduce-motion roots follow the system setting.
    ReduceMotionRoot::setSystemSetting(m_systemReduceMotion.get());
    const std::function<bool()> reduceMotionQuery = m_reduceMotion->query();

    // Preferences and settings services, over the preference store opened for the migration.
    buildSettingsServices();
    QPointer<ReduceMotionSource> reduceMotion(m_reduceMotion.get());
    m_simulatedReduceMotion->onChange = [reduceMotion](bool on) {
        if (reduceMotion) {
            reduceMotion->setSimulated(on);
            reduceMotion->update();
        }
    };

    // Pinned apps, workspaces and the library model over their stores.
    if (m_instanceLock == nullptr) {
        m_unheldLock = std::make_unique<SingleInstanceLock>();
        m_instanceLock = m_unheldLock.get();
    }
    if (!m_desktopEntries) {
        m_desktopEntries = std::make_unique<DesktopEntryIndex>();
    }
    // The first "Wait Longer In" list: the installed browsers that have a sidebar at the edge.
    m_preferences->makeFirstPatientApps(InstalledAppDefaults::installedSidebarBrowsers(
        [entries = m_desktopEntries.get()](const QString& id) { return entries->contains(id); }));
    m_libraryWiring = std::make_unique<LibraryWiring>(*m_instanceLock, *m_desktopEntries, SystemClock::shared(),
                                                      QtScheduler::shared());
    m_libraryWiring->reportSaveErrors(*m_saveErrors);
    m_libraryWiring->makeLibrary();
    // Recent visits over the recents stores start with the active-window watcher below.
    // The browser front-tab watcher and the day-change observer start with the recents below.
    // The panel models: the left one over the library (its meaning search joins it with the
    // browser tabs below), the right one over the settings.
    m_leftPanelWiring = std::make_unique<LeftPanelWiring>();
    m_leftPanelWiring->makeModel(m_libraryWiring->library());
    m_saveErrors->attach(m_leftPanelWiring->errors());
    m_rightPanelWiring = std::make_unique<RightPanelWiring>(*m_settings);
    m_rightPanelWiring->makeModel();
    // Side panels and their coordinator; the onboarding panel joins the coordinator once the
    // onboarding model and controller exist.
    buildSidePanels(reduceMotionQuery);
    m_leftPanelWiring->attachPanel(*m_leftPanel, reduceMotionQuery, *m_keyCapture);
    m_rightPanelWiring->attachPanel(*m_rightPanel, reduceMotionQuery);
    m_rightPanelWiring->wireCoordinator(*m_panelCoordinator);
    watchDisplays();
    // The onboarding's close and finish through the coordinator, and its Return and Escape.
    m_onboarding->wireActions(*m_panelCoordinator);
    m_onboarding->attachKeys(*m_keyCapture);

    // Windows.
    m_windowPresenter = std::make_unique<AppWindowPresenter>(m_settings.get(), m_reduceMotion.get(),
                                                             m_settingsServices.get(), reduceMotionQuery);
    QPointer<AppMenuCommands> commands(m_menuCommands.get());
    m_windowPresenter->onWindowMade = [commands](AppWindow, QQuickWindow* window) {
        if (commands) {
            commands->install(window);
        }
    };
    // The workspace removal prompt on the library window, and the workspace menu's prompts.
    m_workspaces = std::make_unique<WorkspacesWiring>(*m_qmlEngine, *m_libraryWiring->library(), reduceMotionQuery,
                                                      *m_windowPresenter);
    m_workspaces->wireCreation(*m_libraryWiring->library(), *m_panelCoordinator, *m_leftPanelWiring->model());
    m_windowCoordinator = std::make_unique<WindowCoordinator>(*m_windowPresenter, m_panelCoordinator.get());
    // Freed memory goes back to the system once the app is quiet: after start-up, after a panel
    // has hidden and after a closed window's views were let go of (with the QML types only they
    // used).
    m_memoryRelease = std::make_unique<IdleMemoryRelease>(QtScheduler::shared(), [engine = QPointer(m_qmlEngine.get())] {
        QElapsedTimer took;
        took.start();
        if (engine) {
            engine->trimComponentCache();
            // The script heap's chunks that the views let go of are handed back too.
            engine->collectGarbage();
        }
        // SQLite's page caches are read again from the files when next needed.
        SqliteStore::releaseCachedPages();
        HeapMemory::releaseFreePages();
        qCDebug(lcApp) << "freed memory given back in" << took.nsecsElapsed() / 1000 << "us";
    });
    m_memoryRelease->followPanel(*m_leftPanel);
    m_memoryRelease->followPanel(*m_rightPanel);
    m_memoryRelease->followWindows(*m_windowPresenter);

    // The left panel's keyboard keeper; the hand-over between the panels and the panel models'
    // keyboard actions join it with the panel models.
    m_leftKeyboard = std::make_unique<LeftPanelKeyboard>(*m_leftPanel, X11KeyWindowSystem::shared(),
                                                         SystemClock::shared());
    QPointer<PanelCoordinator> coordinator(m_panelCoordinator.get());
    m_leftKeyboard->setIsCurrentOpening([coordinator](const PanelCoordinator::OpeningTicket& ticket) {
        return coordinator && coordinator->isCurrent(ticket);
    });
    m_leftPanelWiring->wireKeyboard(*m_leftKeyboard, *m_panelCoordinator, *m_rightPanel);
    // Global hot keys; the stored shortcuts are registered when the recorder attaches them below.
    m_hotKeyRegistrar = std::make_unique<X11HotKeyRegistrar>();
    m_panelShortcuts = std::make_unique<PanelShortcutController>(*m_hotKeyRegistrar, &SystemShortcuts::read);
    QPointer<LeftPanelKeyboard> keeper(m_leftKeyboard.get());
    m_panelShortcuts->connect(m_panelCoordinator.get(),
                              LeftPanelShortcutFocus {
                                  [keeper](const PanelCoordinator::OpeningTicket& ticket) {
                                      if (keeper) {
                                          keeper->armShortcutFocus(ticket);
                                      }
                                  },
                                  [keeper] {
                                      if (keeper) {
                                          keeper->focusSearchNow();
                                      }
                                  },
                              });

    buildScreenEdges(reduceMotionQuery);
    QPointer<AppDelegate> self(this);
    m_screenEdgeSettings = observe(m_preferences.get(), &AppPreferences::screenEdges, &AppPreferences::screenEdgesChanged,
                                   [self](const ScreenEdgePreferences& value) {
                                       if (self) {
                                           applyScreenEdgePreferences(value, self->m_screenEdges.get(),
                                                                      [self](DisplayChoice choice) {
                                               if (self) {
                                                   self->applyDisplayChoice(choice);
                                               }
                                           });
                                       }
                                   });
    m_shortcutSettings = m_settingsServices->attachShortcutController(*m_panelShortcuts);
    // The quick switch and its hot key.
    m_leftPanelWiring->wireQuickSwitch(*m_panelShortcuts, m_hotKeyRegistrar.get(), *m_settings);
    StartupChecks::logInactiveShortcuts(*m_panelShortcuts);

    // Dock presence, reopen and window actions.
    const auto ownProcess = static_cast<DockPresence::ProcessId>(::getpid());
    m_clientWindows = std::make_unique<X11ClientWindows>();
    m_activeWindowWatcher = std::make_unique<X11ActiveWindowWatcher>();
    // Recent visits: app activations become recents; each day change prunes them.
    m_libraryWiring->startRecents(*m_activeWindowWatcher, [this] { return frontmostAppId(); },
                                  QGuiApplication::desktopFileName());
    // The browser front-tab watcher starts with the browser tabs below.
    m_libraryWiring->watchDayChanges();
    QPointer<X11ClientWindows> clientWindows(m_clientWindows.get());
    m_dockPresence = std::make_unique<DockPresence>(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
        [clientWindows](DockPresence::ProcessId process) {
            if (!clientWindows) {
                return;
            }
            // The process's topmost managed window.
            clientWindows->sync();
            const auto stacking = clientWindows->stackingOrder();
            for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
                for (const X11ClientWindow& window : clientWindows->windows()) {
                    if (window.window == *it && window.pid == process) {
                        clientWindows->activate(window.window);
                        return;
                    }
                }
            }
        },
        ownProcess);
    QPointer<DockPresence> dockPresence(m_dockPresence.get());
    auto reportFrontmost = [clientWindows, dockPresence] {
        if (!clientWindows || !dockPresence) {
            return;
        }
        clientWindows->sync();
        const std::uint32_t active = clientWindows->activeWindow();
        for (const X11ClientWindow& window : clientWindows->windows()) {
            if (window.window == active) {
                dockPresence->applicationActivated(window.pid, window.isAppWindow);
                return;
            }
        }
    };
    reportFrontmost();
    m_dockObserver = Subscription(connect(m_activeWindowWatcher.get(), &ActiveWindowWatching::activeWindowChanged,
                                          m_dockPresence.get(), reportFrontmost));
    // The library window's closing ends its workspace draft and range selection.
    std::weak_ptr<LibraryModel> libraryModel = m_libraryWiring->library();
    auto libraryShown = std::make_shared<bool>(false);
    m_windowCoordinator->onOpenWindowsChange = [dockPresence, libraryModel, libraryShown](const std::set<AppWindow>& windows) {
        if (dockPresence) {
            dockPresence->openWindowsChanged(windows);
        }
        const bool shown = windows.count(AppWindow::library) > 0;
        if (std::exchange(*libraryShown, shown) && !shown) {
            if (const auto library = libraryModel.lock()) {
                library->libraryWindowClosed();
            }
        }
    };
    QPointer<WindowCoordinator> windows(m_windowCoordinator.get());
    m_bringOpenWindowsForward = [windows] { return windows ? windows->bringOpenWindowsForward() : false; };
    QPointer<SettingsModel> settings(m_settings.get());
    m_reopenSettings = [settings, windows] {
        if (settings && !settings->general().showMenuBarIcon) {
            settings->setSelectedPage(SettingsPage::general);
        }
        if (windows) {
            windows->open(AppWindow::settings, false);
        }
    };
    m_menuCommands->isAvailable = [dockPresence] { return dockPresence ? dockPresence->isShown() : false; };
    m_menuCommands->openSettings = [windows] {
        if (windows) {
            windows->open(AppWindow::settings, false);
        }
    };
    QPointer<AppWindowPresenter> presenter(m_windowPresenter.get());
    m_menuCommands->appWindow = [presenter]() -> QWindow* {
        QWindow* focused = QGuiApplication::focusWindow();
        if (presenter && focused != nullptr && presenter->windowKind(focused)) {
            return focused;
        }
        return nullptr;
    };
    // The panel models' settings and library actions and the links of the panels' errors.
    m_leftPanelWiring->wireWindows(*m_windowCoordinator, *m_settings);
    m_rightPanelWiring->wireWindows(*m_windowCoordinator);
    // The library window's view over the library and the settings; the library's change
    // animation, its Search (the left panel's search), the settings pages it opens and the left
    // panel's way to its Recents page.
    m_libraryWindow = std::make_unique<LibraryWindowWiring>(*m_qmlEngine, *m_libraryWiring->library(), *m_settings,
                                                            reduceMotionQuery, QtScheduler::shared());
    m_libraryWindow->hostIn(*m_windowPresenter);
    m_libraryWindow->wireActions(*m_windowCoordinator, [left = m_leftPanelWiring.get()] { left->moveToLeftPanel(); },
                                 *m_leftPanelWiring->model());

    // Status item.
    m_statusItemController = std::make_unique<StatusItemController>(m_panelCoordinator.get(), m_windowCoordinator.get());
    m_statusItemController->showOnboarding = m_onboarding->previewAction(*m_panelCoordinator);

    // Running apps and the pinned-app opener, then their tabs: the browser-tabs controller.
    if (!m_desktopEntries) {
        m_desktopEntries = std::make_unique<DesktopEntryIndex>();
    }
    m_leftPanelWiring->wireRunningApps(*m_desktopEntries, *m_panelCoordinator, *m_leftKeyboard);
    m_browserTabs = std::make_unique<BrowserTabsWiring>(*m_store);
    m_browserTabs->wire(*m_leftPanelWiring->inventory(), *m_leftPanelWiring->model(),
                        [coordinator = QPointer<PanelCoordinator>(m_panelCoordinator.get())] {
                            if (coordinator) {
                                coordinator->close(PanelSide::left);
                            }
                        });
    m_browserTabs->observeLeftPanel(*m_leftPanel);
    // The front browser's tab becomes a recent visit, for browsers whose extension answers.
    m_frontTabs = m_browserTabs->frontTabs();
    m_frontTabConsent = m_browserTabs->sharedExtension();
    m_libraryWiring->makeFrontTabWatcher(*m_frontTabs, *m_frontTabConsent, nullptr, *m_store);
    m_leftPanelWiring->showViews(*m_leftPanel, *m_qmlEngine, *m_desktopEntries);
    m_leftPanelWiring->prepareFirstShow(*m_leftPanel, QtScheduler::shared());
    m_rightPanelWiring->showViews(*m_rightPanel, *m_qmlEngine);
    // The left panel's apps are what a new workspace can be made of.
    m_libraryWiring->followWorkspaceCandidates(*m_leftPanelWiring->model());
    // The workspace launcher over the running apps; the library opens apps as the pinned-app opener does.
    {
        QPointer<PanelCoordinator> coordinator(m_panelCoordinator.get());
        QPointer<LeftPanelModel> leftModel(m_leftPanelWiring->model());
        m_libraryWiring->wireLaunching(
            *m_leftPanelWiring->inventory(), std::make_shared<DesktopEntryAppLauncher>(*m_desktopEntries),
            [coordinator] {
                if (coordinator) {
                    coordinator->close(PanelSide::left);
                }
            },
            [leftModel](const QString& bundleIdentifier) {
                if (leftModel && leftModel->openPinnedApp) {
                    leftModel->openPinnedApp(bundleIdentifier);
                }
            });
    }
    m_leftPanelWiring->wireRecentTabs(*m_libraryWiring->library(), *m_panelCoordinator);
    m_leftPanelWiring->wireToast(*m_leftPanel, *m_qmlEngine, std::make_shared<X11WindowShaper>(), reduceMotionQuery);
    // The left toast's card keeps the left panel open while the pointer is on it.
    m_panelGuards->addToast(m_leftPanelWiring->toast());
    m_rightPanelWiring->wireToast(*m_rightPanel, *m_qmlEngine, std::make_shared<X11WindowShaper>(), reduceMotionQuery,
                                  m_leftPanelWiring->errors());
    m_panelGuards->addToast(m_rightPanelWiring->toast());
    // The details card beside the right panel, the settings that shape the cards, and the key
    // a pinned day card takes.
    m_rightPanelDetails = std::make_unique<RightPanelDetailsWiring>(*m_rightPanelWiring->model(), *m_settings);
    m_rightPanelDetails->followSettings();
    m_rightPanelDetails->wireDetails(*m_rightPanel, *m_qmlEngine, std::make_shared<X11WindowShaper>(), *m_panelGuards);
    m_rightPanelDetails->wireCalendar(*m_rightPanel, *m_qmlEngine, std::make_shared<X11WindowShaper>(), *m_panelGuards,
                                      &X11KeyWindowSystem::shared());
    m_rightPanelDetails->wirePinKeyboard(*m_rightPanel, X11KeyWindowSystem::shared());
    // The calendar: the source over the chosen folder, the live calendar, its feeds and refreshes.
    m_settings->setCalendar(CalendarSettings::standard());
    m_calendar = std::make_unique<CalendarWiring>(*m_store, CalendarWiring::folderDialog(m_onboarding->dialogParent()),
                                                  SystemClock::shared(), QtScheduler::shared());
    m_calendar->wire(*m_settings, m_rightPanelWiring.get());
    // "Open in Calendar": the user's calendar app, brought to the front or launched.
    CalendarWiring::wireCalendarApp(
        m_rightPanelWiring.get(), *m_desktopEntries,
        [inventory = QPointer<RunningAppsInventory>(m_leftPanelWiring->inventory())](const QString& id) {
            return inventory ? inventory->runningInstance(id) : RunningAppInstancePtr();
        },
        std::make_shared<DesktopEntryAppLauncher>(*m_desktopEntries), mimeAppsListFiles());
    m_settings->setAIUsage(AIUsageSettings::standard());
    // The AI usage controllers, the ring windows and the usage-ring subscription.
    m_rightPanelWiring->makeUsageControllers(*m_store, [](const QUrl& url) {
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) {
            QDesktopServices::openUrl(url);
        }
    }, this);

    // Standard settings and the saver.
    SettingsSaver::applyStandardSections(*m_settings);
    m_settingsSaver = std::make_unique<SettingsSaver>(*m_store);
    m_settingsSaver->attach(*m_settings);
    m_settings->quitApp = [] { QCoreApplication::quit(); };

    // Settings subscriptions.
    QPointer<StatusItemController> statusItem(m_statusItemController.get());
    auto lastIconFlag = std::make_shared<std::optional<bool>>();
    m_menuBarIconSubscription = observe(m_settings.get(), &SettingsModel::general, &SettingsModel::generalChanged,
                                        [statusItem, lastIconFlag](const GeneralSettings& general) {
                                            if (*lastIconFlag == general.showMenuBarIcon) {
                                                return;
                                            }
                                            *lastIconFlag = general.showMenuBarIcon;
                                            if (statusItem) {
                                                statusItem->setVisible(general.showMenuBarIcon);
                                            }
                                        });
    // The default section to the left panel.
    m_leftPanelWiring->followSettings(*m_settings);
    auto lastMotion = std::make_shared<std::optional<std::pair<double, double>>>();
    m_appearanceSubscription = observe(m_settings.get(), &SettingsModel::appearance, &SettingsModel::appearanceChanged,
                                       [self, lastMotion](const AppearanceSettings& value) {
                                           const std::pair<double, double> motion {value.transparency,
                                                                                  value.animationSpeed};
                                           if (*lastMotion == motion) {
                                               return;
                                           }
                                           *lastMotion = motion;
                                           if (self) {
                                               self->applyAppearance(motion.first, motion.second);
                                           }
                                       });
    // The calendar section's declined-events flag and excluded calendars to the live calendar.
    m_calendar->followSettings(*m_settings);

    // The settings window's pages over the settings model and services, shown in the presenter's
    // settings window; the permission statuses and their refresh triggers.
    m_settingsWiring = std::make_unique<SettingsWiring>(*m_settings, *m_settingsServices, *m_qmlEngine);
    m_settingsWiring->setShortcutController(*m_panelShortcuts);
    m_settingsWiring->attachUsageControllers(m_rightPanelWiring->usageControllers());
    m_settingsWiring->listApplications(*m_desktopEntries, QGuiApplication::desktopFileName());
    m_settingsWiring->wirePermissions(m_browserTabs->access(), *m_desktopEntries, m_calendar->live(), *m_store);
    m_settingsWiring->hostIn(*m_windowPresenter);
    // Activity: the recorder over the activity store and the machine, feeding the right panel.
    auto activitySystem = std::make_unique<LiveActivitySystem>(frontmostApp());
    activitySystem->start();
    auto activityStore = ActivityStore::makeDefault(*m_instanceLock);
    reportStoreDamage(*activityStore, SavedData::activity, *m_saveErrors);
    m_activity = std::make_unique<ActivityWiring>(std::move(activityStore), std::move(activitySystem),
                                                  SystemClock::shared(), QtScheduler::shared(),
                                                  QGuiApplication::desktopFileName());
    m_activity->connect(*m_settings, m_rightPanelWiring->model(), m_libraryWiring->library().get());
    m_activity->start();
    // The media services, the now-playing stream and the sound-output menu.
    m_media = std::make_unique<MediaWiring>(*m_rightPanelWiring->model(), *m_settings, *m_windowCoordinator,
                                            *m_desktopEntries, SystemClock::shared(), QtScheduler::shared());
    m_media->start();
    // The installed desktop AI apps; the set-up cards come with the right panel's usage feed.
    {
        const DesktopEntryIndex* entries = m_desktopEntries.get();
        m_settings->installedAIApps = InstalledAppDefaults::installedAIApps(
            [entries](const QString& id) { return entries->contains(id); });
    }
    // The usage refresh timers, and every tool at once when the app becomes active.
    m_rightPanelWiring->startRefreshing();
    // The access setup on its own queue, the onboarding's wiring and settings subscription, and
    // the first window (the onboarding, the grant-access step alone, or none).
    m_onboarding->makeAccessSetup({m_browserTabs->access(), m_browserTabs->access(), m_browserTabs->trustRequest(),
                                   m_desktopEntries.get(), &m_calendar->live()},
                                  *m_settings, *m_windowCoordinator);
    m_onboarding->start(*m_preferences, *m_store, *m_shortcutRecorder, *m_panelShortcuts, *m_settings,
                        *m_windowCoordinator, *m_panelCoordinator);

    // Updates.
    m_updateCenter = std::make_unique<UpdateCenter>();
    if (auto started = startUpdater(*m_updateCenter, std::make_unique<PackageManagerUpdater>(), QtScheduler::shared(), {})) {
        m_updater = std::make_unique<StartedUpdater>(std::move(*started));
    }
    QPointer<UpdateCenter> center(m_updateCenter.get());
    m_settingsWiring->followUpdates(*m_updateCenter);
    m_rightPanelWiring->followUpdates(*m_updateCenter);
    m_updateSubscription = Subscription(connect(m_updateCenter.get(), &UpdateCenter::changed, this, [center, statusItem] {
        QTimer::singleShot(0, statusItem.data(), [center, statusItem] {
            if (!center || !statusItem) {
                return;
            }
            statusItem->setAvailableUpdate(center->availableVersion(), [center] {
                if (center) {
                    center->install();
                }
            });
        });
    }));

    // The last session: the library's "Last session" row, its capture when the session ends,
    // and the left panel's offer (the left toast's card while `pendingOffer()` holds one).
    m_lastSession = std::make_unique<LastSessionWiring>(*m_store, SystemClock::shared(), QtScheduler::shared());
    m_lastSession->makeController(m_libraryWiring->library(), *m_desktopEntries, *m_libraryWiring->tabOpener());
    {
        LibraryWiring* library = m_libraryWiring.get();
        m_lastSession->wireSources(*m_leftPanelWiring->inventory(), m_browserTabs->controller(),
                                   [library](const QStringList& apps, const QSet<QString>& startedWithTabs) {
                                       return library->openWorkspaceApps(apps, startedWithTabs);
                                   });
        QPointer<PanelCoordinator> coordinator(m_panelCoordinator.get());
        m_lastSession->wireOffer(*m_leftPanelWiring->model(), [coordinator] {
            if (coordinator) {
                coordinator->open(PanelSide::left);
            }
        });
    }
    m_lastSession->watchDesktopSessionEnd(*qGuiApp);
    m_lastSession->start();
    m_memoryRelease->request();
    qCInfo(lcApp) << "started";
}

void AppDelegate::buildSettingsServices()
{
    m_preferences = std::make_unique<AppPreferences>(*m_store);
    QPointer<ReduceMotionSource> reduceMotion(m_reduceMotion.get());
    auto lastPreference = std::make_shared<std::optional<bool>>();
    m_reduceMotionPreference = observe(m_preferences.get(), &AppPreferences::reduceMotion,
                                       &AppPreferences::reduceMotionChanged, [reduceMotion, lastPreference](bool on) {
                                           if (*lastPreference == on) {
                                               return;
                                           }
                                           *lastPreference = on;
                                           if (reduceMotion) {
                                               reduceMotion->setPreference(on);
                                           }
                                       });
    auto service = std::make_shared<XdgAutostartLoginItemService>(XdgAutostartLoginItemService::standardAutostartDir(),
                                                                  XdgAutostartLoginItemService::standardDesktopId(),
                                                                  XdgAutostartLoginItemService::standardCommand());
    m_launchAtLogin = std::make_unique<LaunchAtLoginController>(service, LaunchAtLoginController::kOperationTimeout,
                                                                QtScheduler::shared());
    m_launchAtLogin->refresh();
    m_shortcutRecorder = std::make_unique<ShortcutRecorder>();
    m_keyCapture = std::make_unique<X11KeyCapture>();
    m_keyCapture->attach(m_shortcutRecorder->installMonitor, m_shortcutRecorder->removeMonitor);
    m_settingsServices = std::make_unique<SettingsServices>(*m_preferences, m_launchAtLogin.get(), *m_shortcutRecorder);
}

void AppDelegate::migrateOldInstallation()
{
    // Runs until one run ends without errors; logs that run's errors and the stores it kept.
    m_store = std::make_unique<UserDefaultsPreferenceStore>();
    reportPreferenceSaves(*m_store, *m_saveErrors);
    runSandboxMigration(*m_store);
}

void AppDelegate::buildSidePanels(const std::function<bool()>& reduceMotionQuery)
{
    m_qmlEngine = std::make_unique<QQmlEngine>();
    ui::prepareEngine(*m_qmlEngine);
    // The panel views over the left and right panel models become the panels' content when
    // the models exist, later in the start-up; until then nothing is made for them (a panel
    // shown before would show its bare surface), so that no views are built only to be
    // replaced before the tray icon shows.
    PanelContent viewsComeLater;
    viewsComeLater.madeWhenFirstShown = true;
    m_leftPresentation = std::make_unique<PanelPresentation>();
    m_leftPanel = std::make_unique<SidePanelController>(PanelSide::left, true, m_leftPresentation.get(),
                                                        m_qmlEngine.get(), viewsComeLater, SidePanelController::kLeftSize);
    m_rightPresentation = std::make_unique<PanelPresentation>();
    m_rightPanel = std::make_unique<SidePanelController>(PanelSide::right, true, m_rightPresentation.get(),
                                                         m_qmlEngine.get(), viewsComeLater, SidePanelController::kRightSize);
    const auto shaping = std::make_shared<X11WindowShaper>();
    m_onboarding = std::make_unique<OnboardingWiring>(*m_qmlEngine, reduceMotionQuery, shaping);
    m_panelCoordinator = std::make_unique<PanelCoordinator>(m_leftPanel.get(), m_rightPanel.get(),
                                                            &m_onboarding->panel(), reduceMotionQuery);
    for (SidePanelController* panel : {m_leftPanel.get(), m_rightPanel.get()}) {
        panel->panel()->setKeyEquivalentHandler([](const QQuickWindow& window, const QKeyEvent& event) {
            return PanelSearchAnchor::handleSelectAll(&window, event);
        });
    }
    m_leftPanel->setWindowShaping(shaping);
    m_rightPanel->setWindowShaping(shaping);
}

void AppDelegate::followDesktopColorScheme()
{
    m_colorScheme = std::make_unique<DesktopPortalSetting>(QStringLiteral("org.freedesktop.appearance"),
                                                           QStringLiteral("color-scheme"));
    connect(m_colorScheme.get(), &DesktopPortalSetting::changed, &Theme::instance(), &Theme::setDesktopColorScheme);
}

void AppDelegate::buildScreenEdges(const std::function<bool()>& reduceMotionQuery)
{
    auto uptime = [] { return SystemClock::shared().uptimeNanoseconds(); };
    m_pointerMonitors = std::make_shared<X11PointerMonitors>([](const QPointF& p) { return screen_space::fromQt(p); },
                                                             uptime);
    std::weak_ptr<X11PointerMonitors> monitors = m_pointerMonitors;
    auto sample = [monitors] {
        const auto live = monitors.lock();
        return live ? live->currentSample() : ScreenEdgeSample {};
    };
    m_screenEdges = ScreenEdgeController::makeDefault(m_pointerMonitors, sample, QtScheduler::shared());
    QPointer<PanelCoordinator> coordinator(m_panelCoordinator.get());
    m_screenEdges->open = [coordinator](PanelSide side) {
        return coordinator ? coordinator->open(side) : std::nullopt;
    };
    auto phase = [coordinator](PanelSide side) {
        return coordinator ? coordinator->phase(side) : PanelCoordinator::Phase::hidden;
    };
    m_screenEdges->panelPhase = phase;
    m_screenEdges->onboardingPresent = [coordinator] {
        return coordinator && coordinator->onboardingPhase() != PanelCoordinator::Phase::hidden;
    };
    m_screenEdges->frontmostApp = [this]() -> std::optional<QString> { return frontmostAppId(); };
    // There is no dock whose side could hide an edge.
    m_screenEdges->dockPreference = [] { return std::optional<QString>(); };
    m_screenEdges->reduceMotion = reduceMotionQuery;
    m_edgeStrips = std::make_unique<ScreenEdgeStripWindows>([](const QRectF& r) { return screen_space::toQt(r); });
    m_screenEdges->strips = m_edgeStrips.get();
    QPointer<ScreenEdgeController> edges(m_screenEdges.get());
    m_panelCoordinator->setOnboardingPresenceChanged([edges](bool) {
        if (edges) {
            edges->refresh(false);
        }
    });

    m_menuTracker = std::make_unique<NativeMenuTracker>();
    m_keyboardActivity = std::make_unique<KeyboardActivityTracker>();
    auto seconds = [] { return static_cast<double>(SystemClock::shared().uptimeNanoseconds()) / 1e9; };
    m_keyboardActivity->clock = seconds;
    m_panelGuards = std::make_unique<PanelGuards>(m_leftPanel.get(), m_rightPanel.get(), m_menuTracker.get(),
                                                  m_keyboardActivity.get());
    m_panelGuards->setLeftPanelModel(m_leftPanelWiring->model());
    m_panelGuards->setRightPanelModel(m_rightPanelWiring->model());
    m_panelGuards->buttonsHeld = [sample] { return sample().buttonsHeld; };
    m_panelGuards->uptimeSeconds = seconds;
    PanelGuards* guards = m_panelGuards.get();
    m_screenEdges->panelSpan = [guards](PanelSide side, const QRectF& visibleFrame) {
        return guards->panelSpan(side, visibleFrame);
    };

    m_autoCloser = std::make_unique<ScreenEdgeAutoCloser>(QtScheduler::shared());
    m_autoCloser->isCurrent = [coordinator](const PanelCoordinator::OpeningTicket& ticket) {
        return coordinator && coordinator->isCurrent(ticket);
    };
    m_autoCloser->showRequests = [coordinator](PanelSide side) {
        const auto count = coordinator ? coordinator->showRequestCount(side) : std::nullopt;
        return count.value_or(std::numeric_limits<std::int64_t>::max());
    };
    m_autoCloser->hide = [coordinator](PanelSide side) {
        if (coordinator) {
            coordinator->close(side);
        }
    };
    m_autoCloser->phase = phase;
    m_autoCloser->pointer = [] { return screen_space::fromQt(QPointF(QCursor::pos())); };
    m_autoCloser->inside = [guards](PanelSide side, const QPointF& point) { return guards->pointerInside(side, point); };
    m_autoCloser->protection = [guards](PanelSide side) { return guards->protection(side); };
    m_screenEdges->autoCloser = m_autoCloser.get();
}

std::optional<QString> AppDelegate::frontmostAppId() const
{
    if (!m_clientWindows) {
        return std::nullopt;
    }
    const auto app = frontmostApp().current();
    return app ? std::optional<QString>(app->id) : std::nullopt;
}

X11FrontmostApp& AppDelegate::frontmostApp() const
{
    if (!m_frontmostApp) {
        if (!m_desktopEntries) {
            m_desktopEntries = std::make_unique<DesktopEntryIndex>();
        }
        m_frontmostApp = std::make_unique<X11FrontmostApp>(*m_clientWindows, *m_desktopEntries,
                                                           QGuiApplication::desktopFileName());
    }
    return *m_frontmostApp;
}

void AppDelegate::watchDisplays()
{
    const auto placement = SidePanelController::DisplayPlacement::live();
    m_leftPanel->setDisplayPlacement(placement);
    m_rightPanel->setDisplayPlacement(placement);
    m_onboarding->panel().setDisplayPlacement(placement);

    m_displayChanges = std::make_unique<PanelDisplayChangeHandler>();
    m_displayChanges->add(PanelSide::left, m_leftPanel.get());
    m_displayChanges->add(PanelSide::right, m_rightPanel.get());
    m_displayChanges->add(PanelDisplayChangeHandler::Onboarding {}, &m_onboarding->panel());
    QPointer<PanelCoordinator> coordinator(m_panelCoordinator.get());
    m_displayChanges->setSuspend([coordinator](PanelDisplayChangeHandler::Slot slot) {
        if (!coordinator) {
            return;
        }
        if (const auto* side = std::get_if<PanelSide>(&slot)) {
            coordinator->suspendPanel(*side);
        } else {
            coordinator->suspendOnboarding();
        }
    });

    // Any change of the screens, their geometry or their work areas.
    PanelDisplayChangeHandler* handler = m_displayChanges.get();
    auto changed = [handler] { handler->displaysChanged(currentDisplays()); };
    auto watchScreen = [this, changed](QScreen* screen) {
        m_displayObserver << Subscription(connect(screen, &QScreen::geometryChanged, this, changed));
        m_displayObserver << Subscription(connect(screen, &QScreen::availableGeometryChanged, this, changed));
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    auto* app = qGuiApp;
    m_displayObserver << Subscription(connect(app, &QGuiApplication::screenAdded, this, [watchScreen, changed](QScreen* screen) {
        watchScreen(screen);
        changed();
    }));
    m_displayObserver << Subscription(connect(app, &QGuiApplication::screenRemoved, this, changed));
    m_displayObserver << Subscription(connect(app, &QGuiApplication::primaryScreenChanged, this, changed));
}

void AppDelegate::applyDisplayChoice(DisplayChoice choice)
{
    std::optional<SidePanelController::DisplayPlacement> placement;
    if (choice == DisplayChoice::displayWithCursor) {
        placement = SidePanelController::DisplayPlacement::live();
    }
    SidePanelController* onboarding = m_onboarding ? &m_onboarding->panel() : nullptr;
    for (SidePanelController* panel : {m_leftPanel.get(), m_rightPanel.get(), onboarding}) {
        if (panel != nullptr) {
            panel->setDisplayPlacement(placement);
        }
    }
}

void AppDelegate::applyAppearance(double transparency, double animationSpeed)
{
    PanelAppearance::shared().setSurfaceOpacity(AppearanceMotion::surfaceOpacity(transparency));
    const double response = AppearanceMotion::panelSpringResponse(animationSpeed);
    for (PanelPresentation* presentation : {m_leftPresentation.get(), m_rightPresentation.get()}) {
        if (presentation != nullptr) {
            presentation->applySpringResponse(response);
        }
    }
    if (m_leftPanelWiring) {
        m_leftPanelWiring->applyAnimationSpeed(animationSpeed);
    }
    if (m_rightPanelWiring) {
        m_rightPanelWiring->applyAnimationSpeed(animationSpeed);
    }
}

bool AppDelegate::applicationShouldHandleReopen()
{
    if (m_bringOpenWindowsForward && m_bringOpenWindowsForward()) {
        return false;
    }
    if (m_reopenSettings) {
        m_reopenSettings();
    }
    return false;
}

void AppDelegate::applicationWillTerminate()
{
    if (m_activity) {
        m_activity->stop();
    }
    if (m_screenEdges && m_screenEdges->isEnabled()) {
        m_screenEdges->setEnabled(false);
        m_screenEdges->refresh(true);
    }
    if (m_panelShortcuts && m_panelShortcuts->isEnabled()) {
        m_panelShortcuts->setCombos({});
    }
    // A quick switch still running gives the keyboard back.
    if (m_hotKeyRegistrar) {
        m_hotKeyRegistrar->releaseKeyboard();
    }
    // Other apps' accessibility trees: nothing of theirs was switched on by us (the desktop's
    // bus does that), so only the record of the apps read is dropped.
    if (m_browserTabs) {
        if (const auto appTabs = m_browserTabs->appTabs()) {
            appTabs->restoreAccessibilityFlags();
        }
    }
    if (m_media) {
        m_media->stop();
    }
    qCInfo(lcApp) << "quitting";
}

} // namespace brenlux
