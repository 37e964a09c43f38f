#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct xkb_keymap;

namespace brenlux::x11 {

// The X keyboard as shortcuts need it: which X keycode sits at each stored virtual key code,
// and which X modifier bits stand for Alt (Option), Super (Command), Num Lock and Scroll Lock.
class X11Keymap {
public:
    // X core modifier bits.
    static constexpr std::uint16_t shiftMask = 1 << 0;
    static constexpr std::uint16_t lockMask = 1 << 1;
    static constexpr std::uint16_t controlMask = 1 << 2;

    // Reads the core keyboard's keymap and the modifier map over `connection`; none when the
    // server has no XKB.
    static std::optional<X11Keymap> read(xcb_connection_t* connection);

    std::optional<std::uint8_t> keycode(std::uint32_t virtualKeyCode) const;
    std::optional<std::uint16_t> virtualKeyCode(std::uint8_t keycode) const;
    // The X modifier mask of a stored modifier mask; none when a modifier has no key.
    std::optional<std::uint16_t> modifierMask(std::uint32_t carbonModifiers) const;
    // The stored modifier mask of an X modifier state (lock bits and buttons ignored).
    std::uint32_t carbonModifiers(std::uint16_t state) const;
    // The lock-modifier combinations a grab must cover so that Caps Lock and Num Lock do not
    // stop a shortcut: none, Lock, Num Lock, both.
    std::vector<std::uint16_t> lockVariants() const;
    // The modifier bits that never take part in a shortcut.
    std::uint16_t ignoredMask() const { return lockMask | m_numLockMask | m_scrollLockMask; }

    std::uint16_t altMask() const { return m_altMask; }
    std::uint16_t superMask() const { return m_superMask; }
    std::uint16_t numLockMask() const { return m_numLockMask; }

private:
    std::map<std::uint32_t, std::uint8_t> m_keycodes;
    std::map<std::uint8_t, std::uint16_t> m_virtualKeys;
    std::uint16_t m_altMask = 0;
    std::uint16_t m_superMask = 0;
    std::uint16_t m_numLockMask = 0;
    std::uint16_t m_scrollLockMask = 0;
};

} // namespace brenlux::x11
