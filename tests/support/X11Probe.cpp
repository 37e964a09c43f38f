#include "support/X11Probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace brenlux::test {

X11Probe::X11Probe(const QString& display)
{
    const QByteArray name = display.toLocal8Bit();
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name.constData(), &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    m_root = it.data->root;
}

X11Probe::~X11Probe()
{
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

std::uint32_t X11Probe::atom(const char* name) const
{
    if (m_connection == nullptr) {
        return XCB_ATOM_NONE;
    }
    auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const std::uint32_t result = reply->atom;
    free(reply);
    return result;
}

QVector<std::uint32_t> X11Probe::windowList(const char* property) const
{
    QVector<std::uint32_t> windows;
    if (m_connection == nullptr) {
        return windows;
    }
    auto cookie = xcb_get_property(m_connection, 0, m_root, atom(property), XCB_ATOM_WINDOW, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    if (reply == nullptr) {
        return windows;
    }
    if (reply->format == 32) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i) {
            windows.push_back(values[i]);
        }
    }
    free(reply);
    return windows;
}

QString X11Probe::utf8Property(std::uint32_t window, const char* property, const char* type) const
{
    if (m_connection == nullptr) {
        return {};
    }
    const std::uint32_t typeAtom = std::strcmp(type, "STRING") == 0 ? static_cast<std::uint32_t>(XCB_ATOM_STRING) : atom(type);
    auto cookie = xcb_get_property(m_connection, 0, window, atom(property), typeAtom, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    if (reply == nullptr) {
        return {};
    }
    QString text;
    if (reply->format == 8) {
        text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    free(reply);
    return text;
}

QString X11Probe::windowManagerName() const
{
    const auto check = windowList("_NET_SUPPORTING_WM_CHECK");
    if (check.isEmpty()) {
        return {};
    }
    return utf8Property(check.first(), "_NET_WM_NAME", "UTF8_STRING");
}

QVector<std::uint32_t> X11Probe::clientList() const
{
    return windowList("_NET_CLIENT_LIST");
}

bool X11Probe::keyboardIsFree() const
{
    if (m_connection == nullptr) {
        return false;
    }
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        m_connection,
        xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool free = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    return free;
}

std::uint32_t X11Probe::activeWindow() const
{
    const auto active = windowList("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

QString X11Probe::windowTitle(std::uint32_t window) const
{
    const QString name = utf8Property(window, "_NET_WM_NAME", "UTF8_STRING");
    return name.isEmpty() ? utf8Property(window, "WM_NAME", "STRING") : name;
}

std::uint32_t X11Probe::findClient(const QString& title) const
{
    for (const auto window : clientList()) {
        if (windowTitle(window) == title) {
            return window;
        }
    }
    return 0;
}

} // namespace brenlux::test
