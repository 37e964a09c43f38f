#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

namespace brenlux {

// One window that the window manager manages (an entry of _NET_CLIENT_LIST), with the hints
// that tell which program it belongs to.
struct X11ClientWindow {
    std::uint32_t window = 0;
    qint32 pid = 0;                 // from the X-Resource extension, else _NET_WM_PID; 0 when unknown
    QString title;                  // _NET_WM_NAME, else WM_NAME
    QString wmClassInstance;        // WM_CLASS
    QString wmClassClass;
    QString gtkApplicationId;       // _GTK_APPLICATION_ID
    QString kdeDesktopFile;         // _KDE_NET_WM_DESKTOP_FILE
    bool isAppWindow = true;        // type normal or dialog (or none), not skipped by the task bar
    bool isHidden = false;          // _NET_WM_STATE_HIDDEN (minimized)
    std::uint32_t desktop = 0xFFFFFFFF; // _NET_WM_DESKTOP; 0xFFFFFFFF for all desktops or unknown

    bool operator==(const X11ClientWindow&) const = default;
};

// The managed windows of an X display, kept current over its own xcb connection: the root
// window's _NET_CLIENT_LIST and the hints of every listed window, re-read when a
// PropertyNotify says they changed. Changes are coalesced: however many events arrive in one
// turn of the event loop, changed() is emitted once after it.
class X11ClientWindows : public QObject {
    Q_OBJECT
public:
    // Connects to `display` (empty: $DISPLAY).
    explicit X11ClientWindows(const QString& display = {}, QObject* parent = nullptr);
    ~X11ClientWindows() override;

    bool isConnected() const;

    // The managed windows in _NET_CLIENT_LIST order (the order the manager took them on).
    const std::vector<X11ClientWindow>& windows() const { return m_windows; }
    // The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING), read from the server now.
    std::vector<std::uint32_t> stackingOrder() const;
    // _NET_ACTIVE_WINDOW, read from the server now (0 when none).
    std::uint32_t activeWindow() const;

    // Applies the events that have arrived, without waiting on the server; changed() still
    // follows when something changed.
    void sync();

    // Asks the window manager to activate `window` (the _NET_ACTIVE_WINDOW client message, as
    // a pager would), switching to the window's desktop first. False when the request could
    // not be sent.
    bool activate(std::uint32_t window);

    // The window's frame on the root window, the window manager's decorations included
    // (_NET_FRAME_EXTENTS); none when the window is gone.
    std::optional<QRect> frame(std::uint32_t window) const;
    // Asks the window manager to give `window` the frame `frame` (decorations included), taking
    // it out of the maximized state first (_NET_WM_STATE, _NET_MOVERESIZE_WINDOW, as a pager would).
    bool placeFrame(std::uint32_t window, const QRect& frame);

signals:
    void changed();

private:
    struct Connection;

    void readEvents();
    // Takes ownership of an xcb event; answers whether it made something dirty.
    bool handleEvent(void* event);
    void scheduleFlush();
    bool applyPending();
    void refetch(const std::vector<std::uint32_t>& windows);
    std::vector<std::uint32_t> readWindowList(std::uint32_t property) const;

    std::unique_ptr<Connection> m_x;
    std::unique_ptr<QSocketNotifier> m_notifier;

    std::vector<X11ClientWindow> m_windows;
    QHash<std::uint32_t, std::size_t> m_indexOf;
    bool m_listDirty = true;
    QSet<std::uint32_t> m_dirty;
    bool m_flushScheduled = false;
    bool m_changedPending = false;
};

} // namespace brenlux
