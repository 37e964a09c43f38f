#include "platform/x11/X11ClientWindows.h"

#include "core/Log.h"

#include <QSocketNotifier>

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

BRENLUX_LOG(lcX11Windows, "x11.windows")

namespace brenlux {

namespace {

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

QString propertyText(const xcb_get_property_reply_t* reply)
{
    if (reply == nullptr || reply->format != 8) {
        return {};
    }
    const int length = xcb_get_property_value_length(reply);
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    // A text property may end in (or hold) NULs; take up to the first.
    const int end = static_cast<int>(strnlen(data, static_cast<size_t>(length)));
    return QString::fromUtf8(data, end);
}

std::vector<std::uint32_t> propertyCardinals(const xcb_get_property_reply_t* reply)
{
    if (reply == nullptr || reply->format != 32) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
}

} // namespace

struct X11ClientWindows::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh {};
    bool ewmhReady = false;
    int screen = 0;
    xcb_window_t root = 0;
    bool hasXRes = false;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;

    ~Connection()
    {
        if (ewmhReady) {
            xcb_ewmh_connection_wipe(&ewmh);
        }
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
    }

    xcb_atom_t intern(const char* name) const
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
    }
};

X11ClientWindows::X11ClientWindows(const QString& display, QObject* parent)
    : QObject(parent)
    , m_x(std::make_unique<Connection>())
{
    const QByteArray name = display.toLocal8Bit();
    m_x->connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &m_x->screen);
    if (xcb_connection_has_error(m_x->connection)) {
        qCWarning(lcX11Windows) << "cannot open the X display" << (display.isEmpty() ? qgetenv("DISPLAY") : name);
        xcb_disconnect(m_x->connection);
        m_x->connection = nullptr;
        return;
    }
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_x->connection, &m_x->ewmh);
    m_x->ewmhReady = xcb_ewmh_init_atoms_replies(&m_x->ewmh, cookies, nullptr) != 0;
    if (!m_x->ewmhReady || m_x->screen >= m_x->ewmh.nb_screens) {
        qCWarning(lcX11Windows) << "cannot read the EWMH atoms";
        return;
    }
    m_x->root = m_x->ewmh.screens[m_x->screen]->root;
    m_x->gtkApplicationId = m_x->intern("_GTK_APPLICATION_ID");
    m_x->kdeDesktopFile = m_x->intern("_KDE_NET_WM_DESKTOP_FILE");

    const xcb_query_extension_reply_t* res = xcb_get_extension_data(m_x->connection, &xcb_res_id);
    if (res != nullptr && res->present) {
        Reply<xcb_res_query_version_reply_t> version(
            xcb_res_query_version_reply(m_x->connection, xcb_res_query_version(m_x->connection, 1, 2), nullptr));
        m_x->hasXRes = version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
    }

    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_x->connection, m_x->root, XCB_CW_EVENT_MASK, &mask);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_x->connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    m_listDirty = true;
    applyPending();
}

X11ClientWindows::~X11ClientWindows() = default;

bool X11ClientWindows::isConnected() const
{
    return m_x->connection != nullptr && m_x->ewmhReady && xcb_connection_has_error(m_x->connection) == 0;
}

void X11ClientWindows::readEvents()
{
    if (!isConnected()) {
        return;
    }
    bool any = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x->connection)) {
        any = handleEvent(event) || any;
    }
    if (any) {
        scheduleFlush();
    }
}

bool X11ClientWindows::handleEvent(void* rawEvent)
{
    Reply<xcb_generic_event_t> event(static_cast<xcb_generic_event_t*>(rawEvent));
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
    const xcb_ewmh_connection_t& e = m_x->ewmh;
    if (notify->window == m_x->root) {
        if (notify->atom == e._NET_CLIENT_LIST) {
            m_listDirty = true;
            return true;
        }
        return false;
    }
    const xcb_atom_t atom = notify->atom;
    const bool relevant = atom == XCB_ATOM_WM_CLASS || atom == XCB_ATOM_WM_NAME || atom == e._NET_WM_NAME
        || atom == e._NET_WM_PID || atom == e._NET_WM_STATE || atom == e._NET_WM_WINDOW_TYPE
        || atom == e._NET_WM_DESKTOP || atom == m_x->gtkApplicationId || atom == m_x->kdeDesktopFile;
    if (relevant && m_indexOf.contains(notify->window)) {
        m_dirty.insert(notify->window);
        return true;
    }
    return false;
}

