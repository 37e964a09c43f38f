#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace brenlux {

namespace x11 {
class X11Connection;
}

// Follows the compositing manager of the application's X screen: whoever owns the selection
// _NET_WM_CM_S<screen> blends translucent windows. The owner is read once at start; after that
// XFixes selection events on a connection of its own tell every start and stop, so that
// `running()` never waits for the X server. Without XFixes it keeps the answer read at start;
// without an X display it answers false.
class X11CompositorWatcher final : public QObject {
    Q_OBJECT

public:
    // The application's watcher (a child of the application), made on first use.
    static X11CompositorWatcher& shared();

    explicit X11CompositorWatcher(QObject* parent = nullptr);
    ~X11CompositorWatcher() override;

    bool running() const { return m_running; }

signals:
    void runningChanged(bool running);

private:
    void readEvents();

    std::unique_ptr<x11::X11Connection> m_connection;
    std::uint32_t m_selection = 0;
    std::uint8_t m_selectionNotify = 0;
    QSocketNotifier* m_notifier = nullptr;
    bool m_running = false;
};

} // namespace brenlux
