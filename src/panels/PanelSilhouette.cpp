#include "panels/PanelSilhouette.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace PanelSilhouette {

namespace {

double clamp01(double x)
{
    return x <= 0 ? 0.0 : std::min(x, 1.0);
}

double smoothstep(double s)
{
    return s * s * (3.0 - 2.0 * s);
}

// The arc a tangent arc-to-point draws at a square corner: a line to the point r before the
// corner, then a quarter circle (as one cubic) to the point r after it.
void cornerArc(QPainterPath& path, const QPointF& corner, const QPointF& from, const QPointF& to, double r)
{
    if (r <= 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF inDir = (corner - from) / std::hypot(corner.x() - from.x(), corner.y() - from.y());
    const QPointF outDir = (to - corner) / std::hypot(to.x() - corner.x(), to.y() - corner.y());
    const QPointF start = corner - inDir * r;
    const QPointF end = corner + outDir * r;
    constexpr double kappa = 0.5522847498307936;
    path.lineTo(start);
    path.cubicTo(start + inDir * (kappa * r), end - outDir * (kappa * r), end);
}

} // namespace

Metrics metrics(double p, double W, double H)
{
    if (p >= 1) {
        return {W, H, kFullFlare, kFullRadius};
    }
    if (p < 0) {
        p = std::max(p, -0.25);
        const double w = kPillWidth * (1 + 4 * p);
        const double h = kPillHeight + 144 * p;
        return {w, h, 0, std::min({h / 2, w, kPillWidth})};
    }
    const double e = p / 0.72 > 1 ? 0.0 : 1.0 - p / 0.72;
    const double w = kPillWidth + (W - kPillWidth) * (1 - e * e);
    const double f = smoothstep(clamp01((p - 0.1) / 0.9));
    const double h = kPillHeight + (H - kPillHeight) * f;
    const double r = 22 + 14 * f;
    const double phi = kFullFlare * smoothstep(clamp01(2 * (p - 0.5)));
    const double r0 = h - 2 * phi > 0 ? std::min({w, r, (h - 2 * phi) / 2}) : 0.0;
    const double fitted = w - r0 > 0 ? std::min(phi, (w - r0) / 0.96875) : 0.0;
    const double flare = std::min(h / 2, fitted);
    const double radius = h - 2 * flare > 0 ? std::min(r0, (h - 2 * flare) / 2) : 0.0;
    return {w, h, flare, radius};
}

QPainterPath outlinePath(PanelSide side, double progress, const QRectF& rect)
{
    const Metrics m = metrics(progress, rect.width(), rect.height());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (m.width <= 0.01) {
        return path;
    }
    const double w = m.width;
    const double k = m.flare / 48.0;
    const double top = (rect.height() - m.height) / 2;
    const double yTop = top + m.flare;
    const double yBottom = top + m.height - m.flare;
    const double bottom = top + m.height;

    if (m.flare > 0) {
        path.moveTo(0, top);
        path.lineTo(0, top + 1.5 * k);
        path.cubicTo(0, top + 27.1812 * k, 20.8188 * k, yTop, 46.5 * k, yTop);
    } else {
        path.moveTo(0, yTop);
    }
    cornerArc(path, {w, yTop}, {w - m.radius, yTop}, {w, yBottom}, m.radius);
    cornerArc(path, {w, yBottom}, {w, yTop}, {0, yBottom}, m.radius);
    if (m.flare > 0) {
        path.lineTo(46.5 * k, yBottom);
        path.cubicTo(20.8188 * k, yBottom, 0, yBottom + 20.8188 * k, 0, bottom - 1.5 * k);
        path.lineTo(0, bottom);
    } else {
        path.lineTo(0, yBottom);
    }
    path.closeSubpath();

    QTransform transform;
    transform.translate(rect.x(), rect.y());
    if (side == PanelSide::right) {
        transform.translate(rect.width(), 0);
        transform.scale(-1, 1);
    }
    return transform.map(path);
}

double contentOpacity(double progress)
{
    return smoothstep(clamp01(2 * (progress - 0.35)));
}

} // namespace PanelSilhouette

void PanelSilhouettePath::setSide(int side)
{
    if (m_side != side) {
        m_side = side;
        emit changed();
    }
}

void PanelSilhouettePath::setProgress(double progress)
{
    if (m_progress != progress) {
        m_progress = progress;
        emit changed();
    }
}

void PanelSilhouettePath::setWidth(double width)
{
    if (m_width != width) {
        m_width = width;
        emit changed();
    }
}

void PanelSilhouettePath::setHeight(double height)
{
    if (m_height != height) {
        m_height = height;
        emit changed();
    }
}

QString PanelSilhouettePath::svgPath() const
{
    return svgPathData(PanelSilhouette::outlinePath(panelSide(), m_progress, QRectF(0, 0, m_width, m_height)));
}

QRectF PanelSilhouettePath::bounds() const
{
    return PanelSilhouette::outlinePath(panelSide(), m_progress, QRectF(0, 0, m_width, m_height)).boundingRect();
}

QString svgPathData(const QPainterPath& path)
{
    QString data;
    data.reserve(path.elementCount() * 24);
    const auto number = [](double v) { return QString::number(v, 'f', 3); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            data += QStringLiteral("M%1 %2 ").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            data += QStringLiteral("L%1 %2 ").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += QStringLiteral("C%1 %2 %3 %4 %5 %6 ")
                        .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!data.isEmpty()) {
        data += QLatin1Char('Z');
    }
    return data;
}

} // namespace brenlux
