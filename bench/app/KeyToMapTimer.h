#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace brenlux::bench {

// Times a hot key from its press to the mapping of the window it shows, on its own connection
// to the X display. The press is an XInput raw key event selected on the root window, which
// reaches this client although the app holds the key's grab; the mapping is the MapNotify the
// root window reports for its child. Both are stamped when they reach this client, so the
// time does not include xdotool's own start.
class KeyToMapTimer {
public:
    explicit KeyToMapTimer(const QString& display);
    ~KeyToMapTimer();
    KeyToMapTimer(const KeyToMapTimer&) = delete;
    KeyToMapTimer& operator=(const KeyToMapTimer&) = delete;

    bool isReady() const { return m_connection != nullptr && m_inputOpcode != 0; }

    // Types `keys` (an xdotool key name such as "ctrl+alt+space") and answers the milliseconds from
    // the press of the key `keysym` to the map of `window`; none when either did not come
    // within `timeoutMs`.
    std::optional<double> time(const QString& keys, std::uint32_t keysym, std::uint32_t window, int timeoutMs);

private:
    void dropPendingEvents();

    xcb_connection_t* m_connection = nullptr;
    std::uint8_t m_inputOpcode = 0;
};

} // namespace brenlux::bench
