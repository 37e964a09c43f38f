#pragma once

#include "core/Subscription.h"
#include "preferences/SettingsEnums.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class AppPreferences;
class KeyboardActivityTracker;
class LeftPanelModel;
class NativeMenuTracker;
class PanelCoordinator;
class PanelGuards;
class RightPanelModel;
class ScreenEdgeAutoCloser;
class ScreenEdgeController;
class ScreenEdgeStripWindows;
class SidePanelController;
class X11PointerMonitors;

// Opening a side panel from a screen edge, and closing it again once the pointer has left it:
// the pointer monitors, the edge strips, what keeps a panel open (menus, typing, held buttons,
// the pointer on a companion) and the auto-closer. Members are declared in the order they are
// made; the controller over all of them is made last and ends first.
class ScreenEdgesWiring final {
public:
    struct Panels {
        PanelCoordinator& coordinator;
        SidePanelController& left;
        SidePanelController& right;
        LeftPanelModel* leftModel;
        RightPanelModel* rightModel;
    };

    // `frontmostApp` answers the desktop-file id of the active window's app.
    ScreenEdgesWiring(const Panels& panels, std::function<std::optional<QString>()> frontmostApp,
                      std::function<bool()> reduceMotion);
    ~ScreenEdgesWiring();

    ScreenEdgeController& controller() const { return *m_controller; }
    PanelGuards& guards() const { return *m_guards; }

    // The stored screen-edge preferences, now and at every change, reach the controller; their
    // display choice goes to `applyDisplayChoice`.
    void followPreferences(AppPreferences& preferences, std::function<void(DisplayChoice)> applyDisplayChoice);

private:
    std::shared_ptr<X11PointerMonitors> m_pointerMonitors;
    std::unique_ptr<ScreenEdgeStripWindows> m_strips;
    std::unique_ptr<NativeMenuTracker> m_menuTracker;
    std::unique_ptr<KeyboardActivityTracker> m_keyboardActivity;
    std::unique_ptr<PanelGuards> m_guards;
    std::unique_ptr<ScreenEdgeAutoCloser> m_autoCloser;
    std::unique_ptr<ScreenEdgeController> m_controller;
    Subscription m_preferences;
};

} // namespace brenlux
