#pragma once

#include "core/Subscription.h"

#include "preferences/SettingsEnums.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace brenlux {

class ActiveWindowWatching;
class ActivityWiring;
class AppMenuCommands;
class AppPreferences;
class AppWindowPresenter;
class BrowserTabsWiring;
class CalendarWiring;
class DesktopEntryIndex;
class DesktopPortalSetting;
class DockPresenceWiring;
class ExtensionBrowserTabs;
class FrontTabReading;
class IdleMemoryRelease;
class LastSessionWiring;
class LaunchAtLoginController;
class LeftPanelKeyboard;
class LeftPanelWiring;
class LibraryWindowWiring;
class LibraryWiring;
class MediaWiring;
class OnboardingWiring;
class PanelCoordinator;
class PanelDisplayChangeHandler;
class PanelPresentation;
class PanelShortcutController;
class PortalReduceMotionSetting;
class ReduceMotionSource;
class RightPanelDetailsWiring;
class RightPanelWiring;
class SaveErrorReporter;
class ScreenEdgeController;
class ScreenEdgesWiring;
class SettingsModel;
class SettingsSaver;
class SettingsServices;
class SettingsWiring;
class ShortcutRecorder;
class SidePanelController;
class SingleInstanceLock;
class StatusItemController;
class UpdateCenter;
class UpdatesWiring;
class UserDefaultsPreferenceStore;
class WindowCoordinator;
class WorkspacesWiring;
class X11ClientWindows;
class X11FrontmostApp;
class X11HotKeyRegistrar;
class X11KeyCapture;
class X11MoveReleaseGuard;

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
    StatusItemController* statusItemController() const { return m_statusItem.get(); }
    WindowCoordinator* windowCoordinator() const { return m_windows.coordinator.get(); }
    AppWindowPresenter* windowPresenter() const { return m_windows.presenter.get(); }
    SettingsModel* settingsModel() const { return m_settings.model.get(); }
    UpdateCenter* updateCenter() const;
    PanelCoordinator* panelCoordinator() const { return m_panels.coordinator.get(); }
    LeftPanelWiring* leftPanel() const { return m_models.left.get(); }
    RightPanelWiring* rightPanel() const { return m_models.right.get(); }
    LibraryWiring* library() const { return m_library.wiring.get(); }
    MediaWiring* media() const { return m_media.get(); }
    ScreenEdgeController* screenEdges() const;

