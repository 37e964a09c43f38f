#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace brenlux {

// Key codes and masks are kept in the stored format: the classic virtual key codes (Space 49,
// Escape 53, A 0, ...) and the four-bit modifier mask below. The X11 layer maps both to XKB.
namespace CarbonModifier {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
inline constexpr std::uint32_t all = command | shift | option | control;
} // namespace CarbonModifier

// Key-event modifier flags: the device-independent bits of a key event's flags word.
namespace KeyEventFlag {
inline constexpr std::uint64_t capsLock = 1ULL << 16;
inline constexpr std::uint64_t shift = 1ULL << 17;
inline constexpr std::uint64_t control = 1ULL << 18;
inline constexpr std::uint64_t option = 1ULL << 19;
inline constexpr std::uint64_t command = 1ULL << 20;
inline constexpr std::uint64_t numericPad = 1ULL << 21;
inline constexpr std::uint64_t help = 1ULL << 22;
inline constexpr std::uint64_t function = 1ULL << 23;
// The device-independent part of the flags word.
inline constexpr std::uint64_t deviceIndependentMask = 0xFFFF0000ULL;
} // namespace KeyEventFlag

namespace KeyCode {
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t slash = 44;
// A key that has no code on the table (a media or vendor key): it can't be stored.
inline constexpr std::uint16_t unmapped = 0xFFFF;
} // namespace KeyCode

// The outcome of validating one key press as a global shortcut.
struct ShortcutAccepted {
    std::uint16_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;
    bool operator==(const ShortcutAccepted&) const = default;
};
struct ShortcutRejected {
    QString message;
    bool operator==(const ShortcutRejected&) const = default;
};
struct ShortcutCancelled {
    bool operator==(const ShortcutCancelled&) const = default;
};
using ShortcutValidation = std::variant<ShortcutAccepted, ShortcutRejected, ShortcutCancelled>;

ShortcutValidation validateShortcut(std::uint16_t keyCode, std::uint64_t modifierFlags);
std::uint32_t carbonModifierMask(std::uint64_t modifierFlags);
// The key-event flags equivalent to a modifier mask.
std::uint64_t modifierFlagsFromCarbon(std::uint32_t carbonModifiers);
bool isCommandOnlyShortcut(std::uint32_t keyCode, std::uint32_t carbonModifiers);
bool isFunctionKey(std::uint32_t keyCode);
// A key's name as Linux desktops write it: "A", "F5", "Space", "Left", "Keypad 1"; "Key 76" for
// a code without a name.
QString shortcutKeyName(std::uint32_t keyCode);
// The display text of a shortcut, the one every text and key cap shows: the modifiers in the
// order Ctrl, Alt, Shift, Super, then the key, joined with "+" ("Ctrl+Shift+K", "Alt+Space").
QString shortcutKeysText(std::uint32_t keyCode, std::uint32_t carbonModifiers);

// The picture and speech forms of a combination.
namespace ShortcutSpoken {

struct Cap {
    QString symbol;
    std::optional<QString> word;
    std::optional<QString> asset;
    double width = 0;
    bool operator==(const Cap&) const = default;
};

// One cap per modifier, then the key's cap, for a keyboard picture.
std::vector<Cap> caps(std::uint32_t keyCode, std::uint32_t carbonModifiers);
// The parts of the display text: the modifiers' names, then the key's name.
QStringList symbols(std::uint32_t keyCode, std::uint32_t carbonModifiers);
// The spoken form for assistive technology: "Control plus Shift plus K".
QString spoken(std::uint32_t keyCode, std::uint32_t carbonModifiers);

} // namespace ShortcutSpoken

} // namespace brenlux
