#include "panels/PanelGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace brenlux {

double roundPoint(double value)
{
    return std::round(value); // std::round rounds halves away from zero
}

FittedFrame fitFrameWithinBounds(const QRectF& frame, const QRectF& bounds)
{
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        return {frame, false};
    }
    const double w = std::min(bounds.width(), frame.width());
    const double h = std::min(bounds.height(), frame.height());
    const double x = std::min(maxX(bounds) - w, std::max(minX(frame), minX(bounds)));
    const double y = std::min(maxY(bounds) - h, std::max(minY(frame), minY(bounds)));
    return {QRectF(x, y, w, h), w != frame.width() || h != frame.height()};
}

namespace screen_space {

namespace {
double flipLine(const QRectF& primary) { return primary.y() + primary.height(); }
} // namespace

QPointF toQt(const QPointF& point, const QRectF& primary)
{
    return {point.x() + primary.x(), flipLine(primary) - point.y()};
}

QPointF fromQt(const QPointF& point, const QRectF& primary)
{
    return {point.x() - primary.x(), flipLine(primary) - point.y()};
}

QRectF toQt(const QRectF& rect, const QRectF& primary)
{
    return {rect.x() + primary.x(), flipLine(primary) - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF fromQt(const QRectF& rect, const QRectF& primary)
{
    return {rect.x() - primary.x(), flipLine(primary) - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF primaryGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? QRectF(screen->geometry()) : QRectF();
}

QPointF toQt(const QPointF& point) { return toQt(point, primaryGeometry()); }
QPointF fromQt(const QPointF& point) { return fromQt(point, primaryGeometry()); }
QRectF toQt(const QRectF& rect) { return toQt(rect, primaryGeometry()); }
QRectF fromQt(const QRectF& rect) { return fromQt(rect, primaryGeometry()); }

} // namespace screen_space

} // namespace brenlux