void X11ClientWindows::scheduleFlush()
{
    if (m_flushScheduled) {
        return;
    }
    m_flushScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushScheduled = false;
            const bool changedNow = applyPending();
            if (changedNow || m_changedPending) {
                m_changedPending = false;
                emit changed();
            }
        },
        Qt::QueuedConnection);
}

void X11ClientWindows::sync()
{
    if (!isConnected()) {
        return;
    }
    // Takes what the server has sent so far without a round trip: a refresh must not wait on
    // a busy server. (A process that quit is caught by the instance's own procfs test.)
    readEvents();
    if (applyPending()) {
        m_changedPending = true;
        scheduleFlush();
    }
}

std::vector<std::uint32_t> X11ClientWindows::readWindowList(std::uint32_t property) const
{
    if (!isConnected()) {
        return {};
    }
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_x->connection, xcb_get_property(m_x->connection, 0, m_x->root, property, XCB_ATOM_WINDOW, 0, 65536), nullptr));
    return propertyCardinals(reply.get());
}

std::vector<std::uint32_t> X11ClientWindows::stackingOrder() const
{
    return readWindowList(m_x->ewmh._NET_CLIENT_LIST_STACKING);
}

std::uint32_t X11ClientWindows::activeWindow() const
{
    const auto list = readWindowList(m_x->ewmh._NET_ACTIVE_WINDOW);
    return list.empty() ? 0 : list.front();
}

bool X11ClientWindows::applyPending()
{
    if (!isConnected()) {
        return false;
    }
    bool changed = false;
    std::vector<std::uint32_t> toFetch;
    if (m_listDirty) {
        m_listDirty = false;
        const std::vector<std::uint32_t> list = readWindowList(m_x->ewmh._NET_CLIENT_LIST);
        std::vector<X11ClientWindow> next;
        next.reserve(list.size());
        QHash<std::uint32_t, std::size_t> indexOf;
        indexOf.reserve(static_cast<qsizetype>(list.size()));
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        for (const std::uint32_t window : list) {
            if (indexOf.contains(window)) {
                continue;
            }
            indexOf.insert(window, next.size());
            if (const auto found = m_indexOf.constFind(window); found != m_indexOf.constEnd()) {
                next.push_back(m_windows[*found]);
                if (m_dirty.contains(window)) {
                    toFetch.push_back(window);
                }
            } else {
                // Watch before reading, so that no change after the read goes unseen.
                xcb_change_window_attributes(m_x->connection, window, XCB_CW_EVENT_MASK, &mask);
                X11ClientWindow fresh;
                fresh.window = window;
                next.push_back(fresh);
                toFetch.push_back(window);
            }
        }
        changed = next.size() != m_windows.size()
            || !std::equal(next.begin(), next.end(), m_windows.begin(),
                           [](const X11ClientWindow& a, const X11ClientWindow& b) { return a.window == b.window; });
        m_windows = std::move(next);
        m_indexOf = std::move(indexOf);
    } else {
        for (const std::uint32_t window : std::as_const(m_dirty)) {
            if (m_indexOf.contains(window)) {
                toFetch.push_back(window);
            }
        }
    }
    m_dirty.clear();
    if (!toFetch.empty()) {
        std::vector<X11ClientWindow> before;
        before.reserve(toFetch.size());
        for (const std::uint32_t window : toFetch) {
            before.push_back(m_windows[m_indexOf.value(window)]);
        }
        refetch(toFetch);
        for (std::size_t i = 0; i < toFetch.size() && !changed; ++i) {
            changed = !(before[i] == m_windows[m_indexOf.value(toFetch[i])]);
        }
    }
    // Replies may have brought events along; they wait in xcb's queue, where the socket
    // notifier cannot see them.
    bool more = false;
    while (xcb_generic_event_t* queued = xcb_poll_for_queued_event(m_x->connection)) {
        more = handleEvent(queued) || more;
    }
    if (more) {
        scheduleFlush();
    }
    return changed;
}

