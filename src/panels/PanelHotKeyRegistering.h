#pragma once

#include <cstdint>
#include <functional>

namespace brenlux {

// Registers global hot keys with the display server. Key codes and modifier masks are in the
// stored format (ShortcutValidation.h); a press of a registered key calls onPress with its id.
class PanelHotKeyRegistering {
public:
    // Status codes besides 0 (registered).
    struct Code {
        // X11 BadAccess: another client (often the window manager) holds the combination.
        static constexpr std::int32_t takenElsewhere = 10;
        // The application already holds the combination under another id.
        static constexpr std::int32_t takenByApp = -9878;
        // The key is not on the current keyboard layout, or a modifier has no key.
        static constexpr std::int32_t notOnKeyboard = -9877;
        // No display connection.
        static constexpr std::int32_t noDisplay = -9876;
    };

    virtual ~PanelHotKeyRegistering() = default;

    std::function<void(std::uint32_t id)> onPress;
    // A registered hot key stopped working by itself (after a keymap change it could not be
    // grabbed again): the id is no longer registered, `code` says why.
    std::function<void(std::uint32_t id, std::int32_t code)> onLost;

    // 0 on success (also when the id is registered already), a status code otherwise.
    virtual std::int32_t registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers, std::uint32_t id) = 0;
    virtual void unregisterHotKey(std::uint32_t id) = 0;
};

} // namespace brenlux
