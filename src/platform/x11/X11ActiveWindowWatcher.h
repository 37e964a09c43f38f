#pragma once

#include "core/ActiveWindowWatching.h"

#include <cstdint>

struct xcb_connection_t;
class QSocketNotifier;

namespace brenlux {

// Reports each change of the window manager's active window (_NET_ACTIVE_WINDOW on the
// root window), watched on its own xcb connection. Without an X display it reports nothing.
class X11ActiveWindowWatcher final : public ActiveWindowWatching {
    Q_OBJECT

public:
    explicit X11ActiveWindowWatcher(QObject* parent = nullptr);
    ~X11ActiveWindowWatcher() override;

private:
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeAtom = 0;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace brenlux
