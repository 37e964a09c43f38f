#include "KeyToMapTimer.h"

#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <poll.h>

namespace brenlux::bench {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every key code that types `keysym`.
std::vector<xcb_keycode_t> keyCodes(xcb_connection_t* connection, std::uint32_t keysym)
{
    std::vector<xcb_keycode_t> codes;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (symbols == nullptr) {
        return codes;
    }
    if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, keysym)) {
        for (xcb_keycode_t* code = found; *code != XCB_NO_SYMBOL; ++code) {
            codes.push_back(*code);
        }
        std::free(found);
    }
    xcb_key_symbols_free(symbols);
    return codes;
}

} // namespace

KeyToMapTimer::KeyToMapTimer(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    // Raw events reach clients other than the grabbing one from XInput 2.1 on.
    std::unique_ptr<xcb_input_xi_query_version_reply_t, FreeDeleter> version(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (input == nullptr || input->present == 0 || !version
        || (version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1))) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t structure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &structure);
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head)));
    if (!error) {
        m_inputOpcode = input->major_opcode;
    }
}

KeyToMapTimer::~KeyToMapTimer()
{
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

void KeyToMapTimer::dropPendingEvents()
{
    xcb_flush(m_connection);
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        std::free(event);
    }
}

std::optional<double> KeyToMapTimer::time(const QString& keys, std::uint32_t keysym, std::uint32_t window, int timeoutMs)
{
    if (!isReady()) {
        return std::nullopt;
    }
    const std::vector<xcb_keycode_t> codes = keyCodes(m_connection, keysym);
    dropPendingEvents();

    QProcess typing;
    typing.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    std::optional<Clock::time_point> pressed;
    std::optional<Clock::time_point> mapped;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!(pressed && mapped) && Clock::now() < deadline) {
        pollfd descriptor {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (::poll(&descriptor, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) {
            continue;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // Stamped as it is read: events that came together get the same time.
            const Clock::time_point now = Clock::now();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_GE_GENERIC) {
                const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
                if (raw->extension == m_inputOpcode && raw->event_type == XCB_INPUT_RAW_KEY_PRESS && !pressed
                    && std::find(codes.begin(), codes.end(), raw->detail) != codes.end()) {
                    pressed = now;
                }
            } else if (type == XCB_MAP_NOTIFY && reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window
                       && pressed && !mapped) {
                mapped = now;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection) != 0) {
            break;
        }
    }
    typing.waitForFinished(5000);
    if (!pressed || !mapped) {
        return std::nullopt;
    }
    return millisecondsBetween(*pressed, *mapped);
}

} // namespace brenlux::bench
