#include "right_panel/views/CoverageRaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace brenlux::CoverageRaster {

namespace {

inline double held(double value)
{
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

// `pixel` scaled by factor / 256, all four channels.
inline QRgb scaled(QRgb pixel, unsigned factor)
{
    return ((((pixel & 0x00ff00ffU) * factor) >> 8) & 0x00ff00ffU) | ((((pixel >> 8) & 0x00ff00ffU) * factor) & 0xff00ff00U);
}

// Blends the premultiplied `source` over `target` at `coverage` (0...1).
inline void blend(QRgb& target, QRgb source, double coverage)
{
    if (coverage >= 1 && qAlpha(source) == 255) {
        target = source;
        return;
    }
    if (coverage <= 0) {
        return;
    }
    const QRgb covered = coverage >= 1 ? source : scaled(source, static_cast<unsigned>(coverage * 256 + 0.5));
    target = covered + scaled(target, 256 - qAlpha(covered));
}

// The rows and columns of device pixels that `rect` touches, inside `image`.
QRect touchedPixels(const QImage& image, const QRectF& rect)
{
    const int left = std::max(0, static_cast<int>(std::floor(rect.left())));
    const int top = std::max(0, static_cast<int>(std::floor(rect.top())));
    const int right = std::min(image.width(), static_cast<int>(std::ceil(rect.right())));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil(rect.bottom())));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

void fillRoundedRect(QImage& image, const QRectF& rect, double radius, const QColor& colour)
{
    if (rect.isEmpty() || image.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const QRgb source = qPremultiply(colour.rgba());
    const QPointF centre = rect.center();
    // Distances of a pixel centre from the centre beyond which the corner arcs begin.
    const double innerX = rect.width() / 2 - r;
    const double innerY = rect.height() / 2 - r;
    const QRect pixels = touchedPixels(image, rect);
    if (pixels.isEmpty()) {
        return;
    }
    // Per column: the share of its width inside the rectangle and how far into a corner it is.
    std::vector<double> columnCover(static_cast<std::size_t>(pixels.width()));
    std::vector<double> cornerX(columnCover.size());
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        const auto i = static_cast<std::size_t>(x - pixels.left());
        columnCover[i] = held(std::min(x + 1.0, rect.right()) - std::max(double(x), rect.left()));
        cornerX[i] = std::abs(x + 0.5 - centre.x()) - innerX;
    }
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        QRgb* pixel = reinterpret_cast<QRgb*>(image.scanLine(y)) + pixels.left();
        const double rowCover = held(std::min(y + 1.0, rect.bottom()) - std::max(double(y), rect.top()));
        const double cornerY = std::abs(y + 0.5 - centre.y()) - innerY;
        for (std::size_t i = 0; i < columnCover.size(); ++i, ++pixel) {
            double coverage = rowCover * columnCover[i];
            if (cornerY > 0 && cornerX[i] > 0) {
                coverage = std::min(coverage, held(0.5 + r - std::sqrt(cornerX[i] * cornerX[i] + cornerY * cornerY)));
            }
            blend(*pixel, source, coverage);
        }
    }
}

void strokeCircle(QImage& image, QPointF centre, double radius, double lineWidth, double sweep, const QColor& colour)
{
    const double share = held(sweep);
    if (share <= 0 || lineWidth <= 0 || image.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const double half = lineWidth / 2;
    const QRgb source = qPremultiply(colour.rgba());
    const bool whole = share >= 1;
    // The end of the arc; y grows downwards, so growing angles run clockwise on screen.
    const double angle = share * 2 * std::numbers::pi;
    const QPointF start(centre.x() + radius, centre.y());
    const QPointF end(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    // Pixel centres farther than half a pixel from the line's edges are left alone.
    const double outer = radius + half + 0.5;
    const double inner = std::max(0.0, radius - half - 0.5);
    const int top = std::max(0, static_cast<int>(std::floor(centre.y() - outer)));
    const int bottom = std::min(image.height() - 1, static_cast<int>(std::ceil(centre.y() + outer)));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - centre.y();
        if (dy * dy > outer * outer) {
            continue;
        }
        // The row meets the ring in up to two runs of pixels, left and right of the hole.
        const double reach = std::sqrt(outer * outer - dy * dy);
        const double hole = dy * dy < inner * inner ? std::sqrt(inner * inner - dy * dy) : -1;
        const int first = std::max(0, static_cast<int>(std::floor(centre.x() - reach - 0.5)));
        const int last = std::min(image.width() - 1, static_cast<int>(std::ceil(centre.x() + reach - 0.5)));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = first; x <= last; ++x) {
            const double dx = x + 0.5 - centre.x();
            if (std::abs(dx) < hole) {
                x = static_cast<int>(std::floor(centre.x() + hole - 0.5));
                continue;
            }
            const double squared = dx * dx + dy * dy;
            // Signed distance from the stroke's edge, negative inside.
            double distance = std::abs(std::sqrt(squared) - radius) - half;
            if (!whole) {
                // Inside the swept angle when the end lies clockwise of the pixel, by less than
                // half a turn.
                const double turn = dx * (end.y() - centre.y()) - dy * (end.x() - centre.x());
                const bool swept = angle <= std::numbers::pi ? dy >= 0 && turn >= 0 : dy >= 0 || turn >= 0;
                if (!swept) {
                    const QPointF pixel(x + 0.5, y + 0.5);
                    const QPointF toStart = pixel - start;
                    const QPointF toEnd = pixel - end;
                    distance = std::sqrt(std::min(QPointF::dotProduct(toStart, toStart), QPointF::dotProduct(toEnd, toEnd))) - half;
                }
            }
            blend(line[x], source, held(0.5 - distance));
        }
    }
}

} // namespace brenlux::CoverageRaster