private:
    // The start-up's steps, in the order applicationDidFinishLaunching runs them.
    void buildMainMenu();
    void openStores();
    void connectToDesktop();
    void buildSettingsModel();
    void buildSettingsServices();
    void buildLibrary();
    void buildSidePanels();
    void buildPanelModels();
    void attachPanelModels();
    void watchDisplays();
    void buildWindows();
    void buildKeyboard();
    void buildScreenEdges();
    void wireDockPresence();
    void buildStatusItem();
    void buildRunningAppsAndTabs();
    void buildPanelCompanions();
    void buildCalendar();
    void buildAIUsage();
    void attachSettingsSaver();
    void followSettings();
    void buildSettingsWindow();
    void buildActivity();
    void buildMedia();
    void startUsageRefresh();
    void startOnboarding();
    void startUpdates();
    void offerLastSession();

    // The desktop-file id of the application whose window is active.
    std::optional<QString> frontmostAppId() const;
    void applyDisplayChoice(DisplayChoice choice);
    void applyAppearance(double transparency, double animationSpeed);

    // Set before launching; the stores open under it.
    const SingleInstanceLock* m_instanceLock = nullptr;
    // The reduce-motion query every receiver gets: computed afresh at each call.
    std::function<bool()> m_reduceMotionQuery;

    // Each step's objects, grouped per step and declared in the order the steps make them.
    // Members end in the reverse order, so whatever a step hands to a later one outlives it.

    // The menu commands, the save-error reporter, the preference store (after the migration),
    // the desktop entries and the light or dark preference.
    struct Foundation {
        std::unique_ptr<AppMenuCommands> menuCommands;
        // Before the stores that report to it, so that it outlives them.
        std::unique_ptr<SaveErrorReporter> saveErrors;
        std::unique_ptr<UserDefaultsPreferenceStore> store;
        std::unique_ptr<SingleInstanceLock> unheldLock;
        // Read once at start-up by every reader of installed apps.
        std::unique_ptr<DesktopEntryIndex> desktopEntries;
        std::unique_ptr<DesktopPortalSetting> colorScheme;
    } m_foundation;

    // The X11 connections the later steps share.
    struct Desktop {
        std::unique_ptr<X11KeyCapture> keyCapture;
        std::unique_ptr<X11HotKeyRegistrar> hotKeyRegistrar;
        std::unique_ptr<X11ClientWindows> clientWindows;
        std::unique_ptr<ActiveWindowWatching> activeWindowWatcher;
        // The one resolver of the active window's app, for every reader.
        std::unique_ptr<X11FrontmostApp> frontmostApp;
        // Ends a toolbar's window move whose release the window manager missed.
        std::unique_ptr<X11MoveReleaseGuard> moveReleaseGuard;
    } m_desktop;

    struct Settings {
        std::unique_ptr<SimulatedReduceMotion> simulatedReduceMotion;
        std::unique_ptr<SettingsModel> model;
        std::unique_ptr<PortalReduceMotionSetting> systemReduceMotion;
        std::unique_ptr<ReduceMotionSource> reduceMotion;
    } m_settings;

    struct Services {
        std::unique_ptr<AppPreferences> preferences;
        Subscription reduceMotionPreference;
        std::unique_ptr<LaunchAtLoginController> launchAtLogin;
        std::unique_ptr<ShortcutRecorder> shortcutRecorder;
        std::unique_ptr<SettingsServices> services;
    } m_services;

    // Pins, workspaces, recents and the library model over their stores; the front-tab
    // watcher's reader and consent (filled with the browser tabs) outlive the watcher.
    struct Library {
        std::shared_ptr<FrontTabReading> frontTabs;
        std::shared_ptr<ExtensionBrowserTabs> frontTabConsent;
        std::unique_ptr<LibraryWiring> wiring;
    } m_library;

    // The views' engine, the two side panels, the onboarding's model and panel, and the
    // coordinator that presents all three.
    struct SidePanels {
        std::unique_ptr<QQmlEngine> qmlEngine;
        std::unique_ptr<PanelPresentation> leftPresentation;
        std::unique_ptr<PanelPresentation> rightPresentation;
        std::unique_ptr<SidePanelController> left;
        std::unique_ptr<SidePanelController> right;
        std::unique_ptr<OnboardingWiring> onboarding;
        std::unique_ptr<PanelCoordinator> coordinator;
    } m_panels;

    // The panel models with what later steps add to them (quick switch, running apps, toasts,
    // usage controllers); they end before the panels.
    struct PanelModels {
        std::unique_ptr<LeftPanelWiring> left;
        std::unique_ptr<RightPanelWiring> right;
    } m_models;

    struct Displays {
        std::unique_ptr<PanelDisplayChangeHandler> changes;
        SubscriptionBag observer;
    } m_displays;

    // The settings and library windows; freed memory is given back after the panels and the
    // windows let go of their views.
    struct Windows {
        std::unique_ptr<AppWindowPresenter> presenter;
        std::unique_ptr<WorkspacesWiring> workspaces;
        std::unique_ptr<WindowCoordinator> coordinator;
        std::unique_ptr<IdleMemoryRelease> memoryRelease;
    } m_windows;

    // The left panel's keyboard keeper and the global hot keys.
    struct Keyboard {
        std::unique_ptr<LeftPanelKeyboard> leftKeyboard;
        std::unique_ptr<PanelShortcutController> panelShortcuts;
        Subscription shortcutSettings;
    } m_keyboard;

    std::unique_ptr<ScreenEdgesWiring> m_screenEdges;

    // Dock presence, the reopen actions and the library window.
    struct WindowActions {
        std::unique_ptr<DockPresenceWiring> dockPresence;
        std::function<bool()> bringOpenWindowsForward;
        std::function<void()> reopenSettings;
        std::unique_ptr<LibraryWindowWiring> libraryWindow;
    } m_windowActions;

    std::unique_ptr<StatusItemController> m_statusItem;

    // The browser tabs over the left panel's running apps, and the right panel's details.
    struct PanelFeatures {
        std::unique_ptr<BrowserTabsWiring> browserTabs;
        std::unique_ptr<RightPanelDetailsWiring> rightPanelDetails;
        std::unique_ptr<CalendarWiring> calendar;
    } m_features;

    struct SettingsFollowers {
        std::unique_ptr<SettingsSaver> saver;
        Subscription menuBarIcon;
        Subscription appearance;
        // The settings window's pages, their services and the permission statuses.
        std::unique_ptr<SettingsWiring> window;
    } m_settingsFollowers;

    std::unique_ptr<ActivityWiring> m_activity;
    std::unique_ptr<MediaWiring> m_media;
    std::unique_ptr<UpdatesWiring> m_updates;
    // The last session's controller and the session-end watchers.
    std::unique_ptr<LastSessionWiring> m_lastSession;
};

} // namespace brenlux
