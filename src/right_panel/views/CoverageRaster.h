#pragma once

#include "ui/DrawnPictures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace brenlux::CoverageRaster {

// Small anti-aliased shapes drawn straight into a premultiplied ARGB image (device pixels),
// each pixel blended by the share of it the shape covers. For the many little shapes of the
// right panel (heatmap cells, ring strokes) this is several times cheaper than filling a path
// with QPainter, whose rasterizer costs tens of thousands of instructions per shape.

// Paints a painted item whose image starts out clear: `draw(image, dpr)` draws into a cleared
// image of the item's `size` in the painter's device pixels, which is then copied in.
template<typename Draw>
void paintItem(QPainter& painter, QSizeF size, Draw draw)
{
    const qreal dpr = painter.device()->devicePixelRatio();
    QImage image = clearedPicture(size, dpr);
    draw(image, dpr);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), image);
}

// Fills `rect` (device pixels) with rounded corners of `radius`, blended over what is there.
void fillRoundedRect(QImage& image, const QRectF& rect, double radius, const QColor& colour);

// Strokes the circle of `radius` around `centre` (device pixels) with a line `lineWidth` wide
// centred on it, from 3 o'clock clockwise over `sweep` of the circle (held to 0...1). A part
// of the circle has round ends; the whole circle has none.
void strokeCircle(QImage& image, QPointF centre, double radius, double lineWidth, double sweep, const QColor& colour);

} // namespace brenlux::CoverageRaster
