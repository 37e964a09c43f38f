#pragma once

#include <QRect>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QVector>

#include <cstdint>

struct xcb_connection_t;

namespace brenlux::test {

// A test's own look at an X display through a separate xcb connection: what the window
// manager says and which windows it manages.
class X11Probe {
public:
    explicit X11Probe(const QString& display);
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t* connection() const { return m_connection; }
    std::uint32_t root() const { return m_root; }

    // _NET_WM_NAME of the window named by _NET_SUPPORTING_WM_CHECK; empty when no manager runs.
    QString windowManagerName() const;
    // _NET_CLIENT_LIST of the root window.
    QVector<std::uint32_t> clientList() const;
    // The managed client windows as the window manager stacks them, bottom to top.
    QVector<std::uint32_t> clientStackingOrder() const;
    // _NET_ACTIVE_WINDOW of the root window (0 when none).
    std::uint32_t activeWindow() const;
    // _NET_WM_NAME, or WM_NAME when that is missing.
    QString windowTitle(std::uint32_t window) const;
    // The client window whose title is `title`, or 0.
    std::uint32_t findClient(const QString& title) const;

    std::uint32_t atom(const char* name) const;
    // The window that owns the selection `name` (0 when none), e.g. "_NET_WM_CM_S0" while a
    // compositing manager runs on screen 0.
    std::uint32_t selectionOwner(const char* name) const;
    // Whether this client may take the keyboard now (no other client holds it); gives it back at once.
    bool keyboardIsFree() const;
    // Holds a key combination as another program's global shortcut does: a passive grab on the
    // root window for every Caps Lock and Num Lock variant. False when the key is not on the map.
    bool holdKey(std::uint16_t modifiers, std::uint32_t keysym) const;
    // Whether this client may grab the pointer now (no press or grab of another client holds it).
    bool pointerIsFree() const;

    // Whether the window is mapped and viewable.
    bool isViewable(std::uint32_t window) const;
    // The window's rectangle in root coordinates.
    QRect rootGeometry(std::uint32_t window) const;
    // The window's pointer input shape and its bounding shape (its own coordinates).
    QRegion inputShape(std::uint32_t window) const;
    QRegion boundingShape(std::uint32_t window) const;
    // The window that has the X input focus.
    std::uint32_t inputFocus() const;
    // The root window's children, bottom to top.
    QVector<std::uint32_t> stackingOrder() const;
    // The root window's children that are mapped and viewable (a menu, a pop-up, a window).
    QSet<std::uint32_t> viewableTopLevels() const;
    // The child of the root window that the pointer is over (input shapes count), or 0.
    std::uint32_t windowUnderPointer() const;

private:
    QVector<std::uint32_t> windowList(const char* property) const;
    QRegion shape(std::uint32_t window, int kind) const;
    QString utf8Property(std::uint32_t window, const char* property, const char* type) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
};

// A window of another X client (the probe's connection) that counts the pointer presses it
// receives. A managed one gets the keyboard from the window manager, which also takes the
// presses on it (the test configuration's click-to-focus binding); an override-redirect one
// lies where it was asked to and receives its presses.
class OtherClientWindow {
public:
    enum class Kind { managed, overrideRedirect };
    // Its background colour (0xRRGGBB) unless another is given.
    static constexpr std::uint32_t kBackground = 0x3d6a8c;

    OtherClientWindow(const X11Probe& probe, const QRect& requested, const QByteArray& title, Kind kind = Kind::managed,
                      std::uint32_t background = kBackground);
    ~OtherClientWindow();
    OtherClientWindow(const OtherClientWindow&) = delete;
    OtherClientWindow& operator=(const OtherClientWindow&) = delete;

    // Reads the events that have arrived; answers the presses received so far.
    int buttonPresses();

    const X11Probe& probe;
    const std::uint32_t id;

private:
    int m_presses = 0;
};

} // namespace brenlux::test
