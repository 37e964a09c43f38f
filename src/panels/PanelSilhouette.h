#pragma once

#include "panels/PanelSide.h"

#include <QObject>
#include <QPainterPath>
#include <QRectF>

namespace brenlux {

// The outline a side panel is drawn in: a pill at the screen edge at progress 0, the full
// panel with concave flares at progress 1, nothing left at -0.25. The outline is also the
// panel's hit-test shape. Coordinates: x from the rect's left, y downwards.
namespace PanelSilhouette {

inline constexpr double kPillWidth = 22;
inline constexpr double kPillHeight = 72;
inline constexpr double kFullFlare = 48;
inline constexpr double kFullRadius = 36;

struct Metrics {
    double width = 0;
    double height = 0;
    double flare = 0;
    double radius = 0;
    bool operator==(const Metrics&) const = default;
};

Metrics metrics(double progress, double fullWidth, double fullHeight);
QPainterPath outlinePath(PanelSide side, double progress, const QRectF& rect);

// The opacity of the panel's content at a progress (fades in between 0.35 and 0.85).
double contentOpacity(double progress);

} // namespace PanelSilhouette

// The silhouette for QML: an SVG path of the outline for a side, progress and size, drawn by
// a Shape in the panel surface.
class PanelSilhouettePath : public QObject {
    Q_OBJECT
    Q_PROPERTY(int side READ side WRITE setSide NOTIFY changed)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)
    Q_PROPERTY(QString svgPath READ svgPath NOTIFY changed)
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY changed)
    Q_PROPERTY(QRectF bounds READ bounds NOTIFY changed)

public:
    using QObject::QObject;

    int side() const { return m_side; }
    void setSide(int side);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    QString svgPath() const;
    double contentOpacity() const { return PanelSilhouette::contentOpacity(m_progress); }
    // The outline's bounding rectangle.
    QRectF bounds() const;

signals:
    void changed();

private:
    PanelSide panelSide() const { return m_side == 1 ? PanelSide::right : PanelSide::left; }

    int m_side = 0;
    double m_progress = 1.0;
    double m_width = 0;
    double m_height = 0;
};

// SVG path data of a painter path (moves, lines and cubic curves).
QString svgPathData(const QPainterPath& path);

} // namespace brenlux
