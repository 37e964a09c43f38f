#pragma once

#include "panels/WindowShaping.h"

namespace brenlux {

// Window shapes on X11: the SHAPE extension's input and bounding shapes of the application's
// own windows, and the compositing manager's selection of the default screen.
class X11WindowShaper final : public WindowShaping {
public:
    bool isAvailable() const override;
    bool compositorRunning() const override;
    bool setInputShape(QWindow* window, const QRegion& region) override;
    bool clearInputShape(QWindow* window) override;
    bool setBoundingShape(QWindow* window, const std::optional<QRegion>& region) override;
    bool stackAbove(QWindow* window, QWindow* sibling) override;
};

} // namespace brenlux
