#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace brenlux {

class PanelShortcutController;

// What the start-up checks before it builds anything, and reports once it has.
namespace StartupChecks {

// Why the app can't start on this environment's X11 display, as one line for standard error;
// none when the display answers. Skipped (none) when QT_QPA_PLATFORM names another platform.
std::optional<QString> x11DisplayProblem(const QProcessEnvironment& environment);

// Whether the app runs in a Wayland session (WAYLAND_DISPLAY set) and is to take the xcb platform
// there, so that it runs on XWayland: true unless QT_QPA_PLATFORM names a platform other than a
// Wayland one or xcb (the offscreen platform of tests, for one).
bool choosesXWayland(const QProcessEnvironment& environment);
// Logs once what does not work on XWayland.
void logXWaylandLimits();

// Logs once, with its keys, every global shortcut that is not active after the start-up
// registered them (taken by the window manager or another app, not on the keyboard ...).
void logInactiveShortcuts(const PanelShortcutController& shortcuts);

} // namespace StartupChecks

} // namespace brenlux