void X11ClientWindows::refetch(const std::vector<std::uint32_t>& windows)
{
    xcb_connection_t* c = m_x->connection;
    const xcb_ewmh_connection_t& e = m_x->ewmh;
    struct Cookies {
        xcb_get_property_cookie_t wmClass, pid, netName, name, gtk, kde, type, state, desktop;
        xcb_res_query_client_ids_cookie_t res {};
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    const auto get = [c](xcb_window_t window, xcb_atom_t atom, xcb_atom_t type, std::uint32_t length) {
        return xcb_get_property(c, 0, window, atom, type, 0, length);
    };
    for (const std::uint32_t window : windows) {
        Cookies k;
        k.wmClass = get(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
        k.pid = get(window, e._NET_WM_PID, XCB_ATOM_CARDINAL, 1);
        k.netName = get(window, e._NET_WM_NAME, e.UTF8_STRING, 256);
        k.name = get(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 256);
        k.gtk = get(window, m_x->gtkApplicationId, XCB_GET_PROPERTY_TYPE_ANY, 256);
        k.kde = get(window, m_x->kdeDesktopFile, XCB_GET_PROPERTY_TYPE_ANY, 256);
        k.type = get(window, e._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32);
        k.state = get(window, e._NET_WM_STATE, XCB_ATOM_ATOM, 64);
        k.desktop = get(window, e._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1);
        if (m_x->hasXRes) {
            xcb_res_client_id_spec_t spec {window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            k.res = xcb_res_query_client_ids(c, 1, &spec);
        }
        cookies.push_back(k);
    }
    const auto reply = [c](xcb_get_property_cookie_t cookie) {
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
    };
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Cookies& k = cookies[i];
        X11ClientWindow& w = m_windows[m_indexOf.value(windows[i])];

        if (auto r = reply(k.wmClass); r && r->format == 8) {
            const int length = xcb_get_property_value_length(r.get());
            const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r.get())), length);
            const QList<QByteArray> parts = bytes.split('\0');
            w.wmClassInstance = QString::fromLocal8Bit(parts.value(0));
            w.wmClassClass = QString::fromLocal8Bit(parts.value(1));
        } else {
            w.wmClassInstance.clear();
            w.wmClassClass.clear();
        }
        const auto pidValues = propertyCardinals(reply(k.pid).get());
        qint32 pid = pidValues.empty() ? 0 : static_cast<qint32>(pidValues.front());
        w.title = propertyText(reply(k.netName).get());
        const QString plainName = propertyText(reply(k.name).get());
        if (w.title.isEmpty()) {
            w.title = plainName;
        }
        w.gtkApplicationId = propertyText(reply(k.gtk).get());
        w.kdeDesktopFile = propertyText(reply(k.kde).get());
        const auto types = propertyCardinals(reply(k.type).get());
        const auto states = propertyCardinals(reply(k.state).get());
        const auto desktop = propertyCardinals(reply(k.desktop).get());
        w.desktop = desktop.empty() ? 0xFFFFFFFF : desktop.front();
        const auto hasState = [&](xcb_atom_t atom) { return std::find(states.begin(), states.end(), atom) != states.end(); };
        w.isHidden = hasState(e._NET_WM_STATE_HIDDEN);
        const bool normalType = types.empty() || types.front() == e._NET_WM_WINDOW_TYPE_NORMAL
            || types.front() == e._NET_WM_WINDOW_TYPE_DIALOG;
        w.isAppWindow = normalType && !hasState(e._NET_WM_STATE_SKIP_TASKBAR);

        if (m_x->hasXRes) {
            Reply<xcb_res_query_client_ids_reply_t> res(xcb_res_query_client_ids_reply(c, k.res, nullptr));
            if (res) {
                for (auto it = xcb_res_query_client_ids_ids_iterator(res.get()); it.rem > 0; xcb_res_client_id_value_next(&it)) {
                    if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0
                        && xcb_res_client_id_value_value_length(it.data) >= 1) {
                        // The server's own view of the process beats a property the client wrote.
                        pid = static_cast<qint32>(*xcb_res_client_id_value_value(it.data));
                        break;
                    }
                }
            }
        }
        w.pid = pid > 0 ? pid : 0;
    }
}

