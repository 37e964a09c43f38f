#pragma once

#include "core/Subscription.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brenlux {

class ActiveWindowWatching;
class DockPresence;
class LibraryModel;
class WindowCoordinator;
class X11ClientWindows;
struct X11ClientWindow;

// The topmost managed window of `process`: the last of `stacking` (bottom to top) that belongs
// to it, or none.
std::optional<std::uint32_t> topmostWindowOf(const std::vector<std::uint32_t>& stacking,
                                             const std::vector<X11ClientWindow>& windows, qint64 process);

// The Dock-presence rule over the desktop's windows: the active window's process is reported
// now and at every change, and focus is handed back by activating the topmost window of the
// app the user was in. `clientWindows` and `activeWindow` must outlive this wiring.
class DockPresenceWiring final {
public:
    DockPresenceWiring(X11ClientWindows& clientWindows, ActiveWindowWatching& activeWindow);
    ~DockPresenceWiring();

    DockPresence& presence() const { return *m_presence; }

    // Each new set of open windows goes to the presence; the library window's closing ends the
    // library's workspace draft and range selection.
    void followOpenWindows(WindowCoordinator& windows, std::weak_ptr<LibraryModel> library);

private:
    std::unique_ptr<DockPresence> m_presence;
    Subscription m_observer;
};

} // namespace brenlux
