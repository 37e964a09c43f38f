#include "left_panel/views/PinnableRowDragGate.h"

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

std::optional<double> later(const std::optional<double>& a, double b)
{
    return a ? std::max(*a, b) : b;
}

} // namespace

PinnableRowDrag::PinnableRowDrag(QString itemID, const Clock& clock, Scheduler& scheduler, Hooks hooks)
    : m_itemID(std::move(itemID))
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_hooks(std::move(hooks))
{
}

double PinnableRowDrag::along(QPointF translation) const
{
    return m_direction == Direction::right ? translation.x() : -translation.x();
}

double PinnableRowDrag::slideFor(Direction direction, QPointF translation, bool reduceMotion)
{
    const double d = direction == Direction::right ? translation.x() : -translation.x();
    if (reduceMotion) {
        return d > 0 ? 1 : 0;
    }
    return std::clamp(d / kSlideDistance, 0.0, 1.0);
}

double PinnableRowDrag::readinessFor(Direction direction, QPointF translation, bool reduceMotion)
{
    // With reduce motion the readiness jumps from 0 to 1 at the threshold, as for a cancelled drag.
    return LeftPanelPinDrag::progress(direction, reduceMotion, translation.x(), translation.y());
}

void PinnableRowDrag::gestureStateChanged(const std::optional<double>& start)
{
    const std::optional<double> previous = std::exchange(m_gestureStart, start);
    if (previous == start || (start && m_gate.latestStart && *start < *m_gate.latestStart)) {
        return;
    }
    if (previous && previous != m_gate.gesture) {
        return;
    }
    const std::optional<double> ended = m_gate.gesture != start ? m_gate.gesture : std::nullopt;
    m_gate.gesture = start;
    if (start) {
        m_gate.latestStart = start;
    }
    if (!ended || !m_gate.drag || m_gate.drag->isTerminated || m_gate.drag->began != *ended) {
        return;
    }
    m_gate.endedStart = later(m_gate.endedStart, *ended);
    m_hoverDrag.end(*ended);
    setEscapeMonitor(false);
    if (m_gate.drag->isCancelled) {
        m_gate.drag.reset();
        markDragEnd();
        settle(false);
        return;
    }
    // The end event may still come in this turn; if it does not, the drag ends without a commit.
    m_gate.drag->isTerminated = true;
    const double startOfEnded = *ended;
    m_checks.push_back(m_scheduler.schedule(std::chrono::milliseconds(0), [this, startOfEnded] {
        if (!m_gate.drag || !m_gate.drag->isTerminated || m_gate.drag->began != startOfEnded) {
            return;
        }
        m_gate.drag.reset();
        m_gate.endedStart = later(m_gate.endedStart, startOfEnded);
        markDragEnd();
        settle(false);
    }));
}

void PinnableRowDrag::changed(double time, QPointF translation)
{
    if (!m_gestureStart) {
        return;
    }
    const double start = *m_gestureStart;
    if (time < start || (m_gate.latestStart && *m_gate.latestStart > start)
        || (m_gate.endedStart && !(*m_gate.endedStart < start))) {
        return;
    }
    bool isNew = false;
    if (m_gate.drag && m_gate.drag->began == start) {
        if (m_gate.drag->isTerminated) {
            return;
        }
    } else {
        if (m_gate.drag && !m_gate.drag->isTerminated) {
            m_hoverDrag.end(m_gate.drag->began);
        }
        m_gate.drag = PinnableRowDragGate::Drag {translation, false, m_hooks.makeSession(), start, false};
        isNew = true;
    }
    m_gate.latestStart = start;
    m_gate.gesture = start;
    if (m_gate.drag->isCancelled) {
        return;
    }
    if (m_gate.drag->session.itemID != m_itemID || m_gate.drag->session != m_hooks.makeSession()) {
        cancel();
        return;
    }
    m_hoverDrag.begin(m_itemID, start);
    m_gate.drag->translation = translation;
    if (isNew) {
        m_direction = m_gate.drag->session.marker == LeftPanelPinMarker::pinned ? Direction::left : Direction::right;
        setEscapeMonitor(false);
        setEscapeMonitor(true);
    }
    const bool reduceMotion = m_hooks.reduceMotion();
    m_slide = m_direction == Direction::right ? slideFor(m_direction, translation, reduceMotion) : 0;
    m_readiness = readinessFor(m_direction, translation, reduceMotion);
}

