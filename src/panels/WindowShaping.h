#pragma once

#include "core/Subscription.h"

#include <QRegion>

#include <functional>
#include <optional>

class QWindow;

namespace brenlux {

// What the panels need of the windowing system to shape their windows: the part that takes
// pointer events (the rest lets them through to the windows below) and, where translucent
// windows are not blended, the part that is drawn at all. Regions are in the window's device
// independent coordinates. It also stacks such windows, which nothing else does for them.
class WindowShaping {
public:
    virtual ~WindowShaping() = default;

    // Whether window shapes take effect on this display.
    virtual bool isAvailable() const = 0;
    // Whether a compositing manager blends translucent windows, as last seen: answered without
    // asking the display, so a window may ask at every show.
    virtual bool compositorRunning() const = 0;
    // Calls `changed` with the new answer each time a compositing manager starts or stops (a
    // window that bounds its shape without one sets or clears it then), until the subscription
    // ends.
    virtual Subscription observeCompositor(std::function<void(bool running)> changed) = 0;
    // An empty region lets every event through.
    virtual bool setInputShape(QWindow* window, const QRegion& region) = 0;
    // Makes the whole window take pointer events again.
    virtual bool clearInputShape(QWindow* window) = 0;
    // None restores the rectangle.
    virtual bool setBoundingShape(QWindow* window, const std::optional<QRegion>& region) = 0;
    // Restacks `window` directly above `sibling`, both windows outside the window manager's
    // control; false when it cannot.
    virtual bool stackAbove(QWindow* window, QWindow* sibling) = 0;
};

} // namespace brenlux
