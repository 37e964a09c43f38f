#pragma once

#include "panels/WindowShaping.h"

namespace brenlux {

class X11CompositorWatcher;

// Window shapes on X11: the SHAPE extension's input and bounding shapes of the application's
// own windows, and the compositing manager of the default screen as the application's
// X11CompositorWatcher follows it.
class X11WindowShaper final : public WindowShaping {
public:
    X11WindowShaper();

    bool isAvailable() const override;
    bool compositorRunning() const override;
    Subscription observeCompositor(std::function<void(bool running)> changed) override;
    bool setInputShape(QWindow* window, const QRegion& region) override;
    bool clearInputShape(QWindow* window) override;
    bool setBoundingShape(QWindow* window, const std::optional<QRegion>& region) override;
    bool stackAbove(QWindow* window, QWindow* sibling) override;

private:
    X11CompositorWatcher* m_compositor; // the application's
};

} // namespace brenlux
