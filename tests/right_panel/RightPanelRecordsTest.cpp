#include "RightPanelFixtures.h"

#include "right_panel/ActivityHeatmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace brenlux;
using namespace brenlux::test;

TEST(RightPanelRecords, RingValueText)
{
    struct Case {
        double fraction;
        bool unknown;
        bool remaining;
        const char* text;
    };
    const Case cases[] = {
        {0.7, true, false, "usage not known"},
        {-0.2, false, false, "0% used"},
        {1.3, false, false, "100% used"},
        {1.3, false, true, "0% remaining"},
        {0.125, false, false, "13% used"},
        {0.125, false, true, "88% remaining"},
        {std::numeric_limits<double>::quiet_NaN(), false, false, "0% used"},
        {std::numeric_limits<double>::quiet_NaN(), false, true, "100% remaining"},
    };
    for (const auto& c : cases) {
        auto r = ring("claude", c.fraction);
        r.isUnknown = c.unknown;
        EXPECT_EQ(ringValueText(r, c.remaining), QString::fromUtf8(c.text)) << c.fraction << " " << c.remaining;
    }
}

TEST(RightPanelRecords, EqualityRules)
{
    auto a = track("Song");
    auto b = a;
    a.artwork = ArtworkImage {"key", QImage(2, 2, QImage::Format_ARGB32), 0.2};
    b.artwork = ArtworkImage {"key", QImage(4, 4, QImage::Format_ARGB32), 0.2};
    EXPECT_EQ(a, b); // a new image under the same key is the same cover
    b.artwork->key = "other";
    EXPECT_NE(a, b);

    const RightPanelSection refused {RightPanelSection::Setup {RightPanelSetup::calendar(true)}};
    const RightPanelSection asked {RightPanelSection::Setup {RightPanelSetup::calendar(false)}};
    EXPECT_EQ(refused.id(), SettingsWidget::calendar);
    EXPECT_EQ(asked.id(), SettingsWidget::calendar);
    EXPECT_NE(refused, asked);
    EXPECT_EQ(RightPanelSection {RightPanelSection::Setup {RightPanelSetup::claude()}}.id(), SettingsWidget::aiUsage);
}

TEST(RightPanelRecords, ActivityLevelFromRaw)
{
    EXPECT_FALSE(activityLevelFromRaw(5));
    EXPECT_FALSE(activityLevelFromRaw(-2));
    EXPECT_EQ(activityLevelFromRaw(-1), ActivityLevel::outside);
    EXPECT_EQ(activityLevelFromRaw(4), ActivityLevel::full);
}

TEST(RightPanelRecords, SetupTextsNameTheLinuxSettings)
{
    EXPECT_EQ(RightPanelSetup::claude().actionTitle(), "Connect an AI");
    EXPECT_EQ(RightPanelSetup::calendar(false).actionTitle(), "Allow Access");
    EXPECT_EQ(RightPanelSetup::calendar(true).message(), "Calendar access is off. Turn it on in Settings.");
    EXPECT_EQ(RightPanelSetup::calendar(true).actionTitle(), "Open Settings");
}

TEST(ActivityHeatmapGeometry, GridMetricsAndOffsets)
{
    using namespace ActivityHeatmap;
    EXPECT_DOUBLE_EQ(gridMetrics({}, 120, 10).cellWidth, 120);
    EXPECT_DOUBLE_EQ(gridMetrics(std::vector<int>(12, 5), 300, 10).cellWidth, 0);
    const auto m = gridMetrics({5, 5, 5}, 252, 10);
    EXPECT_NEAR(m.cellWidth, 184.0 / 15.0, 1e-9);
    EXPECT_NEAR(monthLeadingOffset(2, m.weekCounts, 10, m.cellWidth), 2 * (16 + 5 * m.cellWidth + 10), 1e-9);
    EXPECT_DOUBLE_EQ(monthLeadingOffset(0, m.weekCounts, 10, m.cellWidth), 0);
    EXPECT_NEAR(monthLeadingOffset(9, m.weekCounts, 10, m.cellWidth), 3 * (16 + 5 * m.cellWidth + 10), 1e-9);
    EXPECT_EQ(weekCounts({month("a", 0), month("b", 3)}), (std::vector<int> {1, 3}));
    EXPECT_DOUBLE_EQ(monthGap({month("a", 2), month("b", 2, true)}), 4);
    EXPECT_DOUBLE_EQ(monthGap({month("a", 2)}), 10);
    EXPECT_DOUBLE_EQ(cellHeight(7), 9);
}
