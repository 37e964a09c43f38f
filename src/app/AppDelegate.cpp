#include "app/AppDelegate.h"
#include "app/ActivityWiring.h"
#include "app/CalendarWiring.h"

#include "app/AppMenuCommands.h"
#include "app/AppWindowPresenter.h"
#include "app/AppearanceMotion.h"
#include "app/BrowserTabsWiring.h"
#include "app/DockPresence.h"
#include "app/DockPresenceWiring.h"
#include "app/MenuCommandsWiring.h"
#include "app/PanelActions.h"
#include "app/ScreenEdgesWiring.h"
#include "app/UpdatesWiring.h"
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
#include "panels/ScreenEdgeController.h"
#include "platform/dbus/DesktopPortalSetting.h"
#include "platform/dbus/PortalReduceMotionSetting.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11FrontmostApp.h"
#include "platform/activity/LiveActivitySystem.h"
#include "persistence/ActivityStore.h"
#include "platform/x11/X11HotKeyRegistrar.h"
#include "platform/x11/X11KeyCapture.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "platform/x11/X11MoveReleaseGuard.h"
#include "platform/x11/X11WindowShaper.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "io/xdg/MimeAppsList.h"
#include "services/login/LaunchAtLoginController.h"
#include "services/updates/UpdateCenter.h"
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
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QScreen>
#include <QQuickWindow>


