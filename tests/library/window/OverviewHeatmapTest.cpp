// The overview card's cut-down heatmap and the layout that places heatmap cells.
#include "library/window/ActivityHeatmapLayout.h"
#include "library/window/LibraryOverviewHeatmap.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

using Rows = std::vector<std::vector<ActivityLevel>>;

Rows grid(int rows, int columns)
{
    Rows cells(std::size_t(rows), std::vector<ActivityLevel>(std::size_t(columns), ActivityLevel::low));
    for (auto& row : cells) {
        row.back() = ActivityLevel::full;
        row.front() = ActivityLevel::outside;
    }
    return cells;
}

TEST(OverviewHeatmap, RowsFromTheStartAreCutTo23Cells)
{
    struct Case {
        const char* name;
        Rows heatmap;
        bool fromEnd;
        std::size_t expectedColumns;
    };
    const Case cases[] = {
        {"from the end: every column", grid(7, 53), true, 53},
        {"from the start: the first 23", grid(7, 53), false, 23},
        {"from the start, shorter rows stay whole", grid(7, 13), false, 13},
        {"exactly 23", grid(7, 23), false, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryActivitySummary summary;
        summary.heatmap = c.heatmap;
        summary.overviewFromEnd = c.fromEnd;
        const Rows overview = summary.overviewHeatmap();
        ASSERT_EQ(overview.size(), 7u);
        for (const auto& row : overview) {
            EXPECT_EQ(row.size(), c.expectedColumns);
            EXPECT_EQ(row.front(), ActivityLevel::outside) << "cut at the end, never at the start";
        }
    }
    // Rows of different lengths are each cut on their own.
    LibraryActivitySummary ragged;
    ragged.overviewFromEnd = false;
    ragged.heatmap = {std::vector<ActivityLevel>(30, ActivityLevel::none), std::vector<ActivityLevel>(5, ActivityLevel::none)};
    EXPECT_EQ(ragged.overviewHeatmap()[0].size(), 23u);
    EXPECT_EQ(ragged.overviewHeatmap()[1].size(), 5u);
}

TEST(ActivityHeatmapLayout, Metrics)
{
    using Metrics = ActivityHeatmapLayout::Metrics;
    struct Case {
        const char* name;
        ActivityHeatmapLayout layout;
        double width;
        Metrics expected;
    };
    // 10 columns have a natural width of 8 x 10 + 4 x 9 = 116.
    const Case cases[] = {
        {"fewer than two columns: the base", {7, 1, false}, 500, {8, 12, 12}},
        {"no columns: the base", {0, 0, true}, 500, {8, 12, 12}},
        {"the natural width", {7, 10, false}, 116, {8, 12, 12}},
        {"wider: the columns spread, the cells keep their size", {7, 10, false}, 224, {8, 24, 12}},
        {"narrower: the whole grid shrinks", {7, 10, false}, 58, {4, 6, 6}},
        {"no width at all counts as 1", {7, 10, false}, 0, {8 / 116.0, 12 / 116.0, 12 / 116.0}},
        {"scaling up grows the grid", {7, 10, true}, 174, {12, 18, 18}},
        {"scaling up stops at twice the size", {7, 10, true}, 1000, {16, 24, 24}},
        {"scaling up at the natural width", {7, 10, true}, 116, {8, 12, 12}},
        {"scaling up still shrinks below the natural width", {7, 10, true}, 58, {4, 6, 6}},
        {"scaling up with no width at all", {7, 10, true}, 0, {8 / 116.0, 12 / 116.0, 12 / 116.0}},
        // 53 columns: 8 x 53 + 4 x 52 = 632.
        {"53 columns in 700 without month labels", {7, 53, false}, 700, {8, 692 / 52.0, 12}},
        {"53 columns in 700 with month labels", {7, 53, true}, 700, {8 * 700 / 632.0, 12 * 700 / 632.0, 12 * 700 / 632.0}},
        {"53 columns in 1400 with month labels", {7, 53, true}, 1400, {16, 24, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Metrics m = c.layout.metrics(c.width);
        EXPECT_DOUBLE_EQ(m.cell, c.expected.cell);
        EXPECT_DOUBLE_EQ(m.columnStep, c.expected.columnStep);
        EXPECT_DOUBLE_EQ(m.rowStep, c.expected.rowStep);
    }
}

TEST(ActivityHeatmapLayout, SizeAndPlaces)
{
    const ActivityHeatmapLayout layout {7, 10, false};
    EXPECT_EQ(layout.sizeThatFits(224), QSizeF(224, 8 + 12 * 6));
    EXPECT_EQ(layout.sizeThatFits(std::nullopt), QSizeF(548, 8 + 12 * 6)) << "no proposed width: 548";
    EXPECT_EQ((ActivityHeatmapLayout {0, 10, false}).sizeThatFits(224), QSizeF(224, 8)) << "no rows: one cell";
    EXPECT_EQ(layout.cellOrigin(0, 224), QPointF(0, 0));
    EXPECT_EQ(layout.cellOrigin(9, 224), QPointF(216, 0)) << "the last cell ends at the right edge";
    EXPECT_EQ(layout.cellOrigin(23, 224), QPointF(72, 24));
    EXPECT_EQ((ActivityHeatmapLayout {7, 0, false}).cellOrigin(0, 224), std::nullopt);
}

TEST(OverviewHeatmap, TheCardsModelFollowsTheSummary)
{
    LibraryOverviewHeatmap model;
    QSignalSpy changes(&model, &LibraryOverviewHeatmap::changed);
    LibraryActivitySummary summary;
    summary.heatmap = grid(7, 40);
    summary.overviewFromEnd = false;
    summary.overviewFirstMonth = QStringLiteral("Mar");
    summary.overviewLastMonth = QStringLiteral("Aug");
    model.setSummary(summary);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.columns(), 23);
    EXPECT_EQ(model.rows().first().toList().size(), 23);
    EXPECT_EQ(model.rows().first().toList().first().toInt(), int(ActivityLevel::outside));
    EXPECT_FALSE(model.fromEnd());
    EXPECT_EQ(model.firstMonth(), "Mar");
    model.setSummary(summary);
    EXPECT_EQ(changes.size(), 1) << "the same summary changes nothing";
    summary.overviewFromEnd = true;
    model.setSummary(summary);
    EXPECT_EQ(model.columns(), 40);
    EXPECT_DOUBLE_EQ(model.cellSize(1000), 8);
    EXPECT_DOUBLE_EQ(model.gridHeight(1000), 80);
    model.setSummary(std::nullopt);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columns(), 0);
    EXPECT_EQ(changes.size(), 3);
}

} // namespace
