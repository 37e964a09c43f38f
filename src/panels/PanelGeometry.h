#pragma once

#include <QPointF>
#include <QRectF>

namespace brenlux {

// Panel geometry is kept in global screen points with the origin at the bottom left of the
// primary display and y growing upwards. A QRectF holds such a rectangle as (min x, min y,
// width, height); these helpers name the edges so that code never mixes up Qt's top and bottom.
inline double minX(const QRectF& r) { return r.x(); }
inline double maxX(const QRectF& r) { return r.x() + r.width(); }
inline double minY(const QRectF& r) { return r.y(); }
inline double maxY(const QRectF& r) { return r.y() + r.height(); }
inline double midY(const QRectF& r) { return r.y() + r.height() / 2.0; }

// Rounds to the nearest whole point, halves away from zero.
double roundPoint(double value);

struct FittedFrame {
    QRectF frame;
    bool shrank = false;
    bool operator==(const FittedFrame&) const = default;
};

// Caps the frame's size to the bounds and moves it the least distance that puts it inside.
// Empty bounds leave the frame as it is.
FittedFrame fitFrameWithinBounds(const QRectF& frame, const QRectF& bounds);

// The one adapter between the panels' y-up global points and Qt's y-down global
// coordinates. `primary` is the primary screen's geometry in Qt coordinates; the y-up origin
// sits at its bottom-left corner.
namespace screen_space {

QPointF toQt(const QPointF& point, const QRectF& primary);
QPointF fromQt(const QPointF& point, const QRectF& primary);
QRectF toQt(const QRectF& rect, const QRectF& primary);
QRectF fromQt(const QRectF& rect, const QRectF& primary);

// The current primary screen's geometry (empty when there is no screen).
QRectF primaryGeometry();

// Conveniences over the current primary screen.
QPointF toQt(const QPointF& point);
QPointF fromQt(const QPointF& point);
QRectF toQt(const QRectF& rect);
QRectF fromQt(const QRectF& rect);

} // namespace screen_space

} // namespace brenlux
