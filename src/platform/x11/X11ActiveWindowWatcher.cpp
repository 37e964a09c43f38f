#include "platform/x11/X11ActiveWindowWatcher.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace brenlux {

X11ActiveWindowWatcher::X11ActiveWindowWatcher(QObject* parent)
    : ActiveWindowWatching(parent)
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
    const char* name = "_NET_ACTIVE_WINDOW";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(m_connection,
                              xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    m_activeAtom = atom ? atom->atom : 0;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ActiveWindowWatcher::readEvents);
}

X11ActiveWindowWatcher::~X11ActiveWindowWatcher()
{
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

void X11ActiveWindowWatcher::readEvents()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            changed = changed || (notify->window == m_root && notify->atom == m_activeAtom);
        }
        std::free(event);
    }
    if (changed) {
        emit activeWindowChanged();
    }
}

} // namespace brenlux
