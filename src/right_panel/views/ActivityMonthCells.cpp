#include "right_panel/views/ActivityMonthCells.h"

#include "right_panel/ActivityHeatmap.h"
#include "right_panel/views/CoverageRaster.h"

#include <QPainter>

namespace brenlux {

ActivityMonthCells::ActivityMonthCells(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void ActivityMonthCells::setWeeks(const QVariantList& weeks)
{
    std::vector<std::vector<int>> levels;
    levels.reserve(static_cast<std::size_t>(weeks.size()));
    for (const QVariant& week : weeks) {
        std::vector<int>& column = levels.emplace_back();
        for (const QVariant& level : week.toList()) {
            column.push_back(level.toInt());
        }
    }
    m_weeksValue = weeks;
    if (levels == m_weeks) {
        return;
    }
    m_weeks = std::move(levels);
    emit weeksChanged();
    update();
}

void ActivityMonthCells::setCellWidth(double width)
{
    if (width == m_cellWidth) {
        return;
    }
    m_cellWidth = width;
    emit cellWidthChanged();
    update();
}

void ActivityMonthCells::setLevelColors(const QVariantList& colors)
{
    std::vector<QColor> list;
    list.reserve(static_cast<std::size_t>(colors.size()));
    for (const QVariant& colour : colors) {
        list.push_back(colour.value<QColor>());
    }
    m_colorsValue = colors;
    if (list == m_colors) {
        return;
    }
    m_colors = std::move(list);
    emit levelColorsChanged();
    update();
}

int ActivityMonthCells::levelAt(int week, int day) const
{
    if (week < 0 || day < 0 || static_cast<std::size_t>(week) >= m_weeks.size()
        || static_cast<std::size_t>(day) >= m_weeks[static_cast<std::size_t>(week)].size()) {
        return -1;
    }
    return m_weeks[static_cast<std::size_t>(week)][static_cast<std::size_t>(day)];
}

void ActivityMonthCells::paint(QPainter* painter)
{
    if (m_cellWidth <= 0) {
        return;
    }
    CoverageRaster::paintItem(*painter, size(), [this](QImage& image, qreal dpr) {
        for (std::size_t w = 0; w < m_weeks.size(); ++w) {
            const std::vector<int>& cells = m_weeks[w];
            const double height = ActivityHeatmap::cellHeight(static_cast<int>(cells.size()));
            const double x = static_cast<double>(w) * (m_cellWidth + ActivityHeatmap::kCellSpacing);
            for (std::size_t d = 0; d < cells.size(); ++d) {
                const int level = cells[d];
                if (level < 0 || static_cast<std::size_t>(level) >= m_colors.size()) {
                    continue;
                }
                const double y = static_cast<double>(d) * (height + ActivityHeatmap::kCellSpacing);
                CoverageRaster::fillRoundedRect(image, QRectF(x * dpr, y * dpr, m_cellWidth * dpr, height * dpr), 2 * dpr,
                                                m_colors[static_cast<std::size_t>(level)]);
            }
        }
    });
}

} // namespace brenlux
