#include "platform/x11/X11PointerMonitors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace brenlux {

std::uint64_t X11ServerTime::toUptime(std::uint32_t serverMilliseconds, std::uint64_t receivedNs)
{
    if (!m_lastServer) {
        m_extended = serverMilliseconds;
    } else {
        // Signed difference in the 32-bit ring: events may arrive slightly out of order.
        const auto step = static_cast<std::int32_t>(serverMilliseconds - *m_lastServer);
        m_extended = static_cast<std::uint64_t>(static_cast<std::int64_t>(m_extended) + step);
    }
    m_lastServer = serverMilliseconds;
    const std::int64_t eventNs = static_cast<std::int64_t>(m_extended) * 1'000'000;
    const std::int64_t offset = static_cast<std::int64_t>(receivedNs) - eventNs;
    if (!m_offsetNs || offset < *m_offsetNs) {
        m_offsetNs = offset;
    }
    const std::int64_t mapped = eventNs + *m_offsetNs;
    if (mapped < 0) {
        return 0;
    }
    return std::min(static_cast<std::uint64_t>(mapped), receivedNs);
}

namespace {

constexpr std::uint16_t kButtonMask = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;

struct RawEventMask {
    xcb_input_event_mask_t head;
    std::uint32_t mask;
};

double pixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
}

} // namespace

X11PointerMonitors::X11PointerMonitors(std::function<QPointF(const QPointF&)> toPanelPoint,
                                       std::function<std::uint64_t()> clock, const QString& display, QObject* parent)
    : QObject(parent)
    , m_connection(display)
    , m_toPanelPoint(std::move(toPanelPoint))
    , m_clock(std::move(clock))
{
    if (!m_connection.isConnected()) {
        return;
    }
    xcb_connection_t* c = m_connection.get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (extension == nullptr || !extension->present) {
        return;
    }
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
    if (version != nullptr && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1))) {
        // XInput 2.1 and later deliver raw events to the root window whatever grabs are active.
        m_xinputOpcode = extension->major_opcode;
    }
    free(version);
    m_notifier = std::make_unique<QSocketNotifier>(m_connection.fileDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11PointerMonitors::readEvents);
}

X11PointerMonitors::~X11PointerMonitors()
{
    if (!m_global.empty()) {
        selectRawEvents(false);
    }
}

std::optional<MouseMonitorInstalling::Token> X11PointerMonitors::addGlobalMonitor(Handler handler)
{
    if (m_xinputOpcode == 0 || !handler) {
        return std::nullopt;
    }
    if (m_global.empty()) {
        selectRawEvents(true);
    }
    const Token token = m_nextToken++;
    m_global[token] = std::move(handler);
    return token;
}

std::optional<MouseMonitorInstalling::Token> X11PointerMonitors::addLocalMonitor(Handler handler)
{
    if (QCoreApplication::instance() == nullptr || !handler) {
        return std::nullopt;
    }
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installEventFilter(this);
        m_filterInstalled = true;
    }
    const Token token = m_nextToken++;
    m_local[token] = std::move(handler);
    return token;
}

void X11PointerMonitors::removeMonitor(Token token)
{
    if (m_global.erase(token) > 0 && m_global.empty()) {
        selectRawEvents(false);
    }
    if (m_local.erase(token) > 0 && m_local.empty() && m_filterInstalled && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_filterInstalled = false;
    }
}

void X11PointerMonitors::selectRawEvents(bool on)
{
    if (m_xinputOpcode == 0) {
        return;
    }
    RawEventMask mask {};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.mask = on ? (XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS
                      | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE)
                   : 0;
    xcb_input_xi_select_events(m_connection.get(), m_connection.root(), 1, &mask.head);
    xcb_flush(m_connection.get());
}

std::optional<X11PointerMonitors::PointerState> X11PointerMonitors::queryPointer()
{
    if (!m_connection.isConnected()) {
        return std::nullopt;
    }
    xcb_connection_t* c = m_connection.get();
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection.root()), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const double ratio = pixelRatio();
    PointerState state {QPointF(reply->root_x / ratio, reply->root_y / ratio), (reply->mask & kButtonMask) != 0};
    free(reply);
    // Waiting for the reply may have read events into the connection's queue, where the socket
    // notifier no longer sees them.
    if (!m_draining) {
        m_draining = true;
        QMetaObject::invokeMethod(this, [this] {
            m_draining = false;
            readEvents();
        }, Qt::QueuedConnection);
    }
    return state;
}

ScreenEdgeSample X11PointerMonitors::currentSample()
{
    ScreenEdgeSample sample;
    sample.fastHistory = true;
    if (const auto state = queryPointer()) {
        sample.point = m_toPanelPoint ? m_toPanelPoint(state->point) : state->point;
        sample.buttonsHeld = state->buttonsHeld;
    } else {
        const QPointF cursor = QCursor::pos();
        sample.point = m_toPanelPoint ? m_toPanelPoint(cursor) : cursor;
    }
    return sample;
}

void X11PointerMonitors::readEvents()
{
    xcb_connection_t* c = m_connection.get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        const std::uint8_t type = event->response_type & 0x7F;

        if (type == XCB_GE_GENERIC && !m_global.empty()) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
            if (generic->extension == m_xinputOpcode
                && (generic->event_type == XCB_INPUT_RAW_MOTION || generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS
                    || generic->event_type == XCB_INPUT_RAW_BUTTON_RELEASE)) {
                // Wheel steps arrive as presses of buttons 4 to 7; they hold nothing.
                const bool pressed = generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS && raw->detail >= 1 && raw->detail <= 3;
                if (const auto state = queryPointer()) {
                    const std::uint64_t now = m_clock ? m_clock() : 0;
                    ScreenEdgeSample sample;
                    sample.point = m_toPanelPoint ? m_toPanelPoint(state->point) : state->point;
                    sample.buttonsHeld = pressed || state->buttonsHeld;
                    sample.time = m_serverTime.toUptime(raw->time, now);
                    sample.fastHistory = true;
                    deliver(true, sample);
                }
            }
        }
        free(event);
    }
}

bool X11PointerMonitors::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        && qobject_cast<QWindow*>(watched) != nullptr && !m_local.empty()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        ScreenEdgeSample sample;
        sample.point = m_toPanelPoint ? m_toPanelPoint(mouse->globalPosition()) : mouse->globalPosition();
        sample.buttonsHeld = type == QEvent::MouseButtonPress || mouse->buttons() != Qt::NoButton;
        const std::uint64_t now = m_clock ? m_clock() : 0;
        sample.time = m_toolkitTime.toUptime(static_cast<std::uint32_t>(mouse->timestamp()), now);
        sample.fastHistory = true;
        deliver(false, sample);
    }
    return false;
}

void X11PointerMonitors::deliver(bool global, const ScreenEdgeSample& sample)
{
    // A handler may remove monitors; call copies.
    std::vector<Handler> handlers;
    for (const auto& [token, handler] : global ? m_global : m_local) {
        handlers.push_back(handler);
    }
    for (const auto& handler : handlers) {
        handler(sample);
    }
}

} // namespace brenlux
