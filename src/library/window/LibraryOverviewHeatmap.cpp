#include "library/window/LibraryOverviewHeatmap.h"

#include "library/window/LibraryActivityHeatmap.h"

namespace brenlux {

void LibraryOverviewHeatmap::setSummary(const std::optional<LibraryActivitySummary>& summary)
{
    QVariantList rows;
    ActivityHeatmapLayout layout;
    if (summary) {
        for (const auto& row : summary->overviewHeatmap()) {
            QVariantList cells;
            cells.reserve(qsizetype(row.size()));
            for (ActivityLevel level : row) {
                cells.append(int(level));
            }
            rows.append(QVariant(cells));
        }
        layout.rows = int(rows.size());
        layout.columns = rows.isEmpty() ? 0 : int(rows.first().toList().size());
    }
    const bool fromEnd = summary ? summary->overviewFromEnd : true;
    const QString first = summary ? summary->overviewFirstMonth : QString();
    const QString last = summary ? summary->overviewLastMonth : QString();
    if (rows == m_rows && fromEnd == m_fromEnd && first == m_firstMonth && last == m_lastMonth && layout == m_layout) {
        return;
    }
    m_rows = std::move(rows);
    m_fromEnd = fromEnd;
    m_firstMonth = first;
    m_lastMonth = last;
    m_layout = layout;
    ++m_layoutRevision;
    emit changed();
}

QPointF LibraryOverviewHeatmap::cellOrigin(int index, qreal width) const
{
    return m_layout.cellOrigin(index, width).value_or(QPointF());
}

qreal LibraryOverviewHeatmap::cellSize(qreal width) const
{
    return m_layout.metrics(width).cell;
}

qreal LibraryOverviewHeatmap::gridHeight(qreal width) const
{
    return m_layout.sizeThatFits(width).height();
}

QString LibraryOverviewHeatmap::levelToken(int level) const
{
    return activityLevelColourToken(ActivityLevel(level));
}

} // namespace brenlux
