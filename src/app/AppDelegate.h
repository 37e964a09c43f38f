#pragma once

#include "core/Subscription.h"

#include "preferences/SettingsEnums.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace brenlux {

class ActivityWiring;
class AppMenuCommands;
class CalendarWiring;
class LeftPanelKeyboard;
class BrowserTabsWiring;
class ExtensionBrowserTabs;
class FrontTabReading;
class LastSessionWiring;
class LeftPanelWiring;
class LibraryWindowWiring;
class LibraryWiring;
class MediaWiring;
class SingleInstanceLock;
class RightPanelWiring;
class RightPanelDetailsWiring;
class PanelCoordinator;
class PanelDisplayChangeHandler;
class PanelPresentation;
class SidePanelController;
class AppPreferences;
class AppWindowPresenter;
class DockPresence;
class LaunchAtLoginController;
class PortalReduceMotionSetting;
class DesktopPortalSetting;
class ReduceMotionSource;
class SettingsModel;
class SettingsSaver;
class SettingsServices;
class SettingsWiring;
class ShortcutRecorder;
class StatusItemController;
class UpdateCenter;
class SaveErrorReporter;
class UserDefaultsPreferenceStore;
class WindowCoordinator;
class WorkspacesWiring;
class DesktopEntryIndex;
class IdleMemoryRelease;
class OnboardingWiring;
class KeyboardActivityTracker;
class NativeMenuTracker;
class PanelGuards;
class PanelShortcutController;
class ScreenEdgeAutoCloser;
class ScreenEdgeController;
class ScreenEdgeStripWindows;
class ActiveWindowWatching;
class X11HotKeyRegistrar;
class X11KeyCapture;
class X11PointerMonitors;
class X11ClientWindows;
class X11FrontmostApp;
struct StartedUpdater;
struct ScreenEdgePreferences;

// The status menu's preview switch for reduced motion.
class SimulatedReduceMotion final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    bool isOn = false;
    std::function<void(bool)> onChange;
};

// The composition root: builds every long-lived object once at start-up, wires them together,
// answers a reopen and stops the services that hold outside resources at quit.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The single-instance lock that lets this process open the stores; before launching.
    void useInstanceLock(const SingleInstanceLock& lock) { m_instanceLock = &lock; }
    void applicationDidFinishLaunching();
    // Always false: the platform adds nothing of its own.
    bool applicationShouldHandleReopen();
    void applicationWillTerminate();

    // For the tests and the benchmark.
    StatusItemController* statusItemController() const { return m_statusItemController.get(); }
    WindowCoordinator* windowCoordinator() const { return m_windowCoordinator.get(); }
    AppWindowPresenter* windowPresenter() const { return m_windowPresenter.get(); }
    SettingsModel* settingsModel() const { return m_settings.get(); }
    UpdateCenter* updateCenter() const { return m_updateCenter.get(); }
    PanelCoordinator* panelCoordinator() const { return m_panelCoordinator.get(); }
    LeftPanelWiring* leftPanel() const { return m_leftPanelWiring.get(); }
    RightPanelWiring* rightPanel() const { return m_rightPanelWiring.get(); }
    LibraryWiring* library() const { return m_libraryWiring.get(); }
    MediaWiring* media() const { return m_media.get(); }
    ScreenEdgeController* screenEdges() const { return m_screenEdges.get(); }

