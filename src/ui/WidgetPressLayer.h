#pragma once

#include <QQuickItem>

namespace brenlux {

// An invisible item laid over a card that takes the presses on the card's plain surface. A press
// on a first-click control beneath it (an item the kit marks as a widget control, or inside one)
// is ignored here, so Qt Quick hands it on to that control.
class WidgetPressLayer : public QQuickItem {
    Q_OBJECT

public:
    explicit WidgetPressLayer(QQuickItem* parent = nullptr);

    // Whether a press at a point of the window would land on a widget control beneath the layer.
    bool controlBeneath(QPointF scenePoint) const;
    // The deepest visible, enabled item under a window point below `root`, skipping `skip` and
    // what lies inside it; null when there is none.
    static QQuickItem* itemAt(QQuickItem* root, QPointF scenePoint, const QQuickItem* skip);

protected:
    // Answers whether the layer takes this press; false leaves it to the control beneath.
    bool acceptsPress(QMouseEvent* event);
};

} // namespace brenlux
