#pragma once

#include <cstdint>
#include <functional>

namespace brenlux {

// Takes the whole keyboard while a quick switch runs, so that its presses still reach the quick
// switch's hot key and the release of its modifier is seen at once, whichever window has focus.
class QuickSwitchKeyboardGrabbing {
public:
    virtual ~QuickSwitchKeyboardGrabbing() = default;

    // False when the display refuses the grab (another client holds the keyboard).
    virtual bool grabKeyboard() = 0;
    virtual void releaseKeyboard() = 0;
    virtual bool isKeyboardGrabbed() const = 0;

    // Called after each key release during the grab with the modifiers still held, in the
    // stored modifier mask.
    std::function<void(std::uint32_t carbonModifiers)> onReleaseDuringGrab;
};

} // namespace brenlux
