#include "ui/WidgetPressLayer.h"

#include "ui/WidgetControl.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace brenlux {

WidgetPressLayer::WidgetPressLayer(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

QQuickItem* WidgetPressLayer::itemAt(QQuickItem* root, QPointF scenePoint, const QQuickItem* skip)
{
    if (!root || root == skip || !root->isVisible() || !root->isEnabled() || root->opacity() <= 0) {
        return nullptr;
    }
    const QPointF local = root->mapFromScene(scenePoint);
    if (root->clip() && !root->contains(local)) {
        return nullptr;
    }
    // Children from the top of the stacking order down.
    auto children = root->childItems();
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (QQuickItem* found = itemAt(*it, scenePoint, skip)) {
            return found;
        }
    }
    return root->contains(local) ? root : nullptr;
}

bool WidgetPressLayer::controlBeneath(QPointF scenePoint) const
{
    if (!window()) {
        return false;
    }
    return isWidgetControl(itemAt(window()->contentItem(), scenePoint, this));
}

bool WidgetPressLayer::acceptsPress(QMouseEvent* event)
{
    if (controlBeneath(event->scenePosition())) {
        event->ignore();
        return false;
    }
    event->accept();
    return true;
}

} // namespace brenlux
