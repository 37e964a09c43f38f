#pragma once

#include "panels/PanelDisplay.h"
#include "panels/PanelSide.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace brenlux {

// Where the left and right edges of one display count as "screen edge" for opening a panel.
// Everything is in y-up global points.
struct ScreenEdgeGeometry {
    QRectF frame;
    double leftX = 0;          // the left edge line: the frame's min x
    double rightX = 0;         // the right edge line: the last whole point inside the frame
    double band = 1;           // reach of an outer stretch of the edge
    double bottomExclusion = 32;
    double topExclusion = 32;  // at least 32, more under a menu bar or top panel
    double rearmDistance = 4;  // how far a disarmed side must move away before it counts again
    std::set<PanelSide> suspendedSides;
    QRectF visibleFrame;
    // Half-open [lower, upper) stretches of each edge that no other display touches.
    std::map<PanelSide, std::vector<VerticalRange>> outerSegments;
    double sharedBand = 16;    // reach of a stretch that another display touches

    bool operator==(const ScreenEdgeGeometry&) const = default;

    // The geometry of `display` among `displays`, with no side suspended.
    static ScreenEdgeGeometry make(const PanelDisplay& display, const QList<PanelDisplay>& displays);

    bool isSuspended(PanelSide side) const { return suspendedSides.count(side) > 0; }
    bool isOuter(PanelSide side, double y) const;
    // y within the frame's vertical extent (min included, max excluded).
    bool isWithinFrameHeight(double y) const;
    // Horizontal distance of x from the side's edge line.
    double distanceFromEdge(PanelSide side, double x) const;
    bool isAtEdge(PanelSide side, double x, double y) const;
    // Whether a disarmed side is far enough from its edge to be armed again.
    bool isBeyondRearmDistance(PanelSide side, double x, double y) const;
    // Whether a fast arrival reported for the side counts at height y.
    bool fastCountsAt(PanelSide side, double y) const;
    std::vector<VerticalRange> sharedSegments(PanelSide side) const;
    // The closed span of the edge stretch at y, trimmed by the exclusions.
    std::optional<VerticalRange> activeSpan(PanelSide side, double y) const;
};

// Which edge holds the desktop's dock or side panel; that edge is never watched.
namespace ScreenEdgeDock {

struct Reading {
    std::optional<PanelSide> side;
    QString source;
    bool operator==(const Reading&) const = default;
};

// `preference` is the configured dock position ("left", "right", "bottom") when the desktop
// tells it; otherwise the display's visible frame is looked at.
Reading read(const std::optional<QString>& preference, const PanelDisplay& display);

} // namespace ScreenEdgeDock

// A pointer that reaches an edge fast opens the panel at once.
namespace ScreenEdgeFastArrival {

struct Sample {
    QPointF point;
    std::uint64_t time = 0; // nanoseconds of uptime
    bool buttonsHeld = false;
    bool operator==(const Sample&) const = default;
};

bool detect(const std::vector<Sample>& history, PanelSide side, std::uint64_t now);

} // namespace ScreenEdgeFastArrival

} // namespace brenlux
