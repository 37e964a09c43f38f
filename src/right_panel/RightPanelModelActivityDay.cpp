// Picking the activity day by pointing at the heatmap and stepping it by whole days.

#include "right_panel/ActivityHeatmap.h"
#include "right_panel/RightPanelModel.h"

#include <algorithm>

namespace brenlux {

std::optional<RightPanelModel::ActivityCell> RightPanelModel::activityCell(QPointF point) const
{
    if (!m_activityHeatmapRect || !m_liveActivity) {
        return std::nullopt;
    }
    const QRectF rect = *m_activityHeatmapRect;
    if (!rect.adjusted(-2, -2, 2, 2).contains(point)) {
        return std::nullopt;
    }
    const auto& months = *m_liveActivity;
    const double inset = m_activityGridInsetDrawn
        ? *m_activityGridInsetDrawn
        : (m_heatmapDisplay.showsWeekdayLabels ? ActivityHeatmap::kWeekdayInset : 0);
    const auto metrics = ActivityHeatmap::gridMetrics(ActivityHeatmap::weekCounts(months), rect.width() - inset,
                                                      ActivityHeatmap::monthGap(months));
    const double c = metrics.cellWidth;
    for (int i = 0; i < static_cast<int>(months.size()); ++i) {
        const double monthX = rect.left() + inset
            + ActivityHeatmap::monthLeadingOffset(i, metrics.weekCounts, metrics.monthGap, c);
        const auto& weeks = months[i].weeks;
        for (int j = 0; j < static_cast<int>(weeks.size()); ++j) {
            const auto& column = weeks[j];
            const double h = ActivityHeatmap::cellHeight(static_cast<int>(column.size()));
            for (int r = 0; r < static_cast<int>(column.size()); ++r) {
                if (column[r] == ActivityLevel::outside) {
                    continue;
                }
                const QRectF cell(monthX + j * (c + ActivityHeatmap::kCellSpacing),
                                  rect.top() + r * (h + ActivityHeatmap::kCellSpacing), c, h);
                // Edges count as inside, as a closed rectangle.
                if (point.x() >= cell.left() && point.x() <= cell.right() && point.y() >= cell.top()
                    && point.y() <= cell.bottom() && c > 0) {
                    return ActivityCell {i, j, r};
                }
            }
        }
    }
    return std::nullopt;
}

void RightPanelModel::setLiveActivityDay(const RightPanelActivityDay& day)
{
    if (m_liveActivityDay != day) {
        m_liveActivityDay = day;
        publish(RightPanelAnimation::none());
    }
    layOutActivityDayAgain();
}

void RightPanelModel::selectActivityDay(std::optional<QPointF> point)
{
    if (!point || !activityDayLookup || m_isActivityDetailsPinned
        || std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::activity) == m_widgets.end()) {
        return;
    }
    const auto cell = activityCell(*point);
    if (!cell) {
        return;
    }
    if (m_liveActivityDay && m_liveActivityDay->month == cell->month && m_liveActivityDay->column == cell->column
        && m_liveActivityDay->row == cell->row) {
        return;
    }
    const auto found = activityDayLookup(cell->month, cell->column, cell->row);
    if (!found) {
        return;
    }
    if (isPointerOverActivityDay) {
        setActivityDayHovered(false);
    }
    setLiveActivityDay(*found);
}

void RightPanelModel::trackActivityPointer(std::optional<QPointF> point)
{
    const bool repeats = point == lastActivityPointer;
    lastActivityPointer = point;
    if (m_activityAdjustedDayKey) {
        if (!point || repeats || !activityCell(*point)) {
            return;
        }
        m_activityAdjustedDayKey.reset();
    }
    selectActivityDay(point);
}

bool RightPanelModel::stepActivityDay(int days)
{
    if (days == 0 || !activityDayLookup || !m_liveActivity || !m_liveActivityDay
        || std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::activity) == m_widgets.end()) {
        return false;
    }
    const auto& months = *m_liveActivity;
    const auto old = *m_liveActivityDay;
    if (old.month < 0 || old.month >= static_cast<int>(months.size())) {
        return false;
    }
    long long weeksBefore = 0;
    for (int i = 0; i < old.month; ++i) {
        weeksBefore += static_cast<long long>(months[i].weeks.size());
    }
    const long long index = (weeksBefore + old.column) * 7 + old.row;
    const long long target = index + days;
    if (target < 0) {
        return false;
    }
    long long week = target / 7;
    const int row = static_cast<int>(target % 7);
    int month = 0;
    while (true) {
        if (month >= static_cast<int>(months.size())) {
            return false;
        }
        const auto count = static_cast<long long>(months[month].weeks.size());
        if (week < count) {
            break;
        }
        week -= count;
        ++month;
    }
    const auto found = activityDayLookup(month, static_cast<int>(week), row);
    if (!found) {
        return false;
    }
    m_liveActivityDay = *found;
    m_activityAdjustedDayKey = found->dateKey;
    publish(RightPanelAnimation::none());
    retargetActivityDetails(old.id, found->id);
    layOutActivityDayAgain();
    return true;
}

} // namespace brenlux
