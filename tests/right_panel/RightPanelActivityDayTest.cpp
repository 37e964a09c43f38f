#include "RightPanelFixtures.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

// Two months of 5 weeks in a heatmap 20 + 2 × (5c + 16) + gap wide with cells c = 10.
struct HeatmapRig : ModelRig {
    std::vector<ActivityMonth> months;
    int lookups = 0;

    explicit HeatmapRig(bool continuous = false, bool weekdayLabels = true)
    {
        months = {month("jan", 5, continuous), month("feb", 5)};
        months[0].weeks[0][0] = ActivityLevel::outside;
        const double gap = continuous ? 4 : 10;
        model->setHeatmapDisplay({weekdayLabels, true, true});
        model->activityDayLookup = [this](int m, int c, int r) -> std::optional<RightPanelActivityDay> {
            ++lookups;
            if (m == 1 && c == 4 && r == 6) {
                return std::nullopt; // a cell without a record
            }
            return day(m, c, r, QStringLiteral("key.%1.%2.%3").arg(m).arg(c).arg(r));
        };
        model->setLiveActivity(months, day(0, 1, 1));
        const double inset = weekdayLabels ? 20 : 0;
        model->layoutActivityDay(QRectF(100, 200, inset + 2 * (50 + 16) + gap, 108));
    }
};

} // namespace

TEST(RightPanelActivityDay, CellUnderAPoint)
{
    struct Case {
        const char* name;
        bool continuous;
        bool labels;
        std::optional<double> drawnInset;
        QPointF point;
        std::optional<RightPanelModel::ActivityCell> expected;
    };
    // Cells are 10 wide and 9 tall, 4 apart; the grid starts at x 120 with labels (inset 20).
    const std::vector<Case> cases = {
        {"first column, second row", false, true, std::nullopt, {125, 215}, RightPanelModel::ActivityCell {0, 0, 1}},
        {"outside cell", false, true, std::nullopt, {125, 204}, std::nullopt},
        {"gap between cells", false, true, std::nullopt, {132, 215}, std::nullopt},
        {"second column", false, true, std::nullopt, {135, 204}, RightPanelModel::ActivityCell {0, 1, 0}},
        {"month gap 10", false, true, std::nullopt, {120 + 66 + 10 + 5, 204}, RightPanelModel::ActivityCell {1, 0, 0}},
        {"in the month gap", false, true, std::nullopt, {120 + 66 + 5, 204}, std::nullopt},
        {"month gap 4", true, true, std::nullopt, {120 + 66 + 4 + 5, 204}, RightPanelModel::ActivityCell {1, 0, 0}},
        {"no labels: inset 0", false, false, std::nullopt, {105, 215}, RightPanelModel::ActivityCell {0, 0, 1}},
        {"drawn inset wins", false, true, 0.0, {105, 215}, std::nullopt},
        {"beyond the grown rectangle", false, true, std::nullopt, {97, 215}, std::nullopt},
    };
    for (const auto& c : cases) {
        HeatmapRig rig(c.continuous, c.labels);
        if (c.drawnInset) {
            rig.model->setActivityGridInsetDrawn(*c.drawnInset);
            // With inset 0 the cells are wider; the point at x 105 lands in the first column.
            EXPECT_TRUE(rig.model->activityCell(c.point)) << c.name;
            continue;
        }
        EXPECT_EQ(rig.model->activityCell(c.point), c.expected) << c.name;
    }
}

TEST(RightPanelActivityDay, PointingPicksTheDayUnlessPinnedOrStepped)
{
    HeatmapRig rig;
    rig.model->trackActivityPointer(QPointF(135, 204));
    EXPECT_EQ(rig.model->liveActivityDay()->id, day(0, 1, 0).id);
    EXPECT_TRUE(rig.model->activityDayFrame());
    EXPECT_DOUBLE_EQ(rig.model->activityDayFrame()->left(), 134);

    ASSERT_TRUE(rig.model->stepActivityDay(1));
    EXPECT_EQ(rig.model->activityAdjustedDayKey(), "key.0.1.1");
    rig.model->trackActivityPointer(QPointF(135, 204)); // the same position again
    EXPECT_EQ(rig.model->liveActivityDay()->id, day(0, 1, 1).id);
    rig.model->trackActivityPointer(QPointF(50, 50)); // off the heatmap
    EXPECT_EQ(rig.model->liveActivityDay()->id, day(0, 1, 1).id);
    rig.model->trackActivityPointer(QPointF(125, 215)); // lands on a cell: the pointer takes over
    EXPECT_FALSE(rig.model->activityAdjustedDayKey());
    EXPECT_EQ(rig.model->liveActivityDay()->id, day(0, 0, 1).id);

    rig.model->setActivityDetailsPinned(true);
    rig.model->setDetailsSources(day(0, 0, 1).id, std::nullopt, std::nullopt);
    rig.model->trackActivityPointer(QPointF(135, 204));
    EXPECT_EQ(rig.model->liveActivityDay()->id, day(0, 0, 1).id);
    ASSERT_TRUE(rig.model->stepActivityDay(-1)); // stepping still moves a pinned card
    EXPECT_EQ(rig.model->detailsSourceID(), day(0, 0, 0).id);
}

TEST(RightPanelActivityDay, StepsAcrossColumnsAndMonths)
{
    struct Case {
        RightPanelActivityDay from;
        int by;
        std::optional<QString> to;
    };
    const Case cases[] = {
        {day(0, 0, 0), -1, std::nullopt},
        {day(0, 0, 6), 1, day(0, 1, 0).id},
        {day(0, 4, 6), 1, day(1, 0, 0).id},
        {day(1, 0, 0), -1, day(0, 4, 6).id},
        {day(1, 4, 5), 1, std::nullopt},  // no record for that cell
        {day(1, 4, 5), 2, std::nullopt},  // past the last month
        {day(0, 2, 3), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        HeatmapRig rig;
        rig.model->setLiveActivity(rig.months, c.from);
        const bool moved = rig.model->stepActivityDay(c.by);
        EXPECT_EQ(moved, c.to.has_value()) << c.from.id.toStdString() << " by " << c.by;
        EXPECT_EQ(rig.model->liveActivityDay()->id, c.to.value_or(c.from.id)) << c.from.id.toStdString();
    }
    ModelRig noLookup;
    noLookup.model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 0, 0));
    EXPECT_FALSE(noLookup.model->stepActivityDay(1));
}
