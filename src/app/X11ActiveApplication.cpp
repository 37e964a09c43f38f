#include "app/X11ActiveApplication.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace brenlux {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property,
                                     std::uint32_t type)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return {values, values + count};
}

} // namespace

X11ActiveApplication::X11ActiveApplication(QObject* parent)
    : QObject(parent)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (m_connection == nullptr || xcb_connection_has_error(m_connection) != 0) {
        if (m_connection != nullptr) {
            xcb_disconnect(m_connection);
        }
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    m_root = screens.data->root;
    m_activeAtom = atom("_NET_ACTIVE_WINDOW");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ActiveApplication::readEvents);
}

X11ActiveApplication::~X11ActiveApplication()
{
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

std::uint32_t X11ActiveApplication::atom(const char* name) const
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

std::optional<X11ActiveApplication::Front> X11ActiveApplication::describe(std::uint32_t window) const
{
    if (m_connection == nullptr || window == 0) {
        return std::nullopt;
    }
    const auto pids = cardinals(m_connection, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (pids.empty()) {
        return std::nullopt;
    }
    const auto types = cardinals(m_connection, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    const std::uint32_t normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const std::uint32_t dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    const bool regular = types.empty() || types.front() == normal || types.front() == dialog;
    return Front {static_cast<qint64>(pids.front()), regular};
}

std::optional<X11ActiveApplication::Front> X11ActiveApplication::frontmost() const
{
    if (m_connection == nullptr) {
        return std::nullopt;
    }
    const auto active = cardinals(m_connection, m_root, m_activeAtom, XCB_ATOM_WINDOW);
    return active.empty() ? std::nullopt : describe(active.front());
}

void X11ActiveApplication::readEvents()
{
    bool activeChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            activeChanged = activeChanged || (notify->window == m_root && notify->atom == m_activeAtom);
        }
        std::free(event);
    }
    if (activeChanged) {
        if (const auto front = frontmost()) {
            emit activated(front->process, front->regular);
        }
    }
}

void X11ActiveApplication::activate(qint64 process)
{
    if (m_connection == nullptr) {
        return;
    }
    const auto stacking = cardinals(m_connection, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const std::uint32_t pidAtom = atom("_NET_WM_PID");
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        const auto pids = cardinals(m_connection, *it, pidAtom, XCB_ATOM_CARDINAL);
        if (pids.empty() || static_cast<qint64>(pids.front()) != process) {
            continue;
        }
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = *it;
        message.type = m_activeAtom;
        message.data.data32[0] = 2; // a request from a pager or task switcher: always honoured
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        return;
    }
}

} // namespace brenlux
