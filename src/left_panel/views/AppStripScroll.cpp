#include "left_panel/views/AppStripScroll.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace brenlux {

AppStripScroll::AppStripScroll(QObject* parent)
    : QObject(parent)
    , m_scheduleClear([](std::function<void()> work) { QTimer::singleShot(0, std::move(work)); })
{
}

double AppStripScroll::contentWidth(int count)
{
    return count >= 1 ? count * kIconSize + (count - 1) * (kPitch - kIconSize) : 0;
}

double AppStripScroll::clampedOffset(int count, double x, double width)
{
    const double maximum = std::max(0.0, contentWidth(count) - std::max(0.0, width));
    return std::min(maximum, std::max(0.0, x));
}

QPointF AppStripScroll::stripIconCentre(int index, int count, double width, double height, double offset)
{
    const double content = contentWidth(count);
    double lead = 0;
    if (width >= content) {
        lead = (width - content) / 2;
    } else if (offset > 0) {
        lead = -std::min(offset, std::max(0.0, content - std::max(0.0, width)));
    }
    return {std::max(0, index) * kPitch + lead + kIconSize / 2, height - kIconSize / 2};
}

std::pair<int, int> AppStripScroll::iconRangeNear(int count, double width, double margin, double offset)
{
    if (count <= 0) {
        return {0, -1};
    }
    const double firstCentre = stripIconCentre(0, count, width, kIconSize, offset).x();
    const int first = int(std::ceil((-margin - firstCentre) / kPitch));
    const int last = int(std::floor((width + margin - firstCentre) / kPitch));
    return {std::max(0, first), std::min(count - 1, last)};
}

QList<int> AppStripScroll::iconsNear(int count, double width, double margin) const
{
    const auto [first, last] = iconRangeNear(count, width, margin, m_offset);
    return {first, last};
}

void AppStripScroll::setOffset(double x)
{
    const double clamped = clampedOffset(m_count, x, m_width);
    if (clamped != m_offset) {
        m_offset = clamped;
        emit offsetChanged();
    }
}

void AppStripScroll::publishPermits()
{
    const bool permits = !m_dragStart && !m_suppressesActivation;
    if (permits != m_permitsActivation) {
        m_permitsActivation = permits;
        emit permitsActivationChanged();
    }
}

void AppStripScroll::update(qint64 session, int count, double width)
{
    m_metrics.insert(session, {count, width});
    if (accepts(session)) {
        m_count = count;
        m_width = width;
        setOffset(m_offset);
    }
}

void AppStripScroll::dragChanged(qint64 session, double translation)
{
    if (!accepts(session)) {
        return;
    }
    if (!m_dragStart) {
        if (std::abs(translation) < kDragThreshold) {
            return;
        }
        m_dragStart = m_offset;
        m_suppressesActivation = true;
        ++m_clearGeneration;
        publishPermits();
    }
    setOffset(*m_dragStart - translation);
}

void AppStripScroll::dragEnded(qint64 session)
{
    if (!accepts(session) || !m_dragStart) {
        return;
    }
    m_dragStart.reset();
    publishPermits();
    const int generation = m_clearGeneration;
    const qint64 authority = m_authority;
    QPointer<AppStripScroll> self(this);
    m_scheduleClear([self, generation, authority] {
        if (!self || self->m_clearGeneration != generation || self->m_authority != authority || self->m_dragStart) {
            return;
        }
        self->m_suppressesActivation = false;
        self->publishPermits();
    });
}

void AppStripScroll::activate(qint64 session)
{
    m_dragStart.reset();
    m_suppressesActivation = false;
    ++m_clearGeneration;
    publishPermits();
    const bool changed = m_authority != session;
    m_authority = session;
    const auto metrics = m_metrics.value(session, {0, 0.0});
    m_metrics.clear();
    if (metrics.first != 0 || metrics.second != 0) {
        m_metrics.insert(session, metrics);
    }
    m_count = metrics.first;
    m_width = metrics.second;
    if (m_offset != 0) {
        m_offset = 0;
        emit offsetChanged();
    }
    if (changed) {
        emit authorityChanged();
    }
}

void AppStripScroll::clipMoved(qint64 session, double x)
{
    if (accepts(session)) {
        setOffset(x);
    }
}

} // namespace brenlux
