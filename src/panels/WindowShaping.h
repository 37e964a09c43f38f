#pragma once

#include <QRegion>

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
    // Whether a compositing manager blends translucent windows.
    virtual bool compositorRunning() const = 0;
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
