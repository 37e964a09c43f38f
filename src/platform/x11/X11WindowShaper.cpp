#include "platform/x11/X11WindowShaper.h"

#include "platform/x11/X11CompositorWatcher.h"
#include "platform/x11/X11Shape.h"

namespace brenlux {

X11WindowShaper::X11WindowShaper()
    : m_compositor(&X11CompositorWatcher::shared())
{
}

bool X11WindowShaper::isAvailable() const
{
    return x11::isAvailable();
}

bool X11WindowShaper::compositorRunning() const
{
    return m_compositor->running();
}

Subscription X11WindowShaper::observeCompositor(std::function<void(bool running)> changed)
{
    return Subscription(QObject::connect(m_compositor, &X11CompositorWatcher::runningChanged, m_compositor,
                                         [changed = std::move(changed)](bool running) { changed(running); }));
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
