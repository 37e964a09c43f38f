#pragma once

#include "left_panel/QuickSwitchKeyboardGrabbing.h"
#include "panels/PanelHotKeyRegistering.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Keymap.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QSocketNotifier;

namespace brenlux {

// Tells a real key press from the presses that auto-repeat makes while a key is held: with
// detectable auto-repeat the repeats come without releases; without it each repeat is a release
// and a press that carry the same server time.
class HotKeyRepeatFilter {
public:
    // Answers true for a press that should act.
    bool press(std::uint8_t keycode, std::uint32_t time);
    void release(std::uint8_t keycode, std::uint32_t time);
    void clear();

private:
    std::set<std::uint8_t> m_down;
    std::map<std::uint8_t, std::uint32_t> m_lastRelease;
};

// Global hot keys as passive key grabs on the root window, over a connection of its own. Every
// combination is grabbed once per lock-modifier variant, so Caps Lock and Num Lock do not stop
// it; a combination another client holds is refused (BadAccess) and reported; key repeats do
// not press again; a keymap change grabs everything again on the new key positions. While a
// quick switch runs it can take the whole keyboard on the same connection: the hot keys still
// arrive, and every key release reports the modifiers left held.
class X11HotKeyRegistrar final : public QObject, public PanelHotKeyRegistering, public QuickSwitchKeyboardGrabbing {
    Q_OBJECT

public:
    explicit X11HotKeyRegistrar(const QString& display = {}, QObject* parent = nullptr);
    ~X11HotKeyRegistrar() override;

    bool isConnected() const;

    std::int32_t registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers, std::uint32_t id) override;
    void unregisterHotKey(std::uint32_t id) override;

    bool grabKeyboard() override;
    void releaseKeyboard() override;
    bool isKeyboardGrabbed() const override { return m_keyboardGrabbed; }

    bool isRegistered(std::uint32_t id) const { return m_grabs.count(id) > 0; }
    // How often the keymap was read again after a change.
    int keymapReloads() const { return m_keymapReloads; }

private:
    struct Grab {
        std::uint32_t keyCode = 0;
        std::uint32_t carbonModifiers = 0;
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        std::vector<std::uint16_t> variants;
        bool active = false;
    };

    std::int32_t grab(Grab& grab);
    void ungrab(const Grab& grab);
    // Releases the combinations of `before` that `after` (none when the hot key is lost) no
    // longer holds.
    void ungrabMoved(const Grab& before, const Grab* after);
    void readEvents();
    void scheduleDrain();
    void handleEvent(const void* event);
    void keymapChanged();
    void reportRelease();

    x11::X11Connection m_connection;
    std::optional<x11::X11Keymap> m_keymap;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<std::uint32_t, Grab> m_grabs;
    HotKeyRepeatFilter m_repeats;
    std::uint8_t m_xkbEventBase = 0;
    bool m_reloadPending = false;
    bool m_drainPending = false;
    int m_keymapReloads = 0;
    bool m_keyboardGrabbed = false;
    bool m_grabRefusalLogged = false;
};

} // namespace brenlux
