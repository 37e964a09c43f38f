#include "platform/x11/X11CompositorWatcher.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace brenlux {

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

} // namespace

X11CompositorWatcher& X11CompositorWatcher::shared()
{
    static QPointer<X11CompositorWatcher> watcher;
    if (watcher.isNull()) {
        watcher = new X11CompositorWatcher(qGuiApp);
    }
    return *watcher;
}

X11CompositorWatcher::X11CompositorWatcher(QObject* parent)
    : QObject(parent)
{
    if (qGuiApp == nullptr || qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr) {
        return;
    }
    auto connection = std::make_unique<x11::X11Connection>();
    if (!connection->isConnected()) {
        return;
    }
    m_connection = std::move(connection);
    xcb_connection_t* c = m_connection->get();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_connection->screenNumber());
    // The requests go out together; the replies are read afterwards.
    const xcb_intern_atom_cookie_t atomCookie
        = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData());
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    const bool haveXFixes = xfixes != nullptr && xfixes->present != 0;
    xcb_xfixes_query_version_cookie_t versionCookie {};
    if (haveXFixes) {
        versionCookie = xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    }
    const auto atom = own(xcb_intern_atom_reply(c, atomCookie, nullptr));
    if (!atom) {
        m_connection.reset();
        return;
    }
    m_selection = atom->atom;
    if (haveXFixes && own(xcb_xfixes_query_version_reply(c, versionCookie, nullptr))) {
        m_selectionNotify = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        // Selected before the owner is read, so that no change falls between the two.
        xcb_xfixes_select_selection_input(c, m_connection->root(), m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    const auto owner = own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr));
    m_running = owner && owner->owner != XCB_NONE;
    if (m_selectionNotify == 0) {
        m_connection.reset();
        return;
    }
    m_notifier = new QSocketNotifier(m_connection->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11CompositorWatcher::readEvents);
    // Events that arrived with the replies above wait in the connection's queue.
    readEvents();
}

X11CompositorWatcher::~X11CompositorWatcher() = default;

void X11CompositorWatcher::readEvents()
{
    const bool before = m_running;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection->get())) {
        if ((event->response_type & 0x7f) == m_selectionNotify) {
            const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
            if (notify->selection == m_selection) {
                m_running
                    = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
            }
        }
        std::free(event);
    }
    if (m_running != before) {
        emit runningChanged(m_running);
    }
}

} // namespace brenlux
