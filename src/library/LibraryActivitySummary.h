#pragma once

#include "library/LibraryActivityDayDetail.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace brenlux {

// The level of one heatmap cell; `outside` cells are neither days nor targets.
enum class ActivityLevel { none = 0, low = 1, medium = 2, high = 3, full = 4, outside = -1 };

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

    // The overview card's cells: the heatmap rows, each cut to its first
    // `kOverviewColumns` cells unless `overviewFromEnd`.
    static constexpr std::size_t kOverviewColumns = 23;
    std::vector<std::vector<ActivityLevel>> overviewHeatmap() const
    {
        if (overviewFromEnd) {
            return heatmap;
        }
        std::vector<std::vector<ActivityLevel>> rows;
        rows.reserve(heatmap.size());
        for (const auto& row : heatmap) {
            rows.emplace_back(row.begin(), row.begin() + std::ptrdiff_t(std::min(row.size(), kOverviewColumns)));
        }
        return rows;
    }

    bool operator==(const LibraryActivitySummary&) const = default;
};

} // namespace brenlux
