#include "platform/x11/X11MoveReleaseGuard.h"

#include "platform/x11/X11Focus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <utility>

namespace brenlux {

namespace {

constexpr std::uint32_t kLeftButton = 1;

// A window of this application that draws its own frame and is managed by the window manager:
// one that asks the manager to move it.
bool movesThroughWindowManager(std::uint32_t id)
{
    const auto windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow* window) {
        return window->handle() != nullptr && static_cast<std::uint32_t>(window->winId()) == id
            && window->flags().testFlag(Qt::FramelessWindowHint)
            && !window->flags().testFlag(Qt::X11BypassWindowManagerHint) && window->type() != Qt::Popup
            && window->type() != Qt::ToolTip;
    });
}

} // namespace

X11MoveReleaseGuard::X11MoveReleaseGuard(QObject* parent)
    : QObject(parent)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr) {
        if (const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
            xinput != nullptr && xinput->present) {
            m_xinputOpcode = xinput->major_opcode;
        }
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11MoveReleaseGuard::~X11MoveReleaseGuard()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11MoveReleaseGuard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        // Core events: press and release have the same layout.
        const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (button->detail == kLeftButton) {
            const QPoint at(button->root_x, button->root_y);
            type == XCB_BUTTON_PRESS ? pressed(button->event, at) : released(button->event, at);
        }
    } else if (type == XCB_GE_GENERIC && m_xinputOpcode != 0) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension != m_xinputOpcode
            || (generic->event_type != XCB_INPUT_BUTTON_PRESS && generic->event_type != XCB_INPUT_BUTTON_RELEASE)) {
            return false;
        }
        // XInput 2: press and release have the same layout; coordinates are 16.16 fixed point.
        const auto* button = reinterpret_cast<const xcb_input_button_press_event_t*>(event);
        if (button->detail == kLeftButton) {
            const QPoint at(button->root_x >> 16, button->root_y >> 16);
            generic->event_type == XCB_INPUT_BUTTON_PRESS ? pressed(button->event, at) : released(button->event, at);
        }
    }
    return false;
}

void X11MoveReleaseGuard::pressed(std::uint32_t window, QPoint at)
{
    m_pressWindow = window;
    m_pressedAt = at;
}

void X11MoveReleaseGuard::released(std::uint32_t window, QPoint at)
{
    const std::uint32_t pressWindow = std::exchange(m_pressWindow, 0);
    // Only a drag can have asked for a move.
    if (window != pressWindow
        || (at - m_pressedAt).manhattanLength() < QGuiApplication::styleHints()->startDragDistance()
        || !movesThroughWindowManager(window)) {
        return;
    }
    // The press and the drag may still be on their way to the window's views, which ask for the
    // move: the check waits until they have been delivered.
    QPointer<X11MoveReleaseGuard> self(this);
    QTimer::singleShot(0, this, [self, window] {
        if (self) {
            self->cancelIfReleased(window);
        }
    });
}

void X11MoveReleaseGuard::cancelIfReleased(std::uint32_t window)
{
    if (!x11::leftButtonIsDown()) {
        x11::cancelWindowMove(window);
    }
}

} // namespace brenlux
