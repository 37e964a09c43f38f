#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// A usage ring's stroke: the circle inscribed in the item less half the line, drawn with a line
// `lineWidth` wide from 3 o'clock clockwise over `sweep` of the circle (held to 0...1; a part
// has round ends). The ring's track is the whole circle, its arc a part.
class UsageRingStroke : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double sweep READ sweep WRITE setSweep NOTIFY sweepChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit UsageRingStroke(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double sweep() const { return m_sweep; }
    void setSweep(double sweep);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void sweepChanged();
    void lineWidthChanged();

private:
    QColor m_color;
    double m_sweep = 1;
    double m_lineWidth = 4;
};

} // namespace brenlux
