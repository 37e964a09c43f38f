#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

namespace brenlux::x11 {

X11Connection::X11Connection(const QString& display)
{
    const QByteArray name = display.toLocal8Bit();
    m_connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &m_screenNumber);
    if (xcb_connection_has_error(m_connection) != 0) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < m_screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    if (it.rem > 0) {
        m_root = it.data->root;
    }
}

X11Connection::~X11Connection()
{
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

bool X11Connection::isConnected() const
{
    return m_connection != nullptr && m_root != 0 && xcb_connection_has_error(m_connection) == 0;
}

int X11Connection::fileDescriptor() const
{
    return m_connection != nullptr ? xcb_get_file_descriptor(m_connection) : -1;
}

} // namespace brenlux::x11
