#include "panels/ScreenEdgeGeometry.h"

#include "panels/PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

constexpr double kMinimumTopExclusion = 32;

bool contains(const VerticalRange& range, double y)
{
    return range.lower <= y && y < range.upper;
}

} // namespace

ScreenEdgeGeometry ScreenEdgeGeometry::make(const PanelDisplay& display, const QList<PanelDisplay>& displays)
{
    ScreenEdgeGeometry g;
    g.frame = display.frame;
    g.leftX = minX(display.frame);
    g.rightX = maxX(display.frame) - 1;
    g.topExclusion = std::max(kMinimumTopExclusion, maxY(display.frame) - maxY(display.visibleFrame));
    g.visibleFrame = display.visibleFrame;
    for (PanelSide side : kPanelSides) {
        g.outerSegments[side] = outerEdgeSegments(side, display, displays);
    }
    return g;
}

bool ScreenEdgeGeometry::isOuter(PanelSide side, double y) const
{
    const auto it = outerSegments.find(side);
    if (it == outerSegments.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(), [y](const VerticalRange& r) { return contains(r, y); });
}

bool ScreenEdgeGeometry::isWithinFrameHeight(double y) const
{
    return minY(frame) <= y && y < maxY(frame);
}

double ScreenEdgeGeometry::distanceFromEdge(PanelSide side, double x) const
{
    return side == PanelSide::left ? std::abs(x - leftX) : std::abs(rightX - x);
}

bool ScreenEdgeGeometry::isAtEdge(PanelSide side, double x, double y) const
{
    if (isSuspended(side)) {
        return false;
    }
    if (y < minY(frame) + bottomExclusion || y > maxY(frame) - topExclusion) {
        return false;
    }
    const double distance = distanceFromEdge(side, x);
    if (isOuter(side, y)) {
        return distance <= band;
    }
    if (isWithinFrameHeight(y)) {
        return distance <= sharedBand && frame.contains(QPointF(x, y)) && x < maxX(frame) && y < maxY(frame);
    }
    return false;
}

bool ScreenEdgeGeometry::isBeyondRearmDistance(PanelSide side, double x, double y) const
{
    const bool shared = isWithinFrameHeight(y) && !isOuter(side, y);
    return distanceFromEdge(side, x) > (shared ? rearmDistance + sharedBand : rearmDistance);
}

bool ScreenEdgeGeometry::fastCountsAt(PanelSide side, double y) const
{
    return !(isWithinFrameHeight(y) && !isOuter(side, y));
}

std::vector<VerticalRange> ScreenEdgeGeometry::sharedSegments(PanelSide side) const
{
    std::vector<VerticalRange> outer;
    if (const auto it = outerSegments.find(side); it != outerSegments.end()) {
        outer = it->second;
    }
    std::sort(outer.begin(), outer.end(), [](const VerticalRange& a, const VerticalRange& b) { return a.lower < b.lower; });
    std::vector<VerticalRange> shared;
    double cursor = minY(frame);
    for (const VerticalRange& segment : outer) {
        if (segment.lower > cursor) {
            shared.push_back({cursor, segment.lower});
        }
        cursor = std::max(cursor, segment.upper);
    }
    if (maxY(frame) > cursor) {
        shared.push_back({cursor, maxY(frame)});
    }
    return shared;
}

std::optional<VerticalRange> ScreenEdgeGeometry::activeSpan(PanelSide side, double y) const
{
    std::optional<VerticalRange> stretch;
    if (const auto it = outerSegments.find(side); it != outerSegments.end()) {
        for (const VerticalRange& r : it->second) {
            if (contains(r, y)) {
                stretch = r;
                break;
            }
        }
    }
    if (!stretch && isWithinFrameHeight(y)) {
        for (const VerticalRange& r : sharedSegments(side)) {
            if (contains(r, y)) {
                stretch = r;
                break;
            }
        }
        if (!stretch) {
            stretch = VerticalRange {y, y + 1};
        }
    }
    if (!stretch) {
        return std::nullopt;
    }
    const double lower = std::max(stretch->lower, minY(frame) + bottomExclusion);
    const double upper = std::min(stretch->upper, maxY(frame) - topExclusion);
    if (lower <= upper) {
        return VerticalRange {lower, upper};
    }
    return std::nullopt;
}

namespace ScreenEdgeDock {

Reading read(const std::optional<QString>& preference, const PanelDisplay& display)
{
    const QString fromPreference = QStringLiteral("the dock preference");
    if (preference) {
        if (*preference == QLatin1String("left")) {
            return {PanelSide::left, fromPreference};
        }
        if (*preference == QLatin1String("right")) {
            return {PanelSide::right, fromPreference};
        }
        if (*preference == QLatin1String("bottom")) {
            return {std::nullopt, fromPreference};
        }
    }
    const QString fromFrame = QStringLiteral("the visible frame");
    if (minX(display.visibleFrame) > minX(display.frame) + 0.5) {
        return {PanelSide::left, fromFrame};
    }
    if (maxX(display.visibleFrame) < maxX(display.frame) - 0.5) {
        return {PanelSide::right, fromFrame};
    }
    return {std::nullopt, QStringLiteral("the visible frame; a hidden side dock isn't detected")};
}

} // namespace ScreenEdgeDock

namespace ScreenEdgeFastArrival {

namespace {
constexpr std::uint64_t kNewestMaxAgeNs = 40'000'000;
constexpr std::uint64_t kWindowNs = 80'000'000;
constexpr std::uint64_t kMaxStepNs = 40'000'000;
constexpr double kMinTravel = 48;
constexpr double kMinSpeed = 900; // points per second
} // namespace

bool detect(const std::vector<Sample>& history, PanelSide side, std::uint64_t now)
{
    if (history.empty()) {
        return false;
    }
    const Sample& last = history.back();
    if (now < last.time || now - last.time > kNewestMaxAgeNs) {
        return false;
    }
    std::vector<const Sample*> recent;
    for (const Sample& s : history) {
        if (s.time <= last.time && last.time - s.time <= kWindowNs) {
            recent.push_back(&s);
        }
    }
    if (recent.size() < 3) {
        return false;
    }
    for (std::size_t i = 1; i < recent.size(); ++i) {
        const Sample& before = *recent[i - 1];
        const Sample& after = *recent[i];
        if (after.time < before.time || after.time - before.time > kMaxStepNs) {
            return false;
        }
        const double dx = after.point.x() - before.point.x();
        if (side == PanelSide::right ? dx < -1 : dx > 1) {
            return false;
        }
    }
    if (std::any_of(recent.begin(), recent.end(), [](const Sample* s) { return s->buttonsHeld; })) {
        return false;
    }
    const Sample& first = *recent.front();
    const double travel = side == PanelSide::right ? last.point.x() - first.point.x() : first.point.x() - last.point.x();
    if (travel < kMinTravel || travel < 2 * std::abs(last.point.y() - first.point.y())) {
        return false;
    }
    const double elapsed = static_cast<double>(last.time - first.time) / 1e9;
    return elapsed > 0 && travel / elapsed >= kMinSpeed;
}

} // namespace ScreenEdgeFastArrival

} // namespace brenlux
