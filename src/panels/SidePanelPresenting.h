#pragma once

#include <functional>

namespace brenlux {

// What the panel coordinator needs of a panel window's controller. The completions of the
// animated operations report back to the coordinator; they are run on the main thread, at
// most once, and never after a newer operation replaced them.
class SidePanelPresenting {
public:
    virtual ~SidePanelPresenting() = default;

    // Animated open; `completion` runs once the panel has reached its full size.
    virtual void open(std::function<void()> completion) = 0;
    // Animated close; `completion` runs once nothing of the panel is left on screen (at once,
    // inside this call, when the window is not visible).
    virtual void close(std::function<void()> completion) = 0;
    virtual void showImmediately() = 0;
    virtual void hideImmediately() = 0;
    // An immediate hide because the panel's display went away.
    virtual void suspend() = 0;
};

} // namespace brenlux
