#include "platform/x11/X11KeyWindowSystem.h"

#include "platform/x11/X11Focus.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace brenlux {

X11KeyWindowSystem::X11KeyWindowSystem(QObject* parent)
    : KeyWindowSystem(parent)
    , m_focus(QGuiApplication::focusWindow())
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        QWindow* previous = m_focus;
        m_focus = now;
        emit keyWindowChanged(previous, now);
    });
}

X11KeyWindowSystem& X11KeyWindowSystem::shared()
{
    static X11KeyWindowSystem* system = new X11KeyWindowSystem(qGuiApp);
    return *system;
}

QWindow* X11KeyWindowSystem::keyWindow() const
{
    return QGuiApplication::focusWindow();
}

bool X11KeyWindowSystem::isVisible(const QWindow* window) const
{
    return window != nullptr && window->isVisible();
}

bool X11KeyWindowSystem::canBecomeKey(const QWindow* window) const
{
    if (window == nullptr || window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        return false;
    }
    return panelAcceptsKeyboard(window);
}

bool X11KeyWindowSystem::isOwnWindow(std::uint32_t id)
{
    const auto windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow* window) {
        return window->handle() != nullptr && static_cast<std::uint32_t>(window->winId()) == id;
    });
}

void X11KeyWindowSystem::makeKey(QWindow* window)
{
    if (window == nullptr) {
        return;
    }
    // A window manager may forget its active window once an unmanaged panel has the focus;
    // remember the other application's window to hand the keyboard back to.
    const std::uint32_t active = x11::activeWindow();
    if (active != 0 && !isOwnWindow(active)) {
        m_otherAppWindow = active;
    }
    window->requestActivate();
}

void X11KeyWindowSystem::clearFirstResponder(QWindow* window)
{
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
        // The root has the focus already: the item that has it (a text field) lets it go.
        if (QQuickItem* focused = quick->activeFocusItem(); focused != nullptr && focused != quick->contentItem()) {
            focused->setFocus(false);
        }
        quick->contentItem()->forceActiveFocus();
    }
}

bool X11KeyWindowSystem::appIsFrontmost() const
{
    const std::uint32_t active = x11::activeWindow();
    return active != 0 && isOwnWindow(active);
}

void X11KeyWindowSystem::deactivateApp()
{
    std::uint32_t target = x11::activeWindow();
    if (target == 0 || isOwnWindow(target)) {
        target = m_otherAppWindow;
    }
    if (target != 0 && !isOwnWindow(target) && x11::isViewable(target)) {
        x11::activateWindow(target);
        return;
    }
    // No other application's window to return to: none of ours keeps the input focus either.
    // A panel that slides out would otherwise hold it until it is unmapped, and the window
    // manager's next focus change (a click on the tray) would reach the application as a loss
    // of focus, which closes the menu that click opens.
    if (isOwnWindow(x11::inputFocus())) {
        x11::releaseFocus();
    }
}

void X11KeyWindowSystem::letGo(QWindow* window)
{
    if (window == nullptr || window->handle() == nullptr
        || x11::inputFocus() != static_cast<std::uint32_t>(window->winId())) {
        return;
    }
    // Another of this application's windows has the keyboard (the tray menu a click opened):
    // it gets the input focus too. Otherwise the focus leaving this window, now or when it is
    // unmapped, reaches the application as a loss of focus, which closes that menu.
    QWindow* key = QGuiApplication::focusWindow();
    if (key != nullptr && key != window && key->isVisible() && key->handle() != nullptr) {
        x11::focusWindow(static_cast<std::uint32_t>(key->winId()));
        return;
    }
    x11::releaseFocus();
}

bool X11KeyWindowSystem::isPanelWindow(const QWindow* window) const
{
    return isPanelOrMarkedWindow(window);
}

} // namespace brenlux
