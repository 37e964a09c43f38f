#include "panels/PanelDisplay.h"

#include "panels/PanelGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace brenlux {

PanelDisplay panelDisplay(const QScreen* screen)
{
    const QRectF primary = screen_space::primaryGeometry();
    return PanelDisplay {
        .id = screen->name(),
        .frame = screen_space::fromQt(QRectF(screen->geometry()), primary),
        .visibleFrame = screen_space::fromQt(QRectF(screen->availableGeometry()), primary),
    };
}

QList<PanelDisplay> currentDisplays()
{
    QList<PanelDisplay> displays;
    for (const QScreen* screen : QGuiApplication::screens()) {
        displays.append(panelDisplay(screen));
    }
    return displays;
}

std::optional<PanelDisplay> displayContaining(const QList<PanelDisplay>& displays, const QPointF& point)
{
    for (const PanelDisplay& display : displays) {
        const QRectF& f = display.frame;
        if (minX(f) <= point.x() && point.x() < maxX(f) && minY(f) <= point.y() && point.y() < maxY(f)) {
            return display;
        }
    }
    return std::nullopt;
}

namespace {

double distanceTo(const QRectF& frame, const QPointF& point)
{
    const double dx = std::max({minX(frame) - point.x(), point.x() - maxX(frame), 0.0});
    const double dy = std::max({minY(frame) - point.y(), point.y() - maxY(frame), 0.0});
    return std::sqrt(dx * dx + dy * dy);
}

bool beats(const PanelDisplay& candidate, double candidateDistance, const PanelDisplay& best, double bestDistance)
{
    if (candidateDistance != bestDistance) {
        return candidateDistance < bestDistance;
    }
    if (minX(candidate.frame) != minX(best.frame)) {
        return minX(candidate.frame) < minX(best.frame);
    }
    if (minY(candidate.frame) != minY(best.frame)) {
        return minY(candidate.frame) < minY(best.frame);
    }
    return candidate.id < best.id;
}

} // namespace

std::optional<PanelDisplay> nearestDisplay(const QList<PanelDisplay>& displays, const QPointF& point)
{
    if (displays.isEmpty()) {
        return std::nullopt;
    }
    qsizetype best = 0;
    double bestDistance = distanceTo(displays.front().frame, point);
    for (qsizetype i = 1; i < displays.size(); ++i) {
        const double distance = distanceTo(displays[i].frame, point);
        if (beats(displays[i], distance, displays[best], bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return displays[best];
}

std::vector<VerticalRange> outerEdgeSegments(PanelSide side, const PanelDisplay& display,
                                             const QList<PanelDisplay>& displays)
{
    std::vector<VerticalRange> ranges {{minY(display.frame), maxY(display.frame)}};
    for (const PanelDisplay& other : displays) {
        if (other == display) {
            continue;
        }
        const bool touches = side == PanelSide::left ? maxX(other.frame) == minX(display.frame)
                                                     : minX(other.frame) == maxX(display.frame);
        if (!touches) {
            continue;
        }
        const double e = minY(other.frame);
        const double f = maxY(other.frame);
        std::vector<VerticalRange> next;
        for (const VerticalRange& r : ranges) {
            if (f <= r.lower || e >= r.upper || r.lower == r.upper || e == f) {
                next.push_back(r);
                continue;
            }
            if (e > r.lower) {
                next.push_back({r.lower, e});
            }
            if (f < r.upper) {
                next.push_back({f, r.upper});
            }
        }
        ranges = std::move(next);
    }
    return ranges;
}

void PanelDisplayChangeHandler::add(Slot slot, DisplayPlacedPanel* panel)
{
    m_panels.emplace_back(slot, panel);
}

void PanelDisplayChangeHandler::displaysChanged(const QList<PanelDisplay>& displays)
{
    for (const auto& [slot, panel] : m_panels) {
        const PanelDisplayChange answer = panel->displaysChanged(displays);
        m_log.emplace_back(slot, answer);
        if (answer == PanelDisplayChange::removed && m_suspend) {
            m_suspend(slot);
        }
    }
}

} // namespace brenlux
