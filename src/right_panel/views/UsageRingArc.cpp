#include "right_panel/views/UsageRingArc.h"

#include "right_panel/views/RightPanelCards.h"

namespace brenlux {

UsageRingArc::UsageRingArc(QQuickItem* parent)
    : QQuickItem(parent)
{
}

UsageRingArc::~UsageRingArc() = default;

void UsageRingArc::setRing(const QVariantMap& ring)
{
    if (ring == m_ring) {
        return;
    }
    m_ring = ring;
    m_fraction = ring.value(QStringLiteral("fraction")).toDouble();
    emit ringChanged();
    targetsChanged();
}

QString UsageRingArc::ringID() const
{
    return m_ring.value(QStringLiteral("id")).toString();
}

QString UsageRingArc::accent() const
{
    return m_ring.value(QStringLiteral("accent"), QStringLiteral("color/accent/orange")).toString();
}

QString UsageRingArc::logo() const
{
    return m_ring.value(QStringLiteral("logo")).toString();
}

double UsageRingArc::logoWidth() const
{
    return m_ring.value(QStringLiteral("logoWidth")).toDouble();
}

double UsageRingArc::logoHeight() const
{
    return m_ring.value(QStringLiteral("logoHeight")).toDouble();
}

QString UsageRingArc::label() const
{
    return m_ring.value(QStringLiteral("label")).toString();
}

void UsageRingArc::setFill(double fill)
{
    if (fill == m_fill) {
        return;
    }
    m_fill = fill;
    emit fillChanged();
    targetsChanged();
}

void UsageRingArc::componentComplete()
{
    QQuickItem::componentComplete();
    emit drawn(ringID(), m_drawnEnd);
}

void UsageRingArc::targetsChanged()
{
    if (isComponentComplete() && window() != nullptr) {
        polish();
    } else {
        updatePolish();
    }
}

void UsageRingArc::updatePolish()
{
    if (m_shownFraction.target != m_fraction) {
        move(m_shownFraction, m_fraction, m_fractionAnimation, m_springEasing);
    }
    if (m_shownFill.target != m_fill) {
        move(m_shownFill, m_fill, m_fillAnimation, QEasingCurve(QEasingCurve::OutCubic));
    }
}

void UsageRingArc::move(Motion& motion, double target, int duration, const QEasingCurve& easing)
{
    motion.target = target;
    if (motion.animation) {
        motion.animation->stop();
    }
    // Values given while the view is being made, or without an animation, are taken at once.
    if (duration <= 0 || !isComponentComplete()) {
        motion.value = target;
        updateDrawnEnd();
        return;
    }
    if (!motion.animation) {
        motion.animation = std::make_unique<QVariantAnimation>();
        connect(motion.animation.get(), &QVariantAnimation::valueChanged, this, [this, &motion](const QVariant& value) {
            motion.value = value.toDouble();
            updateDrawnEnd();
        });
    }
    motion.animation->setStartValue(motion.value);
    motion.animation->setEndValue(target);
    motion.animation->setDuration(duration);
    motion.animation->setEasingCurve(easing);
    motion.animation->start();
}

void UsageRingArc::updateDrawnEnd()
{
    const double end = RightPanelCards::drawnEnd(m_shownFraction.value, m_shownFill.value);
    if (end == m_drawnEnd) {
        return;
    }
    m_drawnEnd = end;
    emit drawnEndChanged();
    if (isComponentComplete()) {
        emit drawn(ringID(), m_drawnEnd);
    }
}

} // namespace brenlux
