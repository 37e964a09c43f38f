#include "ui/WindowEventMonitor.h"

#include "ui/OutsideClick.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

namespace brenlux {

WindowEventMonitor::WindowEventMonitor(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

WindowEventMonitor::~WindowEventMonitor()
{
    if (m_monitoring && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void WindowEventMonitor::setWatchesOutsideClicks(bool on)
{
    if (on != m_watchesOutsideClicks) {
        m_watchesOutsideClicks = on;
        emit watchesOutsideClicksChanged();
    }
}

void WindowEventMonitor::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    switch (change) {
    case ItemSceneChange:
        follow(value.window);
        break;
    case ItemVisibleHasChanged:
    case ItemEnabledHasChanged:
        follow(window());
        break;
    default:
        break;
    }
}

// Events reach the application's filters before their target, so the monitor sees an Escape
// before the window's controls and its shortcuts do.
void WindowEventMonitor::follow(const QQuickWindow* window)
{
    const bool monitoring = window != nullptr && isVisible() && isEnabled();
    if (monitoring == m_monitoring) {
        return;
    }
    m_monitoring = monitoring;
    if (monitoring) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    emit monitoringChanged();
}

bool WindowEventMonitor::isInWindow(const QObject* target) const
{
    if (window() == nullptr) {
        return false;
    }
    if (target == window()) {
        return true;
    }
    const auto* item = qobject_cast<const QQuickItem*>(target);
    return item != nullptr && item->window() == window();
}

bool WindowEventMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isInWindow(watched)) {
            // Overriding keeps every shortcut off the key; the press itself stops here.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                emit escapePressed();
            }
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_watchesOutsideClicks && watched == window()
            && PanelOutsideClickDismissal::isOutsideClickOf(*this, window(),
                                                            static_cast<QMouseEvent*>(event)->scenePosition())) {
            emit outsideClick();
        }
        break;
    default:
        break;
    }
    return QQuickItem::eventFilter(watched, event);
}

} // namespace brenlux
