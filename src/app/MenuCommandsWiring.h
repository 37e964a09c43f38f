#pragma once

#include <functional>

namespace brenlux {

class AppMenuCommands;
class AppWindowPresenter;
class DockPresence;
class SettingsModel;
class WindowCoordinator;

// Every window the presenter makes gets the menu commands' shortcuts.
void installMenuCommands(AppMenuCommands& commands, AppWindowPresenter& presenter);

// The commands act while the app shows a window of its own (`presence`); Settings opens the
// settings window; Minimize and Close act on the settings or library window that has the
// keyboard.
void wireMenuCommands(AppMenuCommands& commands, DockPresence& presence, WindowCoordinator& windows,
                      const AppWindowPresenter& presenter);

// A reopen without open windows: the settings window, on its General page while the tray icon
// is hidden.
std::function<void()> reopenSettingsAction(SettingsModel& settings, WindowCoordinator& windows);
// Brings the app's open windows forward; true when any was open.
std::function<bool()> bringOpenWindowsForwardAction(WindowCoordinator& windows);

} // namespace brenlux