private:
    void buildSettingsServices();
    void migrateOldInstallation();
    void buildSidePanels(const std::function<bool()>& reduceMotionQuery);
    void followDesktopColorScheme();
    void watchDisplays();
    void buildScreenEdges(const std::function<bool()>& reduceMotionQuery);
    // The desktop-file id of the application whose window is active.
    std::optional<QString> frontmostAppId() const;
    // Made on first use, once the client windows exist.
    X11FrontmostApp& frontmostApp() const;
    void applyDisplayChoice(DisplayChoice choice);
    void applyAppearance(double transparency, double animationSpeed);

    // Objects without a field of their own in the start-up's description are kept here too,
    // so that each has one owner for the whole run.
    std::unique_ptr<AppMenuCommands> m_menuCommands;
    std::unique_ptr<SimulatedReduceMotion> m_simulatedReduceMotion;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<PortalReduceMotionSetting> m_systemReduceMotion;
    std::unique_ptr<DesktopPortalSetting> m_colorScheme;
    // Before the stores that report to it, so that it outlives them.
    std::unique_ptr<SaveErrorReporter> m_saveErrors;
    std::unique_ptr<UserDefaultsPreferenceStore> m_store;
    std::unique_ptr<AppPreferences> m_preferences;
    std::unique_ptr<LaunchAtLoginController> m_launchAtLogin;
    std::unique_ptr<ShortcutRecorder> m_shortcutRecorder;
    std::unique_ptr<SettingsServices> m_settingsServices;
    std::unique_ptr<AppWindowPresenter> m_windowPresenter;
    std::unique_ptr<WindowCoordinator> m_windowCoordinator;
    std::unique_ptr<X11ClientWindows> m_clientWindows;
    std::unique_ptr<ActiveWindowWatching> m_activeWindowWatcher;
    std::unique_ptr<QQmlEngine> m_qmlEngine;
    std::unique_ptr<PanelPresentation> m_leftPresentation;
    std::unique_ptr<PanelPresentation> m_rightPresentation;
    std::unique_ptr<SidePanelController> m_leftPanel;
    std::unique_ptr<SidePanelController> m_rightPanel;
    // The onboarding's model and panel; the coordinator that presents the panel ends first.
    std::unique_ptr<OnboardingWiring> m_onboarding;
    std::unique_ptr<PanelCoordinator> m_panelCoordinator;
    std::unique_ptr<X11KeyCapture> m_keyCapture;
    std::unique_ptr<X11HotKeyRegistrar> m_hotKeyRegistrar;
    std::shared_ptr<X11PointerMonitors> m_pointerMonitors;
    std::unique_ptr<ScreenEdgeStripWindows> m_edgeStrips;
    std::unique_ptr<PanelGuards> m_panelGuards;
    std::unique_ptr<ScreenEdgeAutoCloser> m_autoCloser;
    mutable std::unique_ptr<DesktopEntryIndex> m_desktopEntries;
    // The one resolver of the active window's app, for every reader.
    mutable std::unique_ptr<X11FrontmostApp> m_frontmostApp;

    // The delegate's fields.
    std::unique_ptr<StatusItemController> m_statusItemController;
    std::function<void()> m_reopenSettings;
    std::unique_ptr<DockPresence> m_dockPresence;
    Subscription m_dockObserver;
    std::function<bool()> m_bringOpenWindowsForward;
    std::unique_ptr<ReduceMotionSource> m_reduceMotion;
    std::unique_ptr<LeftPanelKeyboard> m_leftKeyboard;
    std::unique_ptr<PanelShortcutController> m_panelShortcuts;
    Subscription m_shortcutSettings;
    std::unique_ptr<ScreenEdgeController> m_screenEdges;
    std::unique_ptr<NativeMenuTracker> m_menuTracker;
    std::unique_ptr<KeyboardActivityTracker> m_keyboardActivity;
    std::unique_ptr<PanelDisplayChangeHandler> m_displayChanges;
    SubscriptionBag m_displayObserver;
    Subscription m_screenEdgeSettings;
    Subscription m_reduceMotionPreference;
    std::unique_ptr<UpdateCenter> m_updateCenter;
    Subscription m_updateSubscription;
    std::unique_ptr<StartedUpdater> m_updater;
    std::unique_ptr<SettingsSaver> m_settingsSaver;
    Subscription m_appearanceSubscription;
    Subscription m_menuBarIconSubscription;
    // The library, its stores and their controllers; the left panel model shares the model.
    const SingleInstanceLock* m_instanceLock = nullptr;
    std::unique_ptr<SingleInstanceLock> m_unheldLock;
    // The front-tab watcher's reader and consent; they outlive the library wiring that holds it.
    std::shared_ptr<FrontTabReading> m_frontTabs;
    std::shared_ptr<ExtensionBrowserTabs> m_frontTabConsent;
    std::unique_ptr<LibraryWiring> m_libraryWiring;
    // The left panel's model, quick switch, running apps and openers; ended before the panels.
    std::unique_ptr<LeftPanelWiring> m_leftPanelWiring;
    std::unique_ptr<RightPanelWiring> m_rightPanelWiring;
    std::unique_ptr<RightPanelDetailsWiring> m_rightPanelDetails;
    // The browser tabs over the left panel's running apps; ended before them.
    std::unique_ptr<BrowserTabsWiring> m_browserTabs;
    // The last session's controller and the session-end watchers; ended before the library.
    std::unique_ptr<LastSessionWiring> m_lastSession;
    // The activity recorder and its feeds.
    std::unique_ptr<ActivityWiring> m_activity;
    // The calendar source and the live calendar.
    std::unique_ptr<CalendarWiring> m_calendar;
    // The now-playing model, its stream and controls, and the sound-output menu.
    std::unique_ptr<MediaWiring> m_media;
    // The workspace prompts and the library's way to start a new workspace.
    std::unique_ptr<WorkspacesWiring> m_workspaces;
    // The settings window's pages and their services; ended before the windows.
    std::unique_ptr<SettingsWiring> m_settingsWiring;
    std::unique_ptr<LibraryWindowWiring> m_libraryWindow;
    // Gives freed memory back once the app is quiet; follows the panels and the windows.
    std::unique_ptr<IdleMemoryRelease> m_memoryRelease;
};

} // namespace brenlux
