#include "app/DockPresenceWiring.h"

#include "app/DockPresence.h"
#include "app/WindowCoordinator.h"
#include "library/LibraryModel.h"
#include "core/ActiveWindowWatching.h"
#include "platform/x11/X11ClientWindows.h"

#include <QGuiApplication>
#include <QPointer>

#include <utility>

#include <unistd.h>

namespace brenlux {

std::optional<std::uint32_t> topmostWindowOf(const std::vector<std::uint32_t>& stacking,
                                             const std::vector<X11ClientWindow>& windows, qint64 process)
{
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        for (const X11ClientWindow& window : windows) {
            if (window.window == *it && window.pid == process) {
                return window.window;
            }
        }
    }
    return std::nullopt;
}

DockPresenceWiring::DockPresenceWiring(X11ClientWindows& clientWindows, ActiveWindowWatching& activeWindow)
{
    QPointer<X11ClientWindows> weakWindows(&clientWindows);
    m_presence = std::make_unique<DockPresence>(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
        [weakWindows](DockPresence::ProcessId process) {
            if (!weakWindows) {
                return;
            }
            weakWindows->sync();
            if (const auto window = topmostWindowOf(weakWindows->stackingOrder(), weakWindows->windows(), process)) {
                weakWindows->activate(*window);
            }
        },
        static_cast<DockPresence::ProcessId>(::getpid()));
    QPointer<DockPresence> presence(m_presence.get());
    auto reportFrontmost = [weakWindows, presence] {
        if (!weakWindows || !presence) {
            return;
        }
        weakWindows->sync();
        const std::uint32_t active = weakWindows->activeWindow();
        for (const X11ClientWindow& window : weakWindows->windows()) {
            if (window.window == active) {
                presence->applicationActivated(window.pid, window.isAppWindow);
                return;
            }
        }
    };
    reportFrontmost();
    m_observer = Subscription(
        QObject::connect(&activeWindow, &ActiveWindowWatching::activeWindowChanged, m_presence.get(), reportFrontmost));
}

DockPresenceWiring::~DockPresenceWiring() = default;

void DockPresenceWiring::followOpenWindows(WindowCoordinator& windows, std::weak_ptr<LibraryModel> library)
{
    QPointer<DockPresence> presence(m_presence.get());
    auto libraryShown = std::make_shared<bool>(false);
    windows.onOpenWindowsChange
        = [presence, library = std::move(library), libraryShown](const std::set<AppWindow>& open) {
              if (presence) {
                  presence->openWindowsChanged(open);
              }
              const bool shown = open.count(AppWindow::library) > 0;
              if (std::exchange(*libraryShown, shown) && !shown) {
                  if (const auto model = library.lock()) {
                      model->libraryWindowClosed();
                  }
              }
          };
}

} // namespace brenlux