void PinnableRowDrag::ended(double time, QPointF location, QPointF translation)
{
    std::optional<PinnableRowDragGate::Drag> drag;
    if (m_gate.drag) {
        if (m_gate.drag->began > time) {
            return;
        }
        drag = std::exchange(m_gate.drag, std::nullopt);
        m_gate.endedStart = later(m_gate.endedStart, drag->began);
        m_hoverDrag.end(drag->began);
    }
    markDragEnd();
    setEscapeMonitor(false);
    if (!drag) {
        settle(false);
        return;
    }
    const QRectF& bounds = m_panelBounds;
    const bool inside = location.x() >= bounds.left() && location.x() <= bounds.right()
        && location.y() >= bounds.top() && location.y() <= bounds.bottom();
    const double d = along(translation);
    const bool commits = !drag->isCancelled && inside && d >= kCommitDistance && d > std::abs(translation.y());
    settle(commits && m_hooks.finish(drag->session));
    // The click guard runs from when the release's work is done: a slow commit does not use up
    // the time in which a click right after the release is refused.
    markDragEnd();
}

void PinnableRowDrag::sessionChanged()
{
    if (m_gate.drag && !m_gate.drag->isCancelled && m_gate.drag->session != m_hooks.makeSession()) {
        cancel();
    }
}

void PinnableRowDrag::rowRemoved()
{
    if (m_gate.drag) {
        m_gate.drag->isCancelled = true;
    }
    m_hoverDrag.detach();
    setEscapeMonitor(false);
}

bool PinnableRowDrag::escapePressed()
{
    if (!m_gate.drag) {
        return false;
    }
    cancel();
    return true;
}

void PinnableRowDrag::markDragEnd()
{
    m_lastDragEnd = m_clock.uptimeNanoseconds();
    m_hooks.dragEnded(m_lastDragEnd);
}

bool PinnableRowDrag::allowsClick() const
{
    return !m_gate.drag && m_clock.uptimeNanoseconds() - m_lastDragEnd > kClickGuardNs;
}

void PinnableRowDrag::cancel()
{
    if (!m_gate.drag) {
        return;
    }
    const bool wasLive = !m_gate.drag->isCancelled;
    m_gate.drag->isCancelled = true;
    if (wasLive) {
        settle(false);
    }
}

void PinnableRowDrag::settle(bool committed)
{
    if (committed && m_direction == Direction::left) {
        m_readiness = 0;
    }
    const bool reduceMotion = m_hooks.reduceMotion();
    m_slide = 0;
    if (reduceMotion || !committed) {
        m_readiness = 0;
    }
    m_hooks.settled(!reduceMotion);
}

void PinnableRowDrag::setEscapeMonitor(bool installed)
{
    if (m_escapeInstalled == installed) {
        return;
    }
    m_escapeInstalled = installed;
    m_hooks.escapeMonitor(installed);
}

double PinDragFill::indicatorHeight(double fill, double height)
{
    return fill > 0 ? (0.75 * std::min(fill, 1.0) + 0.125) * height : 0;
}

double PinDragFill::drainingHeight(double drain, double height)
{
    if (drain <= 0) {
        return height;
    }
    const double left = 1 - drain;
    return left > 0 ? (0.75 * left + 0.125) * height : 0;
}

double PinDragFill::drainingOutlineOpacity(double drain)
{
    return std::min(1.0, 4 * std::max(drain, 0.0));
}

} // namespace brenlux
