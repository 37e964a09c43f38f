#pragma once

#include <QString>

#include <array>
#include <optional>

namespace brenlux {

// The two side panels; the key of every per-side table.
enum class PanelSide {
    left,
    right,
};

inline constexpr std::array<PanelSide, 2> kPanelSides {PanelSide::left, PanelSide::right};

inline QString toText(PanelSide side)
{
    return side == PanelSide::left ? QStringLiteral("left") : QStringLiteral("right");
}

inline std::optional<PanelSide> panelSideFromText(const QString& text)
{
    if (text == QStringLiteral("left")) {
        return PanelSide::left;
    }
    if (text == QStringLiteral("right")) {
        return PanelSide::right;
    }
    return std::nullopt;
}

inline PanelSide opposite(PanelSide side)
{
    return side == PanelSide::left ? PanelSide::right : PanelSide::left;
}

} // namespace brenlux