bool X11ClientWindows::activate(std::uint32_t window)
{
    if (!isConnected() || window == 0) {
        return false;
    }
    xcb_ewmh_connection_t* e = &m_x->ewmh;
    Reply<xcb_get_property_reply_t> desktopReply(xcb_get_property_reply(
        m_x->connection, xcb_get_property(m_x->connection, 0, window, e->_NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    const auto desktop = propertyCardinals(desktopReply.get());
    std::uint32_t current = 0;
    if (!desktop.empty() && desktop.front() != 0xFFFFFFFF
        && xcb_ewmh_get_current_desktop_reply(e, xcb_ewmh_get_current_desktop(e, m_x->screen), &current, nullptr)
        && current != desktop.front()) {
        xcb_ewmh_request_change_current_desktop(e, m_x->screen, desktop.front(), XCB_CURRENT_TIME);
    }
    xcb_ewmh_request_change_active_window(e, m_x->screen, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          XCB_WINDOW_NONE);
    return xcb_flush(m_x->connection) > 0 && xcb_connection_has_error(m_x->connection) == 0;
}

std::optional<QRect> X11ClientWindows::frame(std::uint32_t window) const
{
    if (!isConnected() || window == 0) {
        return std::nullopt;
    }
    xcb_connection_t* c = m_x->connection;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, m_x->root, 0, 0), nullptr));
    if (!origin) {
        return std::nullopt;
    }
    QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    xcb_ewmh_get_extents_reply_t extents {};
    if (xcb_ewmh_get_frame_extents_reply(&m_x->ewmh, xcb_ewmh_get_frame_extents(&m_x->ewmh, window), &extents,
                                         nullptr)) {
        client.adjust(-static_cast<int>(extents.left), -static_cast<int>(extents.top), static_cast<int>(extents.right),
                      static_cast<int>(extents.bottom));
    }
    return client;
}

bool X11ClientWindows::placeFrame(std::uint32_t window, const QRect& frame)
{
    if (!isConnected() || window == 0 || frame.isEmpty()) {
        return false;
    }
    xcb_ewmh_connection_t* e = &m_x->ewmh;
    xcb_ewmh_get_extents_reply_t extents {};
    if (!xcb_ewmh_get_frame_extents_reply(e, xcb_ewmh_get_frame_extents(e, window), &extents, nullptr)) {
        extents = {};
    }
    xcb_ewmh_request_change_wm_state(e, m_x->screen, window, XCB_EWMH_WM_STATE_REMOVE, e->_NET_WM_STATE_MAXIMIZED_HORZ,
                                     e->_NET_WM_STATE_MAXIMIZED_VERT, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    // North-west gravity: x and y are the frame's corner, width and height the window's own.
    const auto flags = static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(
        XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y | XCB_EWMH_MOVERESIZE_WINDOW_WIDTH
        | XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT);
    xcb_ewmh_request_moveresize_window(
        e, m_x->screen, window, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags,
        static_cast<std::uint32_t>(frame.x()), static_cast<std::uint32_t>(frame.y()),
        static_cast<std::uint32_t>(std::max(1, frame.width() - static_cast<int>(extents.left + extents.right))),
        static_cast<std::uint32_t>(std::max(1, frame.height() - static_cast<int>(extents.top + extents.bottom))));
    return xcb_flush(m_x->connection) > 0 && xcb_connection_has_error(m_x->connection) == 0;
}

} // namespace brenlux
