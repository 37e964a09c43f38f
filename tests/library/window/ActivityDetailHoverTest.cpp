// The day panel's hover rules: hovering, lingering with tokens on a manual scheduler, the
// keyboard focus, Escape, and details found by each day's own row and column.
#include "core/Clock.h"
#include "library/window/ActivityDetailHover.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

LibraryActivityDayDetail detail(const QString& title)
{
    return {title, QStringLiteral("Active"), 30, {}};
}

struct Tracker {
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    ActivityDetailHoverTracker hover {scheduler};
};

} // namespace

TEST(ActivityDetailHover, MovingBetweenDaysSwitchesAtOnceAndLeavingLingers)
{
    Tracker t;
    t.hover.cellEntered({0, 1});
    t.hover.cellLeft({0, 1});
    t.hover.cellEntered({0, 2});
    EXPECT_EQ(t.hover.value().cell, LibraryActivityCellID({0, 2}));
    EXPECT_TRUE(t.hover.value().isCellHovered);
    t.hover.cellLeft({0, 2});
    EXPECT_TRUE(t.hover.value().isLingering);
    t.scheduler.advance(std::chrono::milliseconds(349));
    EXPECT_TRUE(t.hover.value().isLingering);
    t.scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(t.hover.value().isLingering);
}

TEST(ActivityDetailHover, OnlyTheNewestLingerEndsIt)
{
    Tracker t;
    t.hover.cellEntered({1, 1});
    t.hover.cellLeft({1, 1});
    const int first = t.hover.value().lingerToken;
    t.scheduler.advance(std::chrono::milliseconds(200));
    t.hover.panelEntered();
    t.hover.panelLeft();
    EXPECT_EQ(t.hover.value().lingerToken, first + 1);
    // The first linger's time passes: its end carries an old token.
    EXPECT_EQ(t.hover.value().lingerEnded(first), t.hover.value());
    t.scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(t.hover.value().isLingering) << "0.35 s after the last leave, not the first";
    t.scheduler.advance(std::chrono::milliseconds(150));
    EXPECT_FALSE(t.hover.value().isLingering);
}

TEST(ActivityDetailHover, EscapeHidesUntilThePointerHasBeenAway)
{
    Tracker t;
    t.hover.cellEntered({2, 3});
    t.hover.dismissed();
    t.hover.cellLeft({2, 3});
    t.hover.cellEntered({2, 4});
    EXPECT_TRUE(t.hover.value().isDismissed) << "entering a day does not release it";
    t.hover.cellLeft({2, 4});
    t.scheduler.advance(ActivityDetailHover::kLinger);
    EXPECT_FALSE(t.hover.value().isDismissed);

    // The keyboard focus leaving the heatmap releases it too, when nothing else holds it.
    t.hover.cellFocused({0, 0});
    t.hover.focusChanged(LibraryActivityCellID {0, 0});
    t.hover.dismissed();
    t.hover.focusChanged(std::nullopt);
    EXPECT_FALSE(t.hover.value().isFocused);
    EXPECT_FALSE(t.hover.value().isDismissed);
}

TEST(ActivityDetailHover, DetailsAreFoundByTheDaysOwnRowAndColumn)
{
    LibraryActivitySummary summary;
    // A ragged heatmap: row 0 has 3 days, row 1 only 1.
    summary.heatmap = {{ActivityLevel::low, ActivityLevel::low, ActivityLevel::low}, {ActivityLevel::high}};
    summary.dayDetails.insert({0, 2}, detail(QStringLiteral("Row 0, day 3")));
    summary.dayDetails.insert({1, 0}, detail(QStringLiteral("Row 1, day 1")));

    struct Case {
        const char* name;
        ActivityDetailHover hover;
        std::optional<QString> shown;
    };
    const ActivityDetailHover none;
    const Case cases[] {
        {"nothing hovered", none, std::nullopt},
        {"the last day of the long row", none.cellEntered({0, 2}), QStringLiteral("Row 0, day 3")},
        {"the short row's day", none.cellEntered({1, 0}), QStringLiteral("Row 1, day 1")},
        {"a place the short row does not reach", none.cellEntered({1, 2}), std::nullopt},
        {"focused", none.cellFocused({1, 0}).focusChanged(LibraryActivityCellID {1, 0}), QStringLiteral("Row 1, day 1")},
        {"lingering", none.cellEntered({0, 2}).cellLeft({0, 2}), QStringLiteral("Row 0, day 3")},
        {"dismissed", none.cellEntered({0, 2}).dismissed(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shown = shownDayDetail(summary, c.hover, false);
        EXPECT_EQ(shown ? std::optional(shown->title) : std::nullopt, c.shown) << c.name;
    }
    EXPECT_TRUE(shownDayDetail(summary, none, true).has_value()) << "the preview shows one whatever the hover";
    EXPECT_FALSE(shownDayDetail(LibraryActivitySummary {}, none, true).has_value());
}
