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

// Logs once, with its keys, every global shortcut that is not active after the start-up
// registered them (taken by the window manager or another app, not on the keyboard ...).
void logInactiveShortcuts(const PanelShortcutController& shortcuts);

} // namespace StartupChecks

} // namespace brenlux
