#include "panels/CompanionCard.h"

#include "panels/CompanionInputShape.h"

namespace brenlux {

CompanionCard::CompanionCard(QQuickItem* parent)
    : QQuickItem(parent)
{
}

CompanionCard::~CompanionCard()
{
    if (CompanionInputShape* shape = CompanionInputShape::existing(m_window)) {
        shape->remove(this);
    }
}

void CompanionCard::setRadius(double radius)
{
    if (radius == m_radius) {
        return;
    }
    m_radius = radius;
    emit radiusChanged();
    if (CompanionInputShape* shape = CompanionInputShape::existing(m_window)) {
        shape->scheduleUpdate();
    }
}

void CompanionCard::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange) {
        joinWindow(data.window);
    }
    QQuickItem::itemChange(change, data);
}

void CompanionCard::joinWindow(QQuickWindow* window)
{
    if (window == m_window) {
        return;
    }
    if (CompanionInputShape* shape = CompanionInputShape::existing(m_window)) {
        shape->remove(this);
    }
    m_window = window;
    if (CompanionInputShape* shape = CompanionInputShape::existing(window)) {
        shape->add(this);
    }
}

} // namespace brenlux
