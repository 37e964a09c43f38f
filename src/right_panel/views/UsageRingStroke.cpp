#include "right_panel/views/UsageRingStroke.h"

#include "right_panel/views/CoverageRaster.h"

#include "ui/DrawnPictures.h"

#include <QHashFunctions>

#include <algorithm>

namespace brenlux {

namespace {

// What a drawn stroke depends on.
struct RingStrokeKey {
    QSizeF size;
    qreal dpr;
    double lineWidth;
    double sweep;
    QRgb color;
    bool operator==(const RingStrokeKey&) const = default;
};

size_t qHash(const RingStrokeKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.dpr, key.lineWidth, key.sweep, key.color);
}

} // namespace

UsageRingStroke::UsageRingStroke(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void UsageRingStroke::setColor(const QColor& color)
{
    if (color == m_color) {
        return;
    }
    m_color = color;
    emit colorChanged();
    update();
}

void UsageRingStroke::setSweep(double sweep)
{
    if (sweep == m_sweep) {
        return;
    }
    m_sweep = sweep;
    emit sweepChanged();
    update();
}

void UsageRingStroke::setLineWidth(double width)
{
    if (width == m_lineWidth) {
        return;
    }
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void UsageRingStroke::paint(QPainter* painter)
{
    // Rings repeat the same strokes (every track, and the arcs each time the panel opens), so
    // drawn strokes are kept; an animated arc passes through many sweeps, which the bound lets go.
    static DrawnPictures<RingStrokeKey> drawn(64);

    const qreal dpr = painter->device()->devicePixelRatio();
    const RingStrokeKey key {size(), dpr, m_lineWidth, m_sweep, m_color.rgba()};
    const QImage picture = drawn.picture(key, [&] {
        QImage image = clearedPicture(size(), dpr);
        const double radius = (std::min(width(), height()) - m_lineWidth) / 2;
        CoverageRaster::strokeCircle(image, QPointF(width() / 2, height() / 2) * dpr, radius * dpr, m_lineWidth * dpr,
                                     m_sweep, m_color);
        return image;
    });
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(0, 0), picture);
}

} // namespace brenlux
