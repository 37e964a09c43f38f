#include "platform/x11/X11HotKeyRegistrar.h"

#include "core/Log.h"

#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
// xkb.h names a field `explicit`.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cstdlib>
#include <vector>

BRENLUX_DECLARE_LOG(lcHotKeys)
BRENLUX_LOG(lcHotKeys, "hotkeys")

namespace brenlux {

namespace {
constexpr std::uint8_t kBadAccess = 10;
} // namespace

bool HotKeyRepeatFilter::press(std::uint8_t keycode, std::uint32_t time)
{
    if (m_down.count(keycode) > 0) {
        return false;
    }
    m_down.insert(keycode);
    const auto released = m_lastRelease.find(keycode);
    if (released != m_lastRelease.end() && released->second == time) {
        return false;
    }
    return true;
}

void HotKeyRepeatFilter::release(std::uint8_t keycode, std::uint32_t time)
{
    m_down.erase(keycode);
    m_lastRelease[keycode] = time;
}

void HotKeyRepeatFilter::clear()
{
    m_down.clear();
    m_lastRelease.clear();
}

X11HotKeyRegistrar::X11HotKeyRegistrar(const QString& display, QObject* parent)
    : QObject(parent)
    , m_connection(display)
{
    if (!m_connection.isConnected()) {
        qCWarning(lcHotKeys) << "no X display for global hot keys";
        return;
    }
    xcb_connection_t* c = m_connection.get();
    m_keymap = x11::X11Keymap::read(c);
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id); xkb != nullptr && xkb->present) {
        m_xkbEventBase = xkb->first_event;
        // Repeats of a held key then come as presses without releases in between.
        free(xcb_xkb_per_client_flags_reply(
            c,
            xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
        const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        const std::uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
        xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts, parts, nullptr);
    }
    xcb_flush(c);
    m_notifier = std::make_unique<QSocketNotifier>(m_connection.fileDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11HotKeyRegistrar::readEvents);
}

X11HotKeyRegistrar::~X11HotKeyRegistrar()
{
    releaseKeyboard();
    if (m_connection.isConnected()) {
        for (const auto& [id, grab] : m_grabs) {
            ungrab(grab);
        }
        xcb_flush(m_connection.get());
    }
}

bool X11HotKeyRegistrar::isConnected() const
{
    return m_connection.isConnected();
}

std::int32_t X11HotKeyRegistrar::registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers, std::uint32_t id)
{
    if (!m_connection.isConnected()) {
        return Code::noDisplay;
    }
    if (m_grabs.count(id) > 0) {
        return 0;
    }
    for (const auto& [otherId, other] : m_grabs) {
        if (other.keyCode == keyCode && other.carbonModifiers == carbonModifiers) {
            // The X server lets a client grab its own combination twice; one press would then
            // reach only one of the two ids.
            return Code::takenByApp;
        }
    }
    Grab entry;
    entry.keyCode = keyCode;
    entry.carbonModifiers = carbonModifiers;
    const std::int32_t code = grab(entry);
    if (code != 0) {
        return code;
    }
    m_grabs[id] = entry;
    return 0;
}

std::int32_t X11HotKeyRegistrar::grab(Grab& entry)
{
    entry.active = false;
    if (!m_keymap) {
        return Code::notOnKeyboard;
    }
    const auto keycode = m_keymap->keycode(entry.keyCode);
    const auto modifiers = m_keymap->modifierMask(entry.carbonModifiers);
    if (!keycode || !modifiers) {
        return Code::notOnKeyboard;
    }
    entry.keycode = *keycode;
    entry.modifiers = *modifiers;
    entry.variants = m_keymap->lockVariants();
    xcb_connection_t* c = m_connection.get();
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t variant : entry.variants) {
        cookies.push_back(xcb_grab_key_checked(c, 0, m_connection.root(), static_cast<std::uint16_t>(*modifiers | variant),
                                               *keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    std::int32_t result = 0;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            if (result == 0) {
                result = error->error_code == kBadAccess ? Code::takenElsewhere : error->error_code;
            }
            free(error);
        }
    }
    scheduleDrain();
    if (result != 0) {
        // Release the variants that did succeed; an ungrab never touches other clients' grabs.
        ungrab(entry);
        xcb_flush(c);
        return result;
    }
    entry.active = true;
    return 0;
}

void X11HotKeyRegistrar::ungrab(const Grab& entry)
{
    for (std::uint16_t variant : entry.variants) {
        xcb_ungrab_key(m_connection.get(), entry.keycode, m_connection.root(),
                       static_cast<std::uint16_t>(entry.modifiers | variant));
    }
}

void X11HotKeyRegistrar::ungrabMoved(const Grab& before, const Grab* after)
{
    if (!before.active) {
        return;
    }
    for (std::uint16_t variant : before.variants) {
        const auto modifiers = static_cast<std::uint16_t>(before.modifiers | variant);
        const bool kept = after != nullptr && after->keycode == before.keycode
            && std::any_of(after->variants.begin(), after->variants.end(), [&](std::uint16_t other) {
                   return (after->modifiers | other) == modifiers;
               });
        if (!kept) {
            xcb_ungrab_key(m_connection.get(), before.keycode, m_connection.root(), modifiers);
        }
    }
}

