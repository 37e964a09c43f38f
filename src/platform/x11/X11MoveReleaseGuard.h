#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>

#include <cstdint>

namespace brenlux {

// Ends a window manager's move (_NET_WM_MOVERESIZE) whose button release came to the
// application instead of to the window manager. A window that draws its own frame asks for the
// move while the button is down, once a drag on its toolbar has begun; when the button goes up
// before the window manager has grabbed the pointer (quick synthetic input), the manager never
// sees the release and the window follows the pointer until the next click. A left-button
// release that ends a drag in such a window and reaches this application is such a release:
// once the events read with it have been delivered (and any move asked for), the move is
// cancelled (_NET_WM_MOVERESIZE_CANCEL), which does nothing when no move is under way.
// Installed as a native event filter on the application's xcb connection; it consumes nothing.
class X11MoveReleaseGuard final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11MoveReleaseGuard(QObject* parent = nullptr);
    ~X11MoveReleaseGuard() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void pressed(std::uint32_t window, QPoint at);
    void released(std::uint32_t window, QPoint at);
    // Cancels the move of `window` unless the left button is down again.
    void cancelIfReleased(std::uint32_t window);

    std::uint8_t m_xinputOpcode = 0;
    std::uint32_t m_pressWindow = 0;
    QPoint m_pressedAt;
};

} // namespace brenlux
