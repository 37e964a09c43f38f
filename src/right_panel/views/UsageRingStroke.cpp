#include "right_panel/views/UsageRingStroke.h"

#include "right_panel/views/CoverageRaster.h"

#include <QHashFunctions>

#include <algorithm>
#include <unordered_map>

namespace brenlux {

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
    // each drawn stroke is kept for the painting thread; the set is dropped whole once it is
    // full (an animated arc passes through many sweeps).
    struct Key {
        QSizeF size;
        qreal dpr;
        double lineWidth;
        double sweep;
        QRgb color;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return qHashMulti(0, key.size.width(), key.size.height(), key.dpr, key.lineWidth, key.sweep, key.color);
        }
    };
    constexpr size_t kKeptStrokes = 64;
    thread_local std::unordered_map<Key, QImage, KeyHash> drawn;

    const qreal dpr = painter->device()->devicePixelRatio();
    const Key key {size(), dpr, m_lineWidth, m_sweep, m_color.rgba()};
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        if (drawn.size() >= kKeptStrokes) {
            drawn.clear();
        }
        QImage image = CoverageRaster::clearedImage(size(), dpr);
        const double radius = (std::min(width(), height()) - m_lineWidth) / 2;
        CoverageRaster::strokeCircle(image, QPointF(width() / 2, height() / 2) * dpr, radius * dpr, m_lineWidth * dpr,
                                     m_sweep, m_color);
        found = drawn.emplace(key, std::move(image)).first;
    }
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(0, 0), found->second);
}

} // namespace brenlux
