#pragma once

#include "panels/PanelShortcutCombo.h"

#include <cstdint>
#include <optional>

namespace brenlux {

// The global hot-key controller as the preferences and the shortcut recorder drive it.
class PanelShortcutControlling {
public:
    virtual ~PanelShortcutControlling() = default;
    // Replaces the side shortcuts and registers them.
    virtual void setCombos(const PanelShortcutTable& combos) = 0;
    // Sets or clears an extra shortcut (3 open search, 4 quick switch).
    virtual void setExtraCombo(const std::optional<PanelShortcutCombo>& combo, std::uint32_t id) = 0;
    // Unregisters everything while a shortcut is being recorded.
    virtual void suspend() = 0;
    virtual bool isSuspended() const = 0;
    // Ends a suspension: registers everything again and reports the change.
    virtual void resume() = 0;
};

} // namespace brenlux
