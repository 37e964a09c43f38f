#pragma once

#include <QRegion>
#include <QWindow>

#include <optional>

namespace brenlux::x11 {

// True when the application runs on an X server (the xcb platform).
bool isAvailable();

// Sets the window's input shape: pointer events outside `region` (in the window's device
// independent coordinates) go to the windows below. An empty region lets every event through.
bool setInputShape(QWindow* window, const QRegion& region);
// Restores the default input shape (the whole window).
bool clearInputShape(QWindow* window);

// Sets the window's bounding shape (what is drawn at all); none restores the rectangle.
bool setBoundingShape(QWindow* window, const std::optional<QRegion>& region);

// Restacks `window` directly above `sibling` (both top-level windows outside the window
// manager's control, as override-redirect windows are). Answers false off X11.
bool stackAbove(QWindow* window, QWindow* sibling);

} // namespace brenlux::x11
