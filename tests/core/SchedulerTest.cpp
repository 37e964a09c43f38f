#include "core/Clock.h"
#include "core/Scheduler.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

TEST(ManualScheduler, RunsActionsInDueOrderAndMovesTheClock)
{
    brenlux::ManualClock clock;
    brenlux::ManualScheduler scheduler(&clock);
    const auto start = clock.uptimeNanoseconds();
    std::string order;
    std::vector<std::uint64_t> seenAt;
    auto a = scheduler.schedule(300ms, [&] { order += 'a'; seenAt.push_back(clock.uptimeNanoseconds() - start); });
    auto b = scheduler.schedule(100ms, [&] { order += 'b'; seenAt.push_back(clock.uptimeNanoseconds() - start); });
    auto c = scheduler.schedule(100ms, [&] { order += 'c'; });

    scheduler.advance(99ms);
    EXPECT_EQ(order, "");
    scheduler.advance(1ms);
    EXPECT_EQ(order, "bc");
    scheduler.advance(500ms);
    EXPECT_EQ(order, "bca");
    EXPECT_EQ(seenAt, (std::vector<std::uint64_t> {100'000'000ULL, 300'000'000ULL}));
    EXPECT_EQ(clock.uptimeNanoseconds() - start, 600'000'000ULL);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, DroppingTheSubscriptionCancels)
{
    brenlux::ManualScheduler scheduler;
    int runs = 0;
    {
        auto pending = scheduler.schedule(10ms, [&] { ++runs; });
    }
    scheduler.advance(1s);
    EXPECT_EQ(runs, 0);
}

TEST(ManualScheduler, RepeatingActionRunsEveryIntervalUntilItCancelsItself)
{
    brenlux::ManualScheduler scheduler;
    int runs = 0;
    brenlux::Subscription repeating;
    repeating = scheduler.scheduleRepeating(30ms, [&] {
        if (++runs == 3) {
            repeating.reset();
        }
    });
    scheduler.advance(1000ms);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, ActionScheduledFromAnActionRunsInTheSameAdvanceWhenDue)
{
    brenlux::ManualScheduler scheduler;
    std::string order;
    brenlux::Subscription second;
    auto first = scheduler.schedule(10ms, [&] {
        order += '1';
        second = scheduler.schedule(5ms, [&] { order += '2'; });
    });
    scheduler.advance(14ms);
    EXPECT_EQ(order, "1");
    scheduler.advance(1ms);
    EXPECT_EQ(order, "12");
}

// Ending a subscription after its scheduler has gone touches nothing: not even a scheduler made
// later at the same address, whose first action has the same number as the dead one's.
TEST(ManualScheduler, SubscriptionOutlivingTheSchedulerIsHarmless)
{
    std::optional<brenlux::ManualScheduler> scheduler;
    scheduler.emplace();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    brenlux::Subscription pending = scheduler->schedule(10ms, [captured = std::move(captured)] { ++*captured; });
    scheduler.reset();
    EXPECT_TRUE(watch.expired()) << "the dead scheduler's action is released with it";

    scheduler.emplace();
    int runs = 0;
    auto successor = scheduler->schedule(10ms, [&] { ++runs; });
    pending.reset();
    EXPECT_EQ(scheduler->pendingCount(), 1u);
    scheduler->advance(10ms);
    EXPECT_EQ(runs, 1);
}

TEST(QtScheduler, FiresOnceAndCancelsWhenDropped)
{
    brenlux::QtScheduler scheduler;
    int fired = 0;
    int cancelledFired = 0;
    auto keep = scheduler.schedule(5ms, [&] { ++fired; });
    {
        auto dropped = scheduler.schedule(5ms, [&] { ++cancelledFired; });
    }
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return fired == 1; }));
    brenlux::test::waitUntil([] { return false; }, 50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
}

TEST(QtScheduler, RepeatsUntilDropped)
{
    brenlux::QtScheduler scheduler;
    int fired = 0;
    auto repeating = scheduler.scheduleRepeating(2ms, [&] { ++fired; });
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return fired >= 3; }));
    repeating.reset();
    const int after = fired;
    brenlux::test::waitUntil([] { return false; }, 30);
    EXPECT_EQ(fired, after);
}

TEST(ManualClock, WallClockCanJumpWithoutMovingUptime)
{
    brenlux::ManualClock clock;
    const auto uptime = clock.uptimeNanoseconds();
    clock.setNow(clock.now().addDays(-1));
    EXPECT_EQ(clock.uptimeNanoseconds(), uptime);
    clock.advance(-5ms); // time never runs backwards
    EXPECT_EQ(clock.uptimeNanoseconds(), uptime);
}

} // namespace
