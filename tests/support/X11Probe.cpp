#include "support/X11Probe.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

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

QVector<std::uint32_t> X11Probe::clientStackingOrder() const
{
    return windowList("_NET_CLIENT_LIST_STACKING");
}

bool X11Probe::holdKey(std::uint16_t modifiers, std::uint32_t keysym) const
{
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const bool found = codes != nullptr && codes[0] != XCB_NO_SYMBOL;
    if (found) {
        for (const std::uint16_t locks : std::initializer_list<std::uint16_t> {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                                              XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
            xcb_grab_key(m_connection, 1, m_root, modifiers | locks, codes[0], XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC);
        }
        xcb_flush(m_connection);
    }
    free(codes);
    xcb_key_symbols_free(symbols);
    return found;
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

bool X11Probe::pointerIsFree() const
{
    if (m_connection == nullptr) {
        return false;
    }
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        m_connection,
        xcb_grab_pointer(m_connection, 0, m_root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    const bool free = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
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

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

bool X11Probe::isViewable(std::uint32_t window) const
{
    if (m_connection == nullptr) {
        return false;
    }
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect X11Probe::rootGeometry(std::uint32_t window) const
{
    if (m_connection == nullptr) {
        return {};
    }
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
                                             &std::free);
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
        &std::free);
    if (!geometry || !origin) {
        return {};
    }
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

std::uint32_t X11Probe::selectionOwner(const char* name) const
{
    if (m_connection == nullptr) {
        return 0;
    }
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom(name)), nullptr),
        &std::free);
    return reply ? reply->owner : 0;
}

QRegion X11Probe::shape(std::uint32_t window, int kind) const
{
    QRegion region;
    if (m_connection == nullptr) {
        return region;
    }
    Reply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(
            m_connection, xcb_shape_get_rectangles(m_connection, window, static_cast<xcb_shape_kind_t>(kind)), nullptr),
        &std::free);
    if (reply) {
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i) {
            region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        }
    }
    return region;
}

std::uint32_t X11Probe::windowUnderPointer() const
{
    if (m_connection == nullptr) {
        return 0;
    }
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr),
                                           &std::free);
    return reply ? reply->child : 0;
}

QRegion X11Probe::inputShape(std::uint32_t window) const
{
    return shape(window, XCB_SHAPE_SK_INPUT);
}

QRegion X11Probe::boundingShape(std::uint32_t window) const
{
    return shape(window, XCB_SHAPE_SK_BOUNDING);
}

std::uint32_t X11Probe::inputFocus() const
{
    if (m_connection == nullptr) {
        return 0;
    }
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr),
                                             &std::free);
    return reply ? reply->focus : 0;
}

QVector<std::uint32_t> X11Probe::stackingOrder() const
{
    QVector<std::uint32_t> windows;
    if (m_connection == nullptr) {
        return windows;
    }
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr),
                                       &std::free);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            windows.push_back(children[i]);
        }
    }
    return windows;
}

QSet<std::uint32_t> X11Probe::viewableTopLevels() const
{
    QSet<std::uint32_t> found;
    for (const std::uint32_t window : stackingOrder()) {
        if (isViewable(window)) {
            found.insert(window);
        }
    }
    return found;
}

OtherClientWindow::OtherClientWindow(const X11Probe& p, const QRect& requested, const QByteArray& title, Kind kind,
                                     std::uint32_t background)
    : probe(p)
    , id(xcb_generate_id(p.connection()))
{
    xcb_connection_t* c = probe.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Values in the order of their mask bits: background, override-redirect, event mask.
    const std::uint32_t values[] = {background, kind == Kind::overrideRedirect ? 1u : 0u, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, probe.root(), static_cast<int16_t>(requested.x()),
                      static_cast<int16_t>(requested.y()), static_cast<uint16_t>(requested.width()),
                      static_cast<uint16_t>(requested.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.constData());
    xcb_map_window(c, id);
    xcb_flush(c);
}

OtherClientWindow::~OtherClientWindow()
{
    xcb_destroy_window(probe.connection(), id);
    xcb_flush(probe.connection());
}

int OtherClientWindow::buttonPresses()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(probe.connection())) {
        if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS
            && reinterpret_cast<xcb_button_press_event_t*>(event)->event == id) {
            ++m_presses;
        }
        std::free(event);
    }
    return m_presses;
}

} // namespace brenlux::test
