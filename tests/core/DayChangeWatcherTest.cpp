#include "core/Clock.h"
#include "core/DayChangeWatcher.h"
#include "core/Scheduler.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;

TEST(DayChangeWatcher, MidnightAndClockJumps)
{
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 30), QTimeZone::utc()));
    ManualScheduler scheduler(&clock);
    DayChangeWatcher watcher(clock, scheduler, QTimeZone::utc());
    int changes = 0;
    watcher.onDayChange = [&] { ++changes; };
    watcher.start();
    scheduler.advance(29s);
    EXPECT_EQ(changes, 0);
    scheduler.advance(2s); // past midnight
    EXPECT_EQ(changes, 1);
    scheduler.advance(120s); // the minute checks find the same day
    EXPECT_EQ(changes, 1);

    // The wall clock is set two days ahead: the next check reports it and re-arms midnight.
    clock.setNow(clock.now().addDays(2));
    scheduler.advance(60s);
    EXPECT_EQ(changes, 2);
    const QDateTime next(clock.now().date().addDays(1), QTime(0, 0), QTimeZone::utc());
    scheduler.advance(std::chrono::milliseconds(clock.now().msecsTo(next) + 5));
    EXPECT_EQ(changes, 3);

    // Set back within the same day: no report.
    clock.setNow(clock.now().addSecs(-30));
    scheduler.advance(60s);
    EXPECT_EQ(changes, 3);
}
