#pragma once

#include "core/Subscription.h"

#include <chrono>
#include <functional>
#include <memory>

class QQmlEngine;

namespace brenlux {

class DesktopEntryIndex;
class DesktopEntryAppLauncher;
class LeftPanelKeyboard;
class LeftPanelModel;
class LeftPanelNavigationMonitor;
class LeftPanelQuickSwitch;
class LibraryModel;
class PanelCoordinator;
class PanelKeyboardHandoff;
class PanelShortcutController;
class PinnedAppOpener;
class LaunchErrorReporter;
class LeftPanelToastController;
class PanelErrorPreviewModel;
class RunningAppsInventory;
class WindowShaping;
class SettingsModel;
class Scheduler;
class SidePanelController;
class WindowCoordinator;
class QuickSwitchKeyboardGrabbing;
class X11KeyCapture;

// The left panel's long-lived objects and their connections to the rest of the app, one
// function per start-up step. Every action holds its targets weakly and does nothing once they
// are gone.
class LeftPanelWiring {
public:
    LeftPanelWiring();
    ~LeftPanelWiring();

    // The model and the panels' error model, before the panels exist; the library is its pin,
    // recents and workspace source.
    void makeModel();
    void makeModel(std::shared_ptr<LibraryModel> library);
    // The panel's keyboard input and reduce-motion actions, the presentation observers, and the
    // key monitor behind the panel's surface.
    void attachPanel(SidePanelController& left, const std::function<bool()>& reduceMotion, X11KeyCapture& keys);
    // The hand-over between the keeper, the panels and the model's keyboard actions.
    // The keeper arms its focus only for the coordinator's current opening.
    void wireKeyboard(LeftPanelKeyboard& keeper, PanelCoordinator& coordinator, SidePanelController& right);
    // The panels' global hot keys open them through `coordinator`; the left panel's shortcut
    // focuses its search through `keeper`.
    static void connectShortcuts(PanelShortcutController& shortcuts, PanelCoordinator& coordinator,
                                 LeftPanelKeyboard& keeper);
    // Alt+Tab: the quick switch on extra hot key 4 while the setting is on; `keyboard` (which
    // must outlive this wiring) is grabbed while a switch runs.
    void wireQuickSwitch(PanelShortcutController& shortcuts, QuickSwitchKeyboardGrabbing* keyboard,
                         SettingsModel& settings);
    // The settings and library buttons, and the links of the panels' errors: each selects its
    // page in `settings` and opens the settings window.
    void wireWindows(WindowCoordinator& windows, SettingsModel& settings);
    // The running apps feed the rows; apps are activated and pinned apps opened.
    void wireRunningApps(const DesktopEntryIndex& index, PanelCoordinator& coordinator, LeftPanelKeyboard& keeper);
    // A recent tab opens in its own browser through the library's tab opening, then the panel
    // closes.
    void wireRecentTabs(LibraryModel& library, PanelCoordinator& coordinator);
    // The panel's views over the model become the left panel's content; rows draw the icons of
    // the apps `index` lists.
    void showViews(SidePanelController& left, QQmlEngine& engine, const DesktopEntryIndex& index);
    // Draws the panel's views once off screen shortly after start, so that the first Ctrl+Alt+Space
    // shows the panel as quickly as every later one.
    void prepareFirstShow(SidePanelController& left, Scheduler& scheduler);
    static constexpr std::chrono::milliseconds kFirstShowPreparationDelay {300};
    // The left toast beside the left panel, over the panels' error model; failed launches of
    // pinned apps become its error. Call after attachPanel and wireRunningApps.
    void wireToast(SidePanelController& left, QQmlEngine& engine, std::shared_ptr<WindowShaping> shaping,
                   const std::function<bool()>& reduceMotion);
    // The default section and the layout animation follow the settings.
    void followSettings(SettingsModel& settings);
    void applyAnimationSpeed(double animationSpeed);

    LeftPanelModel* model() const { return m_model.get(); }
    LeftPanelQuickSwitch* quickSwitch() const { return m_quickSwitch.get(); }
    RunningAppsInventory* inventory() const { return m_inventory.get(); }
    PanelErrorPreviewModel* errors() const { return m_errors.get(); }
    LeftPanelToastController* toast() const { return m_toast.get(); }

    // Opens the left panel with the keyboard on its search field (after wireKeyboard).
    void moveToLeftPanel();

private:

    std::shared_ptr<LeftPanelModel> m_model;
    std::function<void()> m_moveToLeftPanel;
    std::unique_ptr<LeftPanelNavigationMonitor> m_monitor;
    std::unique_ptr<PanelKeyboardHandoff> m_rightMove;
    std::shared_ptr<bool> m_rightKeyRequest = std::make_shared<bool>(false);
    std::unique_ptr<LeftPanelQuickSwitch> m_quickSwitch;
    Subscription m_quickSwitchSubscription;
    std::unique_ptr<RunningAppsInventory> m_inventory;
    std::shared_ptr<DesktopEntryAppLauncher> m_launcher;
    std::unique_ptr<PinnedAppOpener> m_pinnedAppOpener;
    Subscription m_defaultSectionSubscription;
    Subscription m_firstShowPreparation;
    std::unique_ptr<PanelErrorPreviewModel> m_errors;
    std::unique_ptr<LaunchErrorReporter> m_launchErrors;
    std::unique_ptr<LeftPanelToastController> m_toast;
};

} // namespace brenlux
