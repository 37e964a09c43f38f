#include "right_panel/views/UsageRingStroke.h"

#include "right_panel/views/CoverageRaster.h"

#include <algorithm>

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
    CoverageRaster::paintItem(*painter, size(), [this](QImage& image, qreal dpr) {
        const double radius = (std::min(width(), height()) - m_lineWidth) / 2;
        CoverageRaster::strokeCircle(image, QPointF(width() / 2, height() / 2) * dpr, radius * dpr, m_lineWidth * dpr,
                                     m_sweep, m_color);
    });
}

} // namespace brenlux
