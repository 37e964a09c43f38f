#include "platform/x11/X11ActiveWindowWatcher.h"

#include "platform/x11/X11Connection.h"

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
    auto connection = std::make_unique<x11::X11Connection>();
    if (!connection->isConnected()) {
        return;
    }
    m_connection = std::move(connection);
    xcb_connection_t* c = m_connection->get();
    const char* name = "_NET_ACTIVE_WINDOW";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    m_activeAtom = atom ? atom->atom : 0;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, m_connection->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    m_notifier = new QSocketNotifier(m_connection->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ActiveWindowWatcher::readEvents);
}

X11ActiveWindowWatcher::~X11ActiveWindowWatcher() = default;

void X11ActiveWindowWatcher::readEvents()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection->get())) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            changed = changed || (notify->window == m_connection->root() && notify->atom == m_activeAtom);
        }
        std::free(event);
    }
    if (changed) {
        emit activeWindowChanged();
    }
}

} // namespace brenlux
