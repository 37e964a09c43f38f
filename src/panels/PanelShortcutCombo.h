#pragma once

#include "panels/PanelSide.h"

#include <QString>

#include <cstdint>
#include <map>

namespace brenlux {

// One global shortcut: the side it opens, the key, its modifier mask, its display text and
// its hot-key id (1 left panel, 2 right panel, 3 open search, 4 quick switch).
struct PanelShortcutCombo {
    PanelSide side = PanelSide::left;
    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;
    QString keys;
    std::uint32_t id = 0;

    bool operator==(const PanelShortcutCombo&) const = default;

    bool sameKeys(const PanelShortcutCombo& other) const
    {
        return keyCode == other.keyCode && carbonModifiers == other.carbonModifiers;
    }
};

namespace HotKeyId {
inline constexpr std::uint32_t leftPanel = 1;
inline constexpr std::uint32_t rightPanel = 2;
inline constexpr std::uint32_t openSearch = 3;
inline constexpr std::uint32_t quickSwitch = 4;

inline std::uint32_t forSide(PanelSide side)
{
    return side == PanelSide::left ? leftPanel : rightPanel;
}
} // namespace HotKeyId

using PanelShortcutTable = std::map<PanelSide, PanelShortcutCombo>;

} // namespace brenlux
