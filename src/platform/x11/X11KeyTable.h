#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace brenlux::x11 {

// Shortcuts keep their keys as the classic virtual key codes (the stored format). On X11 each
// of those names a physical key position, which XKB knows by a four-letter key name (AC01 for
// the A position, SPCE for the space bar, FK05 for F5, ...). These tables map between the two.

// The XKB key name of a virtual key code, or none for codes without a key on PC keyboards.
std::optional<QByteArray> xkbKeyName(std::uint32_t virtualKeyCode);
// The virtual key code of an XKB key name (canonical names; aliases are resolved by the keymap).
std::optional<std::uint16_t> virtualKeyCode(const QByteArray& xkbKeyName);
// Every virtual key code that has an XKB key name, ascending.
const std::vector<std::uint16_t>& mappedVirtualKeyCodes();

} // namespace brenlux::x11
