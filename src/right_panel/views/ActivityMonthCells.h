#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace brenlux {

// One month block of the activity heatmap, drawn as a single item: its week columns of rounded
// day cells, each filled with the colour of its level (`levelColors[level]`); a negative level
// is a day outside the month and stays empty. Drawing one item per month instead of one per
// day keeps the panel quick to open, and a changed day repaints only its month.
class ActivityMonthCells : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // One list of levels (ints) per week.
    Q_PROPERTY(QVariantList weeks READ weeks WRITE setWeeks NOTIFY weeksChanged)
    Q_PROPERTY(double cellWidth READ cellWidth WRITE setCellWidth NOTIFY cellWidthChanged)
    Q_PROPERTY(QVariantList levelColors READ levelColors WRITE setLevelColors NOTIFY levelColorsChanged)

public:
    explicit ActivityMonthCells(QQuickItem* parent = nullptr);

    QVariantList weeks() const { return m_weeksValue; }
    void setWeeks(const QVariantList& weeks);
    double cellWidth() const { return m_cellWidth; }
    void setCellWidth(double width);
    QVariantList levelColors() const { return m_colorsValue; }
    void setLevelColors(const QVariantList& colors);

    // The level of a cell, for tests; -1 when there is none.
    Q_INVOKABLE int levelAt(int week, int day) const;

    void paint(QPainter* painter) override;

signals:
    void weeksChanged();
    void cellWidthChanged();
    void levelColorsChanged();

private:
    QVariantList m_weeksValue;
    std::vector<std::vector<int>> m_weeks;
    double m_cellWidth = 0;
    QVariantList m_colorsValue;
    std::vector<QColor> m_colors;
};

} // namespace brenlux
