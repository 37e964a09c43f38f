#pragma once

#include <QString>

#include <cstdint>

struct xcb_connection_t;

namespace brenlux::x11 {

// A connection of our own to an X display (not the toolkit's), for listening to events that
// the toolkit does not ask for: key grabs on the root window and raw pointer events.
class X11Connection {
public:
    // `display` empty means $DISPLAY.
    explicit X11Connection(const QString& display = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isConnected() const;
    xcb_connection_t* get() const { return m_connection; }
    std::uint32_t root() const { return m_root; }
    // The display's default screen, whose root is root().
    int screenNumber() const { return m_screenNumber; }
    int fileDescriptor() const;

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    int m_screenNumber = 0;
};

} // namespace brenlux::x11
