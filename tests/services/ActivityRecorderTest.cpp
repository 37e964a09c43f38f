#include "services/ActivityRecorder.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "services/ActivityFakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::FakeActivitySystem;
using brenlux::test::MemoryActivityStore;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

UserCalendar berlin()
{
    UserCalendar calendar;
    calendar.zone = kBerlin;
    calendar.locale = QLocale(QLocale::German, QLocale::Germany);
    return calendar;
}

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), kBerlin);
}

class ActivityRecorderTest : public ::testing::Test {
protected:
    std::unique_ptr<ActivityRecorder> make(std::optional<QString> own = QStringLiteral("brenlux"))
    {
        return std::make_unique<ActivityRecorder>(store, system, berlin(), clock, scheduler, std::move(own));
    }
    // Moves the clock by `by` and samples, as the timer would.
    void sampleAfter(std::chrono::milliseconds by, ActivityRecorder& recorder)
    {
        clock.advance(by);
        recorder.sample();
    }
    double seconds(const ActivityRecorder& recorder, const char* day, const char* app = "code") const
    {
        return recorder.days().value(QString::fromLatin1(day)).value(QString::fromLatin1(app)).seconds;
    }

    MemoryActivityStore store;
    FakeActivitySystem system;
    ManualClock clock {at(2026, 3, 10, 9, 0, 0)};
    ManualScheduler scheduler;
};

