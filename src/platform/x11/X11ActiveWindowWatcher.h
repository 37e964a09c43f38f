#pragma once

#include "core/ActiveWindowWatching.h"

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace brenlux {

namespace x11 {
class X11Connection;
}

// Reports each change of the window manager's active window (_NET_ACTIVE_WINDOW on the
// root window), watched on its own xcb connection. Without an X display it reports nothing.
class X11ActiveWindowWatcher final : public ActiveWindowWatching {
    Q_OBJECT

public:
    explicit X11ActiveWindowWatcher(QObject* parent = nullptr);
    ~X11ActiveWindowWatcher() override;

private:
    void readEvents();

    std::unique_ptr<x11::X11Connection> m_connection;
    std::uint32_t m_activeAtom = 0;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace brenlux
