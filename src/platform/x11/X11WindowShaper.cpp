#include "platform/x11/X11WindowShaper.h"

#include "platform/x11/X11Shape.h"

namespace brenlux {

bool X11WindowShaper::isAvailable() const
{
    return x11::isAvailable();
}

bool X11WindowShaper::compositorRunning() const
{
    return x11::compositorRunning();
}

bool X11WindowShaper::setInputShape(QWindow* window, const QRegion& region)
{
    return x11::setInputShape(window, region);
}

bool X11WindowShaper::clearInputShape(QWindow* window)
{
    return x11::clearInputShape(window);
}

bool X11WindowShaper::setBoundingShape(QWindow* window, const std::optional<QRegion>& region)
{
    return x11::setBoundingShape(window, region);
}

bool X11WindowShaper::stackAbove(QWindow* window, QWindow* sibling)
{
    return x11::stackAbove(window, sibling);
}

} // namespace brenlux