TEST_F(ActivityRecorderTest, EachIntervalIsCountedWholeOrNotAtAll)
{
    const struct {
        const char* name;
        std::chrono::milliseconds elapsed;
        double idle;
        std::optional<FrontmostApplication> front;
        double counted;
    } cases[] = {
        {"fifteen seconds", 15s, 0, FrontmostApplication {"code", "Code"}, 15},
        {"exactly sixty seconds", 60s, 0, FrontmostApplication {"code", "Code"}, 60},
        {"a gap above sixty seconds is lost", 60500ms, 0, FrontmostApplication {"code", "Code"}, 0},
        {"idle for 299 s still counts", 15s, 299, FrontmostApplication {"code", "Code"}, 15},
        {"idle for 300 s does not", 15s, 300, FrontmostApplication {"code", "Code"}, 0},
        {"our own app is never recorded", 15s, 0, FrontmostApplication {"brenlux", "Brenlux"}, 0},
        {"no app in front", 15s, 0, std::nullopt, 0},
        {"an app without an id", 15s, 0, FrontmostApplication {"", "Nameless"}, 0},
        {"the clock did not move", 0s, 0, FrontmostApplication {"code", "Code"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.rows.clear();
        system.front = c.front;
        system.idle = c.idle;
        auto recorder = make();
        recorder->start();
        sampleAfter(c.elapsed, *recorder);
        const QString key = activityDayKey(clock.now(), berlin());
        const QString app = c.front ? c.front->bundleIdentifier : QString();
        EXPECT_EQ(recorder->days().value(key).value(app).seconds, c.counted);
        EXPECT_EQ(recorder->dirty().contains(key), c.counted > 0);
        // The next interval is measured from this sample, counted or not.
        system.front = FrontmostApplication {"code", "Code"};
        system.idle = 0;
        const double before = recorder->days().value(key).value("code").seconds;
        sampleAfter(15s, *recorder);
        EXPECT_EQ(recorder->days().value(key).value("code").seconds, before + 15);
    }
}

TEST_F(ActivityRecorderTest, TheTimerSamplesEveryFifteenSecondsAndSavesEveryMinute)
{
    ManualScheduler timed(&clock);
    ActivityRecorder recorder(store, system, berlin(), clock, timed, QStringLiteral("brenlux"));
    int changes = 0;
    QObject::connect(&recorder, &ActivityRecorder::daysChanged, [&] { ++changes; });
    recorder.start();
    timed.advance(45s);
    EXPECT_EQ(seconds(recorder, "2026-03-10"), 45);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(store.saves, 0);
    timed.advance(15s);
    EXPECT_EQ(store.saves, 1);
    EXPECT_EQ(store.rows.value("2026-03-10").value("code").seconds, 60);
    EXPECT_TRUE(recorder.dirty().empty());
    // A minute without counted time writes nothing.
    system.idle = 600;
    timed.advance(60s);
    EXPECT_EQ(store.saves, 1);
}

TEST_F(ActivityRecorderTest, IntervalsGoToTheDayAndAppAtTheirEnd)
{
    clock.setNow(at(2026, 3, 10, 23, 59, 52));
    auto recorder = make();
    recorder->start();
    clock.setNow(at(2026, 3, 11, 0, 0, 5));
    recorder->sample();
    EXPECT_FALSE(recorder->days().contains("2026-03-10"));
    EXPECT_EQ(seconds(*recorder, "2026-03-11"), 13);

    // A new name replaces the old one on that day's record.
    system.front = FrontmostApplication {"code", "Visual Studio Code"};
    sampleAfter(15s, *recorder);
    EXPECT_EQ(recorder->days().value("2026-03-11").value("code"), (AppDayUsage {"Visual Studio Code", 28}));
}

TEST_F(ActivityRecorderTest, ClockChangesAndDaylightSavingTime)
{
    // 01:59:55 to 03:00:10 on the night the clocks go forward is 15 s.
    clock.setNow(at(2026, 3, 29, 1, 59, 55));
    auto recorder = make();
    recorder->start();
    clock.setNow(at(2026, 3, 29, 3, 0, 10));
    recorder->sample();
    EXPECT_EQ(seconds(*recorder, "2026-03-29"), 15);

    // A clock set back loses that interval and nothing else.
    clock.setNow(clock.now().addSecs(-120));
    recorder->sample();
    EXPECT_EQ(seconds(*recorder, "2026-03-29"), 15);
    sampleAfter(15s, *recorder);
    EXPECT_EQ(seconds(*recorder, "2026-03-29"), 30);
}

TEST_F(ActivityRecorderTest, PauseSavesAndTheTimeAsleepIsNeverCounted)
{
    auto recorder = make();
    recorder->start();
    clock.advance(10s);
    system.sleep();
    EXPECT_TRUE(recorder->isPaused());
    EXPECT_EQ(seconds(*recorder, "2026-03-10"), 10);
    EXPECT_EQ(store.rows.value("2026-03-10").value("code").seconds, 10);

    // Samples while paused only move the reading time; a second pause is harmless.
    sampleAfter(15s, *recorder);
    system.sleep();
    clock.advance(std::chrono::hours(2));
    system.wake();
    sampleAfter(15s, *recorder);
    EXPECT_EQ(seconds(*recorder, "2026-03-10"), 25);
    // A resume without a pause is harmless too.
    system.wake();
    sampleAfter(15s, *recorder);
    EXPECT_EQ(seconds(*recorder, "2026-03-10"), 40);
}

TEST_F(ActivityRecorderTest, FailedSavesKeepTheDaysForTheNextSave)
{
    auto recorder = make();
    recorder->start();
    sampleAfter(15s, *recorder);
    store.failSaves = true;
    recorder->saveDirtyDays();
    EXPECT_EQ(recorder->dirty(), std::set {QStringLiteral("2026-03-10")});
    EXPECT_TRUE(store.rows.isEmpty());
    store.failSaves = false;
    recorder->saveDirtyDays();
    EXPECT_TRUE(recorder->dirty().empty());
    EXPECT_EQ(store.rows.value("2026-03-10").value("code").seconds, 15);
}

TEST_F(ActivityRecorderTest, LaunchDeletesAndSkipsDaysOlderThan400Days)
{
    // 400 calendar days before 2026-03-10 is 2025-02-03, over a change of daylight saving time.
    store.rows = {{"2025-02-02", {{"code", {"Code", 5}}}},
                  {"2025-02-03", {{"code", {"Code", 6}}}},
                  {"2026-03-09", {{"code", {"Code", 7}}}}};
    auto recorder = make();
    EXPECT_EQ(store.deletions, QStringList {"2025-02-03"});
    EXPECT_EQ(recorder->days().keys(), (QStringList {"2025-02-03", "2026-03-09"}));
    EXPECT_FALSE(store.rows.contains("2025-02-02"));

    // Days the store could not delete are still not loaded.
    store.rows.insert("2025-01-01", {{"code", {"Code", 5}}});
    store.failDeletes = true;
    auto second = make();
    EXPECT_FALSE(second->days().contains("2025-01-01"));
}

TEST_F(ActivityRecorderTest, ResetForgetsTheDaysOnlyAfterTheStoreDeletedThem)
{
    auto recorder = make();
    recorder->start();
    sampleAfter(15s, *recorder);
    recorder->saveDirtyDays();
    sampleAfter(15s, *recorder);

    store.failDeletes = true;
    EXPECT_FALSE(recorder->resetHistory());
    EXPECT_EQ(seconds(*recorder, "2026-03-10"), 30);
    EXPECT_FALSE(recorder->dirty().empty());

    store.failDeletes = false;
    int changes = 0;
    QObject::connect(recorder.get(), &ActivityRecorder::daysChanged, [&] { ++changes; });
    EXPECT_TRUE(recorder->resetHistory());
    EXPECT_TRUE(recorder->days().isEmpty());
    EXPECT_TRUE(recorder->dirty().empty());
    EXPECT_TRUE(store.rows.isEmpty());
    EXPECT_EQ(changes, 1);
    sampleAfter(15s, *recorder);
    EXPECT_EQ(seconds(*recorder, "2026-03-10"), 15);
}

TEST_F(ActivityRecorderTest, StopCountsSavesAndEndsTheTimers)
{
    ManualScheduler timed(&clock);
    ActivityRecorder recorder(store, system, berlin(), clock, timed, QStringLiteral("brenlux"));
    recorder.start();
    timed.advance(20s);
    clock.advance(7s);
    recorder.stop();
    EXPECT_EQ(store.rows.value("2026-03-10").value("code").seconds, 27);
    EXPECT_EQ(timed.pendingCount(), 0u);
    system.sleep();
    EXPECT_FALSE(recorder.isPaused());
}

TEST_F(ActivityRecorderTest, ARealStoreKeepsTheDaysForTheNextLaunch)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Activity.sqlite"));
    {
        ActivityStore file(StoreLocation::file(path));
        ASSERT_TRUE(file.save({{"2024-01-01", {{"code", {"Code", 99}}}}}));
        ActivityRecorder recorder(file, system, berlin(), clock, scheduler, QStringLiteral("brenlux"));
        recorder.start();
        sampleAfter(15s, recorder);
        sampleAfter(15s, recorder);
        recorder.stop();
    }
    clock.advance(std::chrono::hours(24));
    ActivityStore file(StoreLocation::file(path));
    ActivityRecorder next(file, system, berlin(), clock, scheduler, QStringLiteral("brenlux"));
    EXPECT_EQ(next.days(), (ActivityDays {{"2026-03-10", {{"code", {"Code", 30}}}}}));
    EXPECT_EQ(file.loadAll(), next.days());
}

} // namespace
