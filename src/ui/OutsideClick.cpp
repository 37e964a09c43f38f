#include "ui/OutsideClick.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace brenlux {

namespace {

QList<QPointer<PanelClickExclusion>>& registry()
{
    static QList<QPointer<PanelClickExclusion>> markers;
    return markers;
}

bool itemContains(const QQuickItem* item, QPointF scenePoint)
{
    return QRectF(0, 0, item->width(), item->height()).contains(item->mapFromScene(scenePoint));
}

} // namespace

PanelClickExclusion::PanelClickExclusion(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    registry().append(this);
}

PanelClickExclusion::~PanelClickExclusion()
{
    registry().removeAll(this);
}

QList<PanelClickExclusion*> PanelClickExclusion::registered()
{
    QList<PanelClickExclusion*> alive;
    for (const auto& marker : registry()) {
        if (marker) {
            alive.append(marker);
        }
    }
    return alive;
}

PanelOutsideClickDismissal::PanelOutsideClickDismissal(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

PanelOutsideClickDismissal::~PanelOutsideClickDismissal()
{
    monitor(nullptr);
}

void PanelOutsideClickDismissal::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        monitor(value.window);
    }
}

void PanelOutsideClickDismissal::monitor(QQuickWindow* window)
{
    if (m_monitored == window) {
        return;
    }
    if (m_monitored) {
        m_monitored->removeEventFilter(this);
    }
    m_monitored = window;
    if (window) {
        window->installEventFilter(this);
    }
    emit monitoringChanged();
}

bool PanelOutsideClickDismissal::isOutsideClick(const QQuickWindow* window, QPointF scenePoint) const
{
    return isOutsideClickOf(*this, window, scenePoint);
}

bool PanelOutsideClickDismissal::isOutsideClickOf(const QQuickItem& area, const QQuickWindow* window,
                                                  QPointF scenePoint)
{
    if (!area.window() || window != area.window()) {
        return false;
    }
    if (itemContains(&area, scenePoint)) {
        return false;
    }
    for (const PanelClickExclusion* marker : PanelClickExclusion::registered()) {
        if (marker->window() == window && itemContains(marker, scenePoint)) {
            return false;
        }
    }
    return true;
}

bool PanelOutsideClickDismissal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_monitored && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (isOutsideClick(m_monitored, press->scenePosition())) {
            emit outsideClick();
        }
    }
    // The press always goes on to its target.
    return QQuickItem::eventFilter(watched, event);
}

} // namespace brenlux
