// Hover tracking: reports only changes, re-checks after layout changes on the next turn,
// and notices a lost exit within 0.15 s.
#include "ui/HoverTracker.h"

#include "core/Scheduler.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;

namespace {

struct Fixture {
    ManualScheduler scheduler;
    bool pointerInside = false;
    HoverTracker tracker {scheduler, [this] { return pointerInside; }};
    std::vector<bool> reports;
    Fixture()
    {
        tracker.onChange = [this](bool inside) { reports.push_back(inside); };
    }
};

} // namespace

TEST(HoverTracker, ReportsOnlyChanges)
{
    Fixture f;
    f.tracker.pointerEntered();
    f.tracker.pointerEntered();
    f.tracker.pointerExited();
    f.tracker.pointerExited();
    EXPECT_EQ(f.reports, (std::vector<bool> {true, false}));
}

TEST(HoverTracker, PointerAlreadyOverANewViewIsFoundOnTheNextTurn)
{
    Fixture f;
    f.pointerInside = true;
    f.tracker.scheduleSync(); // came into a window under a resting pointer
    f.tracker.scheduleSync(); // a burst of layout changes: one re-check
    EXPECT_TRUE(f.reports.empty());
    f.scheduler.runDue();
    EXPECT_EQ(f.reports, (std::vector<bool> {true}));

    // The view moves away under the still pointer.
    f.pointerInside = false;
    f.tracker.scheduleSync();
    f.scheduler.runDue();
    EXPECT_EQ(f.reports, (std::vector<bool> {true, false}));
}

TEST(HoverTracker, ALostExitIsNoticedWithinAFewHundredthsOfASecond)
{
    Fixture f;
    f.pointerInside = true;
    f.tracker.pointerEntered();
    EXPECT_TRUE(f.tracker.timerRunning());
    f.scheduler.advance(300ms); // still inside: the timer does nothing
    EXPECT_EQ(f.reports.size(), 1u);
    f.pointerInside = false; // left without an exit event
    f.scheduler.advance(149ms);
    EXPECT_EQ(f.reports.size(), 1u);
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.reports, (std::vector<bool> {true, false}));
    EXPECT_FALSE(f.tracker.timerRunning());
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(HoverTracker, LeavingTheWindowStopsTheTimerAtOnceAndReportsNextTurn)
{
    Fixture f;
    f.pointerInside = true;
    f.tracker.pointerEntered();
    f.pointerInside = false; // no window: never inside
    f.tracker.leftWindow();
    EXPECT_FALSE(f.tracker.timerRunning());
    EXPECT_EQ(f.reports.size(), 1u);
    f.scheduler.runDue();
    EXPECT_EQ(f.reports, (std::vector<bool> {true, false}));
}