namespace brenlux {

BRENLUX_LOG(lcApp, "app")

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate() = default;

UpdateCenter* AppDelegate::updateCenter() const
{
    return m_updates ? &m_updates->center() : nullptr;
}

ScreenEdgeController* AppDelegate::screenEdges() const
{
    return m_screenEdges ? &m_screenEdges->controller() : nullptr;
}

void AppDelegate::applicationDidFinishLaunching()
{
    buildMainMenu();
    openStores();
    connectToDesktop();
    buildSettingsModel();
    buildSettingsServices();
    buildLibrary();
    buildSidePanels();
    buildPanelModels();
    attachPanelModels();
    watchDisplays();
    buildWindows();
    buildKeyboard();
    buildScreenEdges();
    wireDockPresence();
    buildStatusItem();
    buildRunningAppsAndTabs();
    buildPanelCompanions();
    buildCalendar();
    buildAIUsage();
    attachSettingsSaver();
    followSettings();
    buildSettingsWindow();
    buildActivity();
    buildMedia();
    startUsageRefresh();
    startOnboarding();
    startUpdates();
    offerLastSession();
    m_windows.memoryRelease->request();
    qCInfo(lcApp) << "started";
}

// Menu commands: the Ctrl shortcuts of the app windows, filled in with the window actions.
void AppDelegate::buildMainMenu()
{
    m_foundation.menuCommands = std::make_unique<AppMenuCommands>();
}

// Folders and identity, then the one-time move of a former installation's data: it runs until
// one run ends without errors and logs that run's errors and the stores it kept. What can't be
// saved is said once in the run, as the left toast's error.
void AppDelegate::openStores()
{
    m_foundation.saveErrors = std::make_unique<SaveErrorReporter>();
    m_foundation.store = std::make_unique<UserDefaultsPreferenceStore>();
    reportPreferenceSaves(*m_foundation.store, *m_foundation.saveErrors);
    runSandboxMigration(*m_foundation.store);
    if (m_instanceLock == nullptr) {
        m_foundation.unheldLock = std::make_unique<SingleInstanceLock>();
        m_instanceLock = m_foundation.unheldLock.get();
    }
    m_foundation.desktopEntries = std::make_unique<DesktopEntryIndex>();
    // The desktop's light or dark preference for every view.
    m_foundation.colorScheme = std::make_unique<DesktopPortalSetting>(QStringLiteral("org.freedesktop.appearance"),
                                                                      QStringLiteral("color-scheme"));
    connect(m_foundation.colorScheme.get(), &DesktopPortalSetting::changed, &Theme::instance(),
            &Theme::setDesktopColorScheme);
}

// The connections to the X server: typed keys for the app's own monitors, the global hot keys,
// the client windows with the active one, the active window's app, and the end of a window move
// whose release the window manager missed.
void AppDelegate::connectToDesktop()
{
    m_desktop.keyCapture = std::make_unique<X11KeyCapture>();
    m_desktop.hotKeyRegistrar = std::make_unique<X11HotKeyRegistrar>();
    m_desktop.clientWindows = std::make_unique<X11ClientWindows>();
    m_desktop.activeWindowWatcher = std::make_unique<X11ActiveWindowWatcher>();
    m_desktop.frontmostApp = std::make_unique<X11FrontmostApp>(*m_desktop.clientWindows, *m_foundation.desktopEntries,
                                                               QGuiApplication::desktopFileName());
    m_desktop.moveReleaseGuard = std::make_unique<X11MoveReleaseGuard>();
}

// The settings model, with every section's standard value before anything reads it (the stored
// ones replace them when the saver attaches), and reduce motion.
void AppDelegate::buildSettingsModel()
{
    m_settings.simulatedReduceMotion = std::make_unique<SimulatedReduceMotion>();
    m_settings.model = std::make_unique<SettingsModel>();
    m_settings.model->setCalendar(CalendarSettings::standard());
    m_settings.model->setAIUsage(AIUsageSettings::standard());
    SettingsSaver::applyStandardSections(*m_settings.model);
    m_settings.systemReduceMotion = std::make_unique<PortalReduceMotionSetting>();
    m_settings.reduceMotion = std::make_unique<ReduceMotionSource>(m_settings.systemReduceMotion.get());
    // Views outside the app windows' reduce-motion roots follow the system setting.
    ReduceMotionRoot::setSystemSetting(m_settings.systemReduceMotion.get());
    m_reduceMotionQuery = m_settings.reduceMotion->query();
}

// Preferences and settings services, over the preference store opened for the migration.
void AppDelegate::buildSettingsServices()
{
    m_services.preferences = std::make_unique<AppPreferences>(*m_foundation.store);
    QPointer<ReduceMotionSource> reduceMotion(m_settings.reduceMotion.get());
    m_services.reduceMotionPreference = observe(m_services.preferences.get(), &AppPreferences::reduceMotion,
                                                &AppPreferences::reduceMotionChanged, [reduceMotion](bool on) {
                                                    if (reduceMotion) {
                                                        reduceMotion->setPreference(on);
                                                    }
                                                });
    auto service = std::make_shared<XdgAutostartLoginItemService>(XdgAutostartLoginItemService::standardAutostartDir(),
                                                                  XdgAutostartLoginItemService::standardDesktopId(),
                                                                  XdgAutostartLoginItemService::standardCommand());
    m_services.launchAtLogin = std::make_unique<LaunchAtLoginController>(
        service, LaunchAtLoginController::kOperationTimeout, QtScheduler::shared());
    m_services.launchAtLogin->refresh();
    m_services.shortcutRecorder = std::make_unique<ShortcutRecorder>();
    m_desktop.keyCapture->attach(m_services.shortcutRecorder->installMonitor,
                                 m_services.shortcutRecorder->removeMonitor);
    m_services.services = std::make_unique<SettingsServices>(*m_services.preferences, m_services.launchAtLogin.get(),
                                                             *m_services.shortcutRecorder);
    m_settings.simulatedReduceMotion->onChange = [reduceMotion](bool on) {
        if (reduceMotion) {
            reduceMotion->setSimulated(on);
            reduceMotion->update();
        }
    };
}

// Pinned apps, workspaces and the library model over their stores; app activations become
// recent visits and each day change prunes them. The front-tab watcher starts with the browser
// tabs.
void AppDelegate::buildLibrary()
{
    const DesktopEntryIndex& entries = *m_foundation.desktopEntries;
    // The first "Wait Longer In" list: the installed browsers that have a sidebar at the edge.
    m_services.preferences->makeFirstPatientApps(
        InstalledAppDefaults::installedSidebarBrowsers([&entries](const QString& id) { return entries.contains(id); }));
    m_library.wiring
        = std::make_unique<LibraryWiring>(*m_instanceLock, entries, SystemClock::shared(), QtScheduler::shared());
    m_library.wiring->reportSaveErrors(*m_foundation.saveErrors);
    m_library.wiring->makeLibrary();
    m_library.wiring->startRecents(
        *m_desktop.activeWindowWatcher, [this] { return frontmostAppId(); }, QGuiApplication::desktopFileName());
    m_library.wiring->watchDayChanges();
}

// The views' engine, the side panels and the onboarding panel, and their coordinator. The panel
// views over the panel models become the panels' content later in the start-up; until then
// nothing is made for them (a panel shown before would show its bare surface), so that no
// views are built only to be replaced before the tray icon shows.
void AppDelegate::buildSidePanels()
{
    m_panels.qmlEngine = std::make_unique<QQmlEngine>();
    ui::prepareEngine(*m_panels.qmlEngine);
    PanelContent viewsComeLater;
    viewsComeLater.madeWhenFirstShown = true;
    m_panels.leftPresentation = std::make_unique<PanelPresentation>();
    m_panels.left = std::make_unique<SidePanelController>(PanelSide::left, true, m_panels.leftPresentation.get(),
                                                          m_panels.qmlEngine.get(), viewsComeLater,
                                                          SidePanelController::kLeftSize);
    m_panels.rightPresentation = std::make_unique<PanelPresentation>();
    m_panels.right = std::make_unique<SidePanelController>(PanelSide::right, true, m_panels.rightPresentation.get(),
                                                           m_panels.qmlEngine.get(), viewsComeLater,
                                                           SidePanelController::kRightSize);
    const auto shaping = std::make_shared<X11WindowShaper>();
    m_panels.onboarding = std::make_unique<OnboardingWiring>(*m_panels.qmlEngine, m_reduceMotionQuery, shaping);
    m_panels.coordinator = std::make_unique<PanelCoordinator>(m_panels.left.get(), m_panels.right.get(),
                                                              &m_panels.onboarding->panel(), m_reduceMotionQuery);
    for (SidePanelController* panel : {m_panels.left.get(), m_panels.right.get()}) {
        panel->panel()->setKeyEquivalentHandler([](const QQuickWindow& window, const QKeyEvent& event) {
            return PanelSearchAnchor::handleSelectAll(&window, event);
        });
        panel->setWindowShaping(shaping);
    }
}

// The panel models: the left one over the library (its meaning search joins it with the browser
// tabs), the right one over the settings.
void AppDelegate::buildPanelModels()
{
    m_models.left = std::make_unique<LeftPanelWiring>();
    m_models.left->makeModel(m_library.wiring->library());
    m_foundation.saveErrors->attach(m_models.left->errors());
    m_models.right = std::make_unique<RightPanelWiring>(*m_settings.model);
    m_models.right->makeModel();
}

// The models on their panels; the onboarding's close and finish through the coordinator, its
// Return and Escape, and the other applications' windows kept clear of its panel.
void AppDelegate::attachPanelModels()
{
    m_models.left->attachPanel(*m_panels.left, m_reduceMotionQuery, *m_desktop.keyCapture);
    m_models.right->attachPanel(*m_panels.right, m_reduceMotionQuery);
    m_models.right->wireCoordinator(*m_panels.coordinator);
    m_panels.onboarding->wireActions(*m_panels.coordinator);
    m_panels.onboarding->attachKeys(*m_desktop.keyCapture);
    m_panels.onboarding->keepWindowsClear(*m_desktop.clientWindows, *m_desktop.activeWindowWatcher);
}

// The panels' display placement, and any change of the screens, their geometry or their work
// areas.
void AppDelegate::watchDisplays()
{
    const auto placement = SidePanelController::DisplayPlacement::live();
    SidePanelController* onboarding = &m_panels.onboarding->panel();
    for (SidePanelController* panel : {m_panels.left.get(), m_panels.right.get(), onboarding}) {
        panel->setDisplayPlacement(placement);
    }
    m_displays.changes = std::make_unique<PanelDisplayChangeHandler>();
    m_displays.changes->add(PanelSide::left, m_panels.left.get());
    m_displays.changes->add(PanelSide::right, m_panels.right.get());
    m_displays.changes->add(PanelDisplayChangeHandler::Onboarding {}, onboarding);
    QPointer<PanelCoordinator> coordinator(m_panels.coordinator.get());
    m_displays.changes->setSuspend([coordinator](PanelDisplayChangeHandler::Slot slot) {
        if (!coordinator) {
            return;
        }
        if (const auto* side = std::get_if<PanelSide>(&slot)) {
            coordinator->suspendPanel(*side);
        } else {
            coordinator->suspendOnboarding();
        }
    });
    PanelDisplayChangeHandler* handler = m_displays.changes.get();
    auto changed = [handler] { handler->displaysChanged(currentDisplays()); };
    auto watchScreen = [this, changed](QScreen* screen) {
        m_displays.observer << Subscription(connect(screen, &QScreen::geometryChanged, this, changed));
        m_displays.observer << Subscription(connect(screen, &QScreen::availableGeometryChanged, this, changed));
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    auto* app = qGuiApp;
    m_displays.observer << Subscription(
        connect(app, &QGuiApplication::screenAdded, this, [watchScreen, changed](QScreen* screen) {
            watchScreen(screen);
            changed();
        }));
    m_displays.observer << Subscription(connect(app, &QGuiApplication::screenRemoved, this, changed));
    m_displays.observer << Subscription(connect(app, &QGuiApplication::primaryScreenChanged, this, changed));
}

// The settings and library windows' presenter with the menu commands on each window, the
// workspace prompts, the window coordinator, and the release of freed memory once the app is
// quiet: after start-up, after a panel has hidden and after a closed window's views were let
// go of (with the QML types only they used).
void AppDelegate::buildWindows()
{
    m_windows.presenter = std::make_unique<AppWindowPresenter>(m_settings.model.get(), m_settings.reduceMotion.get(),
                                                               m_services.services.get(), m_reduceMotionQuery);
    installMenuCommands(*m_foundation.menuCommands, *m_windows.presenter);
    LibraryModel& library = *m_library.wiring->library();
    m_windows.workspaces
        = std::make_unique<WorkspacesWiring>(*m_panels.qmlEngine, library, m_reduceMotionQuery, *m_windows.presenter);
    m_windows.workspaces->wireCreation(library, *m_panels.coordinator, *m_models.left->model());
    m_windows.coordinator = std::make_unique<WindowCoordinator>(*m_windows.presenter, m_panels.coordinator.get());
    m_windows.memoryRelease
        = std::make_unique<IdleMemoryRelease>(QtScheduler::shared(), releaseFreedMemory(*m_panels.qmlEngine));
    m_windows.memoryRelease->followPanel(*m_panels.left);
    m_windows.memoryRelease->followPanel(*m_panels.right);
    m_windows.memoryRelease->followWindows(*m_windows.presenter);
}

// The left panel's keyboard keeper and the hand-over between the panels; the global hot keys,
// whose stored shortcuts are registered when the recorder attaches them with the screen edges.
void AppDelegate::buildKeyboard()
{
    m_keyboard.leftKeyboard
        = std::make_unique<LeftPanelKeyboard>(*m_panels.left, X11KeyWindowSystem::shared(), SystemClock::shared());
    m_models.left->wireKeyboard(*m_keyboard.leftKeyboard, *m_panels.coordinator, *m_panels.right);
    m_keyboard.panelShortcuts
        = std::make_unique<PanelShortcutController>(*m_desktop.hotKeyRegistrar, &SystemShortcuts::read);
    LeftPanelWiring::connectShortcuts(*m_keyboard.panelShortcuts, *m_panels.coordinator, *m_keyboard.leftKeyboard);
}

// Screen edges and auto-close, configured with the stored screen-edge preferences at once; the
// stored shortcuts are registered; the quick switch and its hot key.
void AppDelegate::buildScreenEdges()
{
    m_screenEdges = std::make_unique<ScreenEdgesWiring>(
        ScreenEdgesWiring::Panels {*m_panels.coordinator, *m_panels.left, *m_panels.right, m_models.left->model(),
                                   m_models.right->model()},
        [this] { return frontmostAppId(); }, m_reduceMotionQuery);
    QPointer<AppDelegate> self(this);
    m_screenEdges->followPreferences(*m_services.preferences, [self](DisplayChoice choice) {
        if (self) {
            self->applyDisplayChoice(choice);
        }
    });
    m_keyboard.shortcutSettings = m_services.services->attachShortcutController(*m_keyboard.panelShortcuts);
    m_models.left->wireQuickSwitch(*m_keyboard.panelShortcuts, m_desktop.hotKeyRegistrar.get(), *m_settings.model);
    StartupChecks::logInactiveShortcuts(*m_keyboard.panelShortcuts);
}

// Dock presence, the reopen actions, the menu commands, the panels' settings and library
// buttons, and the library window with its Search (the left panel's search), the settings
// pages it opens and the left panel's way to its Recents page.
void AppDelegate::wireDockPresence()
{
    WindowCoordinator& windows = *m_windows.coordinator;
    m_windowActions.dockPresence
        = std::make_unique<DockPresenceWiring>(*m_desktop.clientWindows, *m_desktop.activeWindowWatcher);
    m_windowActions.dockPresence->followOpenWindows(windows, m_library.wiring->library());
    m_windowActions.bringOpenWindowsForward = bringOpenWindowsForwardAction(windows);
    m_windowActions.reopenSettings = reopenSettingsAction(*m_settings.model, windows);
    wireMenuCommands(*m_foundation.menuCommands, m_windowActions.dockPresence->presence(), windows,
                     *m_windows.presenter);
    m_models.left->wireWindows(windows, *m_settings.model);
    m_models.right->wireWindows(windows);
    m_windowActions.libraryWindow
        = std::make_unique<LibraryWindowWiring>(*m_panels.qmlEngine, *m_library.wiring->library(), *m_settings.model,
                                                m_reduceMotionQuery, QtScheduler::shared());
    m_windowActions.libraryWindow->hostIn(*m_windows.presenter);
    m_windowActions.libraryWindow->wireActions(
        windows, [left = m_models.left.get()] { left->moveToLeftPanel(); }, *m_models.left->model());
}

void AppDelegate::buildStatusItem()
{
    m_statusItem = std::make_unique<StatusItemController>(m_panels.coordinator.get(), m_windows.coordinator.get());
    m_statusItem->showOnboarding = m_panels.onboarding->previewAction(*m_panels.coordinator);
}

// Running apps and the pinned-app opener, then their tabs; the front browser's tab becomes a
// recent visit, for browsers whose extension answers. The panels get their views; the left
// panel's apps are what a new workspace can be made of, and the library opens apps as the
// pinned-app opener does.
void AppDelegate::buildRunningAppsAndTabs()
{
    const DesktopEntryIndex& entries = *m_foundation.desktopEntries;
    PanelCoordinator& coordinator = *m_panels.coordinator;
    LeftPanelWiring& left = *m_models.left;
    left.wireRunningApps(entries, coordinator, *m_keyboard.leftKeyboard);
    m_features.browserTabs = std::make_unique<BrowserTabsWiring>(*m_foundation.store);
    m_features.browserTabs->wire(*left.inventory(), *left.model(), closePanelAction(coordinator, PanelSide::left));
    m_features.browserTabs->observeLeftPanel(*m_panels.left);
    m_library.frontTabs = m_features.browserTabs->frontTabs();
    m_library.frontTabConsent = m_features.browserTabs->sharedExtension();
    m_library.wiring->makeFrontTabWatcher(*m_library.frontTabs, *m_library.frontTabConsent, nullptr,
                                          *m_foundation.store);
    left.showViews(*m_panels.left, *m_panels.qmlEngine, entries);
    left.prepareFirstShow(*m_panels.left, QtScheduler::shared());
    m_models.right->showViews(*m_panels.right, *m_panels.qmlEngine);
    m_library.wiring->followWorkspaceCandidates(*left.model());
    QPointer<LeftPanelModel> leftModel(left.model());
    m_library.wiring->wireLaunching(*left.inventory(), std::make_shared<DesktopEntryAppLauncher>(entries),
                                    closePanelAction(coordinator, PanelSide::left),
                                    [leftModel](const QString& bundleIdentifier) {
                                        if (leftModel && leftModel->openPinnedApp) {
                                            leftModel->openPinnedApp(bundleIdentifier);
                                        }
                                    });
    left.wireRecentTabs(*m_library.wiring->library(), coordinator);
}

// The toasts beside both panels (their cards keep the panel open while the pointer is on them),
// the details card beside the right panel, the settings that shape the cards, and the key a
// pinned day card takes.
void AppDelegate::buildPanelCompanions()
{
    QQmlEngine& engine = *m_panels.qmlEngine;
    PanelGuards& guards = m_screenEdges->guards();
    m_models.left->wireToast(*m_panels.left, engine, std::make_shared<X11WindowShaper>(), m_reduceMotionQuery);
    guards.addToast(m_models.left->toast());
    m_models.right->wireToast(*m_panels.right, engine, std::make_shared<X11WindowShaper>(), m_reduceMotionQuery,
                              m_models.left->errors());
    guards.addToast(m_models.right->toast());
    auto& details = m_features.rightPanelDetails;
    details = std::make_unique<RightPanelDetailsWiring>(*m_models.right->model(), *m_settings.model);
    details->followSettings();
    details->wireDetails(*m_panels.right, engine, std::make_shared<X11WindowShaper>(), guards);
    details->wireCalendar(*m_panels.right, engine, std::make_shared<X11WindowShaper>(), guards,
                          &X11KeyWindowSystem::shared());
    details->wirePinKeyboard(*m_panels.right, X11KeyWindowSystem::shared());
}

// The calendar: the source over the chosen folder, the live calendar, its feeds and refreshes;
// "Open in Calendar" brings the user's calendar app to the front or launches it.
void AppDelegate::buildCalendar()
{
    const DesktopEntryIndex& entries = *m_foundation.desktopEntries;
    m_features.calendar = std::make_unique<CalendarWiring>(
        *m_foundation.store, CalendarWiring::folderDialog(m_panels.onboarding->dialogParent()), SystemClock::shared(),
        QtScheduler::shared());
    m_features.calendar->wire(*m_settings.model, m_models.right.get());
    CalendarWiring::wireCalendarApp(
        m_models.right.get(), entries,
        [inventory = QPointer<RunningAppsInventory>(m_models.left->inventory())](const QString& id) {
            return inventory ? inventory->runningInstance(id) : RunningAppInstancePtr();
        },
        std::make_shared<DesktopEntryAppLauncher>(entries), mimeAppsListFiles());
}

// The AI usage controllers, the ring windows and the usage-ring subscription.
void AppDelegate::buildAIUsage()
{
    m_models.right->makeUsageControllers(
        *m_foundation.store,
        [](const QUrl& url) {
            if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) {
                QDesktopServices::openUrl(url);
            }
        },
        this);
}

// The saver: the stored sections replace the standard ones and every later change is written.
void AppDelegate::attachSettingsSaver()
{
    m_settingsFollowers.saver = std::make_unique<SettingsSaver>(*m_foundation.store);
    m_settingsFollowers.saver->attach(*m_settings.model);
    m_settings.model->quitApp = [] { QCoreApplication::quit(); };
}

// The tray icon's visibility, the left panel's default section, the panels' look and motion, and
// the calendar section's declined-events flag and excluded calendars.
void AppDelegate::followSettings()
{
    SettingsModel* settings = m_settings.model.get();
    QPointer<StatusItemController> statusItem(m_statusItem.get());
    m_settingsFollowers.menuBarIcon = followDistinct(
        settings, &SettingsModel::general, &SettingsModel::generalChanged,
        [](const GeneralSettings& general) { return general.showMenuBarIcon; },
        [statusItem](bool shown) {
            if (statusItem) {
                statusItem->setVisible(shown);
            }
        });
    m_models.left->followSettings(*settings);
    QPointer<AppDelegate> self(this);
    m_settingsFollowers.appearance = followDistinct(
        settings, &SettingsModel::appearance, &SettingsModel::appearanceChanged,
        [](const AppearanceSettings& value) {
            return std::pair {value.transparency, value.animationSpeed};
        },
        [self](const std::pair<double, double>& motion) {
            if (self) {
                self->applyAppearance(motion.first, motion.second);
            }
        });
    m_features.calendar->followSettings(*settings);
}

// The settings window's pages over the settings model and services, shown in the presenter's
// settings window; the permission statuses and their refresh triggers.
void AppDelegate::buildSettingsWindow()
{
    auto& window = m_settingsFollowers.window;
    window = std::make_unique<SettingsWiring>(*m_settings.model, *m_services.services, *m_panels.qmlEngine);
    window->setShortcutController(*m_keyboard.panelShortcuts);
    window->attachUsageControllers(m_models.right->usageControllers());
    window->listApplications(*m_foundation.desktopEntries, QGuiApplication::desktopFileName());
    window->wirePermissions(m_features.browserTabs->access(), *m_foundation.desktopEntries, m_features.calendar->live(),
                            *m_foundation.store);
    window->hostIn(*m_windows.presenter);
}

// Activity: the recorder over the activity store and the machine, feeding the right panel and
// the library.
void AppDelegate::buildActivity()
{
    auto activitySystem = std::make_unique<LiveActivitySystem>(*m_desktop.frontmostApp);
    activitySystem->start();
    auto activityStore = ActivityStore::makeDefault(*m_instanceLock);
    reportStoreSaves(*activityStore, SavedData::activity, *m_foundation.saveErrors);
    m_activity = std::make_unique<ActivityWiring>(std::move(activityStore), std::move(activitySystem),
                                                  SystemClock::shared(), QtScheduler::shared(),
                                                  QGuiApplication::desktopFileName());
    m_activity->connect(*m_settings.model, m_models.right->model(), m_library.wiring->library().get());
    m_activity->start();
}

// The media services, the now-playing stream and the sound-output menu.
void AppDelegate::buildMedia()
{
    m_media = std::make_unique<MediaWiring>(*m_models.right->model(), *m_settings.model, *m_windows.coordinator,
                                            *m_foundation.desktopEntries, SystemClock::shared(), QtScheduler::shared());
    m_media->start();
}

// The installed desktop AI apps (the set-up cards come with the right panel's usage feed); the
// usage refresh timers, and every tool at once when the app becomes active.
void AppDelegate::startUsageRefresh()
{
    const DesktopEntryIndex& entries = *m_foundation.desktopEntries;
    m_settings.model->installedAIApps
        = InstalledAppDefaults::installedAIApps([&entries](const QString& id) { return entries.contains(id); });
    m_models.right->startRefreshing();
}

// The access setup on its own queue, the onboarding's wiring and settings subscription, and the
// first window (the onboarding, the grant-access step alone, or none).
void AppDelegate::startOnboarding()
{
    BrowserTabsWiring& tabs = *m_features.browserTabs;
    m_panels.onboarding->makeAccessSetup({tabs.access(), tabs.access(), tabs.trustRequest(),
                                          m_foundation.desktopEntries.get(), &m_features.calendar->live()},
                                         *m_settings.model, *m_windows.coordinator);
    m_panels.onboarding->start(*m_services.preferences, *m_foundation.store, *m_services.shortcutRecorder,
                               *m_keyboard.panelShortcuts, *m_settings.model, *m_windows.coordinator,
                               *m_panels.coordinator);
}

// The update centre and its updater; the settings window, the right panel and the tray menu
// follow it.
void AppDelegate::startUpdates()
{
    m_updates = std::make_unique<UpdatesWiring>();
    m_settingsFollowers.window->followUpdates(m_updates->center());
    m_models.right->followUpdates(m_updates->center());
    m_updates->followInStatusItem(*m_statusItem);
}

// The last session: the library's "Last session" row, its capture when the session ends, and
// the left panel's offer (the left toast's card while `pendingOffer()` holds one).
void AppDelegate::offerLastSession()
{
    m_lastSession
        = std::make_unique<LastSessionWiring>(*m_foundation.store, SystemClock::shared(), QtScheduler::shared());
    m_lastSession->makeController(m_library.wiring->library(), *m_foundation.desktopEntries,
                                  *m_library.wiring->tabOpener());
    LibraryWiring* library = m_library.wiring.get();
    m_lastSession->wireSources(*m_models.left->inventory(), m_features.browserTabs->controller(),
                               [library](const QStringList& apps, const QSet<QString>& startedWithTabs) {
                                   return library->openWorkspaceApps(apps, startedWithTabs);
                               });
    m_lastSession->wireOffer(*m_models.left->model(), openPanelAction(*m_panels.coordinator, PanelSide::left));
    m_lastSession->watchDesktopSessionEnd(*qGuiApp);
    m_lastSession->start();
}

std::optional<QString> AppDelegate::frontmostAppId() const
{
    if (!m_desktop.frontmostApp) {
        return std::nullopt;
    }
    const auto app = m_desktop.frontmostApp->current();
    return app ? std::optional<QString>(app->id) : std::nullopt;
}

void AppDelegate::applyDisplayChoice(DisplayChoice choice)
{
    std::optional<SidePanelController::DisplayPlacement> placement;
    if (choice == DisplayChoice::displayWithCursor) {
        placement = SidePanelController::DisplayPlacement::live();
    }
    SidePanelController* onboarding = m_panels.onboarding ? &m_panels.onboarding->panel() : nullptr;
    for (SidePanelController* panel : {m_panels.left.get(), m_panels.right.get(), onboarding}) {
        if (panel != nullptr) {
            panel->setDisplayPlacement(placement);
        }
    }
}

void AppDelegate::applyAppearance(double transparency, double animationSpeed)
{
    PanelAppearance::shared().setSurfaceOpacity(AppearanceMotion::surfaceOpacity(transparency));
    const double response = AppearanceMotion::panelSpringResponse(animationSpeed);
    for (PanelPresentation* presentation : {m_panels.leftPresentation.get(), m_panels.rightPresentation.get()}) {
        if (presentation != nullptr) {
            presentation->applySpringResponse(response);
        }
    }
    if (m_models.left) {
        m_models.left->applyAnimationSpeed(animationSpeed);
    }
    if (m_models.right) {
        m_models.right->applyAnimationSpeed(animationSpeed);
    }
}

bool AppDelegate::applicationShouldHandleReopen()
{
    if (m_windowActions.bringOpenWindowsForward && m_windowActions.bringOpenWindowsForward()) {
        return false;
    }
    if (m_windowActions.reopenSettings) {
        m_windowActions.reopenSettings();
    }
    return false;
}

void AppDelegate::applicationWillTerminate()
{
    if (m_activity) {
        m_activity->stop();
    }
    if (ScreenEdgeController* edges = screenEdges(); edges != nullptr && edges->isEnabled()) {
        edges->setEnabled(false);
        edges->refresh(true);
    }
    if (m_keyboard.panelShortcuts && m_keyboard.panelShortcuts->isEnabled()) {
        m_keyboard.panelShortcuts->setCombos({});
    }
    // A quick switch still running gives the keyboard back.
    if (m_desktop.hotKeyRegistrar) {
        m_desktop.hotKeyRegistrar->releaseKeyboard();
    }
    // Other apps' accessibility trees: nothing of theirs was switched on by us (the desktop's
    // bus does that), so only the record of the apps read is dropped.
    if (m_features.browserTabs) {
        if (const auto appTabs = m_features.browserTabs->appTabs()) {
            appTabs->restoreAccessibilityFlags();
        }
    }
    if (m_media) {
        m_media->stop();
    }
    qCInfo(lcApp) << "quitting";
}

} // namespace brenlux
