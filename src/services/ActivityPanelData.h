#pragma once

#include "persistence/ActivityStore.h"
#include "services/RightPanelRecords.h"
#include "services/RightPanelActivityDay.h"
#include "services/ActivityRules.h"
#include "services/UserCalendar.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace brenlux {

// The right panel's activity heatmap: 22 week columns, Sunday first, the last one today's week;
// consecutive columns of one month (by their Sunday) form one ActivityMonth.
namespace ActivityPanelData {

inline constexpr int kWeeks = 22;
// Days below five minutes do not show as active, and do not count toward a streak.
inline constexpr double kActiveSeconds = 300;

// Today's cell: month index, column within the month, row (0 = Sunday).
struct Position {
    int month = 0;
    int column = 0;
    int row = 0;
    bool operator==(const Position&) const = default;
};

struct Layout {
    std::vector<ActivityMonth> months;
    Position today;
    int todayGlobalColumn = 0;
    bool operator==(const Layout&) const = default;
};

} // namespace ActivityPanelData

// The first day of the heatmap: the Sunday 21 weeks before the week of `today`.
QDate activityHeatmapStart(const QDate& today);
// The sum of a day's app seconds (0 for a missing day).
double activityDayTotal(const ActivityDays& days, const QString& key);
// The level of a day of `seconds` against a goal: none, then below a quarter, half or all of it.
ActivityLevel activityLevel(double seconds, double goalSeconds);

ActivityPanelData::Layout activityMonths(const ActivityDays& days, const QDateTime& now, const UserCalendar& calendar,
                                         const ActivityRules& rules);
// The detail card of a day, titled "Today"; callers retitle other days.
LibraryActivityDayDetail activityDayDetail(const ActivityDays& days, const QDate& day, const ActivityRules& rules);
// The day of a heatmap cell; none for cells outside the heatmap or after today.
std::optional<RightPanelActivityDay> activityDay(int month, int column, int row, const ActivityDays& days,
                                                 const QDateTime& now, const UserCalendar& calendar,
                                                 const ActivityRules& rules);
// The day of a key "yyyy-MM-dd" when the heatmap shows it; none otherwise.
std::optional<RightPanelActivityDay> activityDayForKey(const QString& key, const ActivityDays& days,
                                                       const QDateTime& now, const UserCalendar& calendar,
                                                       const ActivityRules& rules);
// Today's day at today's cell of a layout.
RightPanelActivityDay activityToday(const ActivityPanelData::Layout& layout, const ActivityDays& days,
                                    const QDateTime& now, const UserCalendar& calendar, const ActivityRules& rules);

} // namespace brenlux
