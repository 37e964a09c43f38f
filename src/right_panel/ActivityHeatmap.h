#pragma once

#include "services/RightPanelRecords.h"

#include <vector>

namespace brenlux {

// The heatmap's grid geometry, shared by its view and by the panel code that locates a day.
namespace ActivityHeatmap {

inline constexpr double kGridHeight = 87;
inline constexpr double kCellSpacing = 4;
inline constexpr double kWeekdayInset = 20;

struct GridMetrics {
    std::vector<int> weekCounts; // each at least 1
    double monthGap = 10;
    double cellWidth = 0;
    bool operator==(const GridMetrics&) const = default;
};

// Week counts (at least 1 each) and the month gap (4 when any month runs on, else 10).
std::vector<int> weekCounts(const std::vector<ActivityMonth>& months);
double monthGap(const std::vector<ActivityMonth>& months);
GridMetrics gridMetrics(std::vector<int> weekCounts, double width, double monthGap);
double monthBlockWidth(int month, const std::vector<int>& weekCounts, double cellWidth);
double monthLeadingOffset(int month, const std::vector<int>& weekCounts, double monthGap, double cellWidth);
// The rows of a day's month, as many as its first week has cells: 7 for a month without weeks,
// whose first week is empty, or outside the months.
int dayRows(const std::vector<ActivityMonth>& months, int month);
// The height of each cell in a column of `cells` cells.
double cellHeight(int cells);

} // namespace ActivityHeatmap

} // namespace brenlux
