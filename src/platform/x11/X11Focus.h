#pragma once

#include <cstdint>

namespace brenlux::x11 {

// Keyboard focus on the X server of the application's own xcb connection.

// _NET_ACTIVE_WINDOW of the root window: the window the window manager counts as active
// (0 when none or no manager).
std::uint32_t activeWindow();
// The window that holds X input focus (0 for none, 1 for PointerRoot).
std::uint32_t inputFocus();
// Asks the window manager to activate `window` (_NET_ACTIVE_WINDOW, source 2) and gives it
// the input focus directly as well, for managers that think it is active already.
void activateWindow(std::uint32_t window);
// Gives the input focus to `window` without asking the window manager.
void focusWindow(std::uint32_t window);
// Lets go of the input focus: it follows the pointer (PointerRoot) until the window manager or a
// client gives it to a window.
void releaseFocus();
// Whether `window` is mapped and viewable.
bool isViewable(std::uint32_t window);
// Whether the pointer's left button is down now.
bool leftButtonIsDown();
// Asks the window manager to end its move of `window` (_NET_WM_MOVERESIZE_CANCEL); sent on the
// application's own connection, so it follows every move request the toolkit sent before.
void cancelWindowMove(std::uint32_t window);

} // namespace brenlux::x11