void X11HotKeyRegistrar::unregisterHotKey(std::uint32_t id)
{
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end()) {
        return;
    }
    if (it->second.active) {
        ungrab(it->second);
        xcb_flush(m_connection.get());
    }
    m_grabs.erase(it);
}

bool X11HotKeyRegistrar::grabKeyboard()
{
    if (!m_connection.isConnected()) {
        return false;
    }
    if (m_keyboardGrabbed) {
        return true;
    }
    xcb_connection_t* c = m_connection.get();
    // Not owner events: every key goes to this connection, whichever window has the focus.
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, m_connection.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    m_keyboardGrabbed = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    // A caller may ask again while the keyboard stays taken; one line per run of refusals.
    if (!m_keyboardGrabbed && !m_grabRefusalLogged) {
        qCInfo(lcHotKeys) << "keyboard grab refused:" << (reply != nullptr ? int(reply->status) : -1);
    }
    m_grabRefusalLogged = !m_keyboardGrabbed;
    free(reply);
    scheduleDrain();
    return m_keyboardGrabbed;
}

void X11HotKeyRegistrar::releaseKeyboard()
{
    if (!m_keyboardGrabbed) {
        return;
    }
    m_keyboardGrabbed = false;
    if (m_connection.isConnected()) {
        xcb_ungrab_keyboard(m_connection.get(), XCB_CURRENT_TIME);
        xcb_flush(m_connection.get());
    }
}

void X11HotKeyRegistrar::reportRelease()
{
    if (!m_keyboardGrabbed || !onReleaseDuringGrab || !m_keymap) {
        return;
    }
    // The server answers after it has applied the release, so the state is what is still held.
    xcb_connection_t* c = m_connection.get();
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection.root()), nullptr);
    if (pointer == nullptr) {
        return;
    }
    const std::uint32_t held = m_keymap->carbonModifiers(pointer->mask);
    free(pointer);
    scheduleDrain();
    onReleaseDuringGrab(held);
}

void X11HotKeyRegistrar::scheduleDrain()
{
    // Waiting for a reply may read events into the connection's queue, where the socket
    // notifier no longer sees them.
    if (!m_drainPending) {
        m_drainPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_drainPending = false;
            readEvents();
        }, Qt::QueuedConnection);
    }
}

void X11HotKeyRegistrar::readEvents()
{
    xcb_connection_t* c = m_connection.get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        handleEvent(event);
        free(event);
    }
}

void X11HotKeyRegistrar::handleEvent(const void* raw)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_KEY_PRESS) {
        const auto* press = static_cast<const xcb_key_press_event_t*>(raw);
        if (!m_repeats.press(press->detail, press->time) || !m_keymap) {
            return;
        }
        const auto state = static_cast<std::uint16_t>(press->state & 0xFF & ~m_keymap->ignoredMask());
        for (const auto& [id, grab] : m_grabs) {
            if (grab.active && grab.keycode == press->detail && grab.modifiers == state) {
                if (onPress) {
                    onPress(id);
                }
                return;
            }
        }
    } else if (type == XCB_KEY_RELEASE) {
        const auto* release = static_cast<const xcb_key_release_event_t*>(raw);
        m_repeats.release(release->detail, release->time);
        reportRelease();
    } else if (type == XCB_MAPPING_NOTIFY) {
        keymapChanged();
    } else if (m_xkbEventBase != 0 && type == m_xkbEventBase) {
        const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(raw)[1];
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) {
            keymapChanged();
        }
    }
}

void X11HotKeyRegistrar::keymapChanged()
{
    // A change usually comes as a burst of notifications; read the keymap once after it.
    if (m_reloadPending) {
        return;
    }
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPending = false;
        // The old grabs stay held until the new ones are in place: a hot key pressed while the
        // keymap is read must still come here. The server also reports a keymap change when
        // another input device starts typing, and then nothing moves at all.
        m_keymap = x11::X11Keymap::read(m_connection.get());
        scheduleDrain();
        ++m_keymapReloads;
        m_repeats.clear();
        std::vector<std::pair<std::uint32_t, std::int32_t>> lost;
        for (auto it = m_grabs.begin(); it != m_grabs.end();) {
            const Grab before = it->second;
            // Grabbing a combination this connection already holds only replaces that grab.
            const std::int32_t code = grab(it->second);
            ungrabMoved(before, code == 0 ? &it->second : nullptr);
            if (code != 0) {
                qCWarning(lcHotKeys) << "hot key" << it->first << "could not be grabbed again after a keymap change:" << code;
                lost.emplace_back(it->first, code);
                it = m_grabs.erase(it);
            } else {
                ++it;
            }
        }
        xcb_flush(m_connection.get());
        for (const auto& [id, code] : lost) {
            if (onLost) {
                onLost(id, code);
            }
        }
    });
}

} // namespace brenlux
