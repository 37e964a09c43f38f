#include "panels/CompanionInputShape.h"

#include "panels/CompanionCard.h"
#include "panels/WindowShaping.h"

#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>

namespace brenlux {

namespace {

QPainterPath cardPath(const CompanionInputShape::Card& card)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(card.rect, card.radius, card.radius);
    return path;
}

} // namespace

CompanionInputShape::CompanionInputShape(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &QQuickWindow::afterAnimating, this, [this] { update(); });
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) {
            shapeBoundsIfNeeded();
            update();
        }
    });
    shapeBoundsIfNeeded();
}

CompanionInputShape* CompanionInputShape::existing(const QQuickWindow* window)
{
    return window != nullptr ? window->findChild<CompanionInputShape*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CompanionInputShape* CompanionInputShape::of(QQuickWindow* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    if (CompanionInputShape* shape = existing(window)) {
        return shape;
    }
    return new CompanionInputShape(window);
}

void CompanionInputShape::setWindowShaping(std::shared_ptr<WindowShaping> shaping)
{
    m_compositorSubscription.reset();
    m_shaping = std::move(shaping);
    m_bounded = false;
    m_applied = false;
    if (m_shaping) {
        m_compositorSubscription = m_shaping->observeCompositor([this](bool) {
            shapeBoundsIfNeeded();
            if (!m_applied) {
                apply();
            }
        });
    }
    shapeBoundsIfNeeded();
    scheduleUpdate();
}

void CompanionInputShape::add(CompanionCard* card)
{
    if (std::find(m_cards.begin(), m_cards.end(), card) == m_cards.end()) {
        m_cards.emplace_back(card);
    }
    scheduleUpdate();
}

void CompanionInputShape::remove(CompanionCard* card)
{
    std::erase_if(m_cards, [card](const QPointer<CompanionCard>& c) { return c == card || c.isNull(); });
    scheduleUpdate();
}

void CompanionInputShape::scheduleUpdate()
{
    if (m_updateQueued) {
        return;
    }
    m_updateQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateQueued = false;
            update();
        },
        Qt::QueuedConnection);
}

bool CompanionInputShape::update()
{
    std::vector<Card> shapes;
    for (const QPointer<CompanionCard>& card : m_cards) {
        if (card.isNull() || card->window() != m_window || !card->isVisible() || !card->isEnabled()) {
            continue;
        }
        const QRectF rect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        if (!rect.isEmpty()) {
            shapes.push_back({rect, card->radius()});
        }
    }
    const bool changed = shapes != m_shapes;
    if (changed) {
        m_shapes = std::move(shapes);
        QRegion region;
        for (const Card& card : m_shapes) {
            region += QRegion(cardPath(card).toFillPolygon().toPolygon(), Qt::WindingFill);
        }
        m_region = region;
    }
    if (changed || !m_applied) {
        apply();
    }
    if (changed) {
        emit this->changed();
    }
    return changed;
}

bool CompanionInputShape::contains(const QPointF& point) const
{
    return std::any_of(m_shapes.begin(), m_shapes.end(), [&](const Card& card) { return cardPath(card).contains(point); });
}

void CompanionInputShape::shapeBoundsIfNeeded()
{
    const bool bounded = m_shaping && m_shaping->isAvailable() && !m_shaping->compositorRunning();
    if (bounded != m_bounded) {
        m_bounded = bounded;
        m_applied = false;
        if (!bounded && m_window && m_shaping) {
            m_shaping->setBoundingShape(m_window, std::nullopt);
        }
    }
}

void CompanionInputShape::apply()
{
    if (!m_window || !m_shaping || !m_shaping->isAvailable()) {
        return;
    }
    m_applied = m_shaping->setInputShape(m_window, m_region);
    if (m_bounded) {
        m_shaping->setBoundingShape(m_window, m_region);
    }
}

} // namespace brenlux
