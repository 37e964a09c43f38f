#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

TEST(LibraryChangeRule, ActivitySummaryPublishesOnlyWhenItDiffers)
{
    struct Case {
        const char* name;
        std::optional<LibraryActivitySummary> summary;
        int changes;
    };
    LibraryActivitySummary otherDetail = summaryOfStreak(2);
    otherDetail.dayDetails[{0, 0}].activeMinutes = 31;
    // Each step from the previous one's result, starting without a summary.
    const Case steps[] = {
        {"none to none", std::nullopt, 0},
        {"a first summary", summaryOfStreak(2), 1},
        {"an equal summary", summaryOfStreak(2), 0},
        {"a longer streak", summaryOfStreak(3), 1},
        {"one day's detail differs", otherDetail, 1},
        {"back to none", std::nullopt, 1},
    };
    LibraryFixture f(withPins({"A"}));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = f.changes;
        f.model->applyContent(step.summary);
        EXPECT_EQ(f.changes - before, step.changes);
        EXPECT_EQ(f.model->content().activity, step.summary);
        EXPECT_EQ(f.model->sourceGeneration(), 0);
        EXPECT_EQ(pinnedIDs(*f.model), QStringList {"A"});
    }
}

TEST(LibraryChangeRule, ActivityHistoryOutlivesAnOutsideReplacement)
{
    LibraryFixture f;
    EXPECT_EQ(f.model->activityHistory(), ActivityHistoryRange::sixMonths);
    f.model->setActivityHistory(ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(f.changes, 1);
    f.model->setActivityHistory(ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(f.changes, 1);
    f.model->applyContent(summaryOfStreak(1));
    f.model->setContent(LibraryOverviewContent::empty());
    EXPECT_EQ(f.model->activityHistory(), ActivityHistoryRange::twelveMonths);
    EXPECT_FALSE(f.model->content().activity);
}
