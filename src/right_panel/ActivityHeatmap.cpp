#include "right_panel/ActivityHeatmap.h"

#include <algorithm>
#include <cmath>

namespace brenlux::ActivityHeatmap {

std::vector<int> weekCounts(const std::vector<ActivityMonth>& months)
{
    std::vector<int> counts;
    counts.reserve(months.size());
    for (const auto& month : months) {
        counts.push_back(std::max(1, static_cast<int>(month.weeks.size())));
    }
    return counts;
}

double monthGap(const std::vector<ActivityMonth>& months)
{
    const bool continuous = std::any_of(months.begin(), months.end(), [](const ActivityMonth& m) { return m.continuous; });
    return continuous ? 4 : 10;
}

GridMetrics gridMetrics(std::vector<int> counts, double width, double gap)
{
    GridMetrics metrics {std::move(counts), gap, 0};
    const auto n = static_cast<double>(metrics.weekCounts.size());
    if (metrics.weekCounts.empty()) {
        metrics.cellWidth = std::max(0.0, width);
        return metrics;
    }
    double inner = 0;
    double total = 0;
    for (int count : metrics.weekCounts) {
        inner += std::max(0, count - 1);
        total += count;
    }
    total = std::max(total, 1.0);
    const double cell = (width - gap * (n - 1) - kCellSpacing * inner) / total;
    metrics.cellWidth = std::isfinite(cell) && cell > 0 ? cell : 0;
    return metrics;
}

double monthBlockWidth(int month, const std::vector<int>& counts, double cellWidth)
{
    if (month < 0 || month >= static_cast<int>(counts.size())) {
        return 0;
    }
    const int weeks = counts[month];
    return kCellSpacing * std::max(0, weeks - 1) + weeks * cellWidth;
}

double monthLeadingOffset(int month, const std::vector<int>& counts, double gap, double cellWidth)
{
    double offset = 0;
    const int end = std::min(month, static_cast<int>(counts.size()));
    for (int i = 0; i < end; ++i) {
        offset += monthBlockWidth(i, counts, cellWidth) + gap;
    }
    return offset;
}

int dayRows(const std::vector<ActivityMonth>& months, int month)
{
    if (month < 0 || month >= static_cast<int>(months.size())) {
        return 7;
    }
    const auto& weeks = months[static_cast<std::size_t>(month)].weeks;
    return weeks.empty() || weeks.front().empty() ? 7 : static_cast<int>(weeks.front().size());
}

double cellHeight(int cells)
{
    const int n = std::max(1, cells);
    return (kGridHeight - kCellSpacing * (n - 1)) / n;
}

} // namespace brenlux::ActivityHeatmap
