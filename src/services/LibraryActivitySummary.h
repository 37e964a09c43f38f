#pragma once

#include "library/LibraryActivityDayDetail.h"
#include "persistence/ActivityStore.h"
#include "right_panel/RightPanelRecords.h"
#include "services/ActivityRules.h"
#include "services/UserCalendar.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace brenlux {

enum class LibraryActivityTone { green, yellow, red };

struct LibraryActivityRow {
    QString id;
    QString title;
    int minutes = 0;
    LibraryActivityTone tone = LibraryActivityTone::red;
    bool operator==(const LibraryActivityRow&) const = default;
};

struct LibraryActivityMonthLabel {
    int column = 0;
    QString label;
    bool operator==(const LibraryActivityMonthLabel&) const = default;
};

// The library's Activity page and its overview card.
struct LibraryActivitySummary {
    int currentStreakDays = 0;
    int bestStreakDays = 0;
    int thisWeekMinutes = 0;
    int productiveDays = 0;
    int productiveDaysOutOf = 0;
    // Seven rows, Sunday to Saturday, one level per week column.
    std::vector<std::vector<ActivityLevel>> heatmap;
    QStringList months;
    QString overviewFirstMonth;
    QString overviewLastMonth;
    std::vector<LibraryActivityRow> breakdown;
    std::vector<LibraryActivityRow> topApps;
    std::vector<LibraryActivityRow> topWorkspaces;
    std::vector<LibraryActivityRow> recentDays;
    QHash<LibraryActivityCellID, LibraryActivityDayDetail> dayDetails;
    bool overviewFromEnd = true;
    bool showsCurrentStreak = true;
    bool showsBestStreak = true;
    std::vector<LibraryActivityMonthLabel> monthLabels;

    bool operator==(const LibraryActivitySummary&) const = default;
};

// Green at the goal, yellow from a quarter of it, red below.
LibraryActivityTone activityTone(double seconds, double goalSeconds);

// The summary of already filtered days at `now`; none while no app has any time.
std::optional<LibraryActivitySummary> makeLibraryActivitySummary(const ActivityDays& days, const QDateTime& now,
                                                                 const UserCalendar& calendar,
                                                                 const ActivityRules& rules);
// Up to five apps with the most time over the given days, each with at least a minute.
std::vector<LibraryActivityRow> topActivityRows(const QStringList& dayKeys, const ActivityDays& days,
                                                const ActivityRules& rules);

} // namespace brenlux
