#include "services/ActivityPanelData.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

UserCalendar calendarIn(const char* zone, QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
{
    UserCalendar calendar;
    calendar.zone = QTimeZone(zone);
    calendar.locale = locale;
    calendar.firstWeekday = locale.firstDayOfWeek();
    return calendar;
}

const UserCalendar kBerlin = calendarIn("Europe/Berlin", QLocale(QLocale::German, QLocale::Germany));
const UserCalendar kNewYork = calendarIn("America/New_York");

QDateTime noonIn(const UserCalendar& calendar, QDate day)
{
    return QDateTime(day, QTime(12, 0), calendar.zone);
}

// Wednesday.
const QDate kToday(2026, 3, 11);

TEST(ActivityPanelDataTest, LevelsFollowTheGoal)
{
    const struct {
        double seconds;
        ActivityLevel level;
    } cases[] = {{0, ActivityLevel::none},      {299, ActivityLevel::none},     {300, ActivityLevel::low},
                 {3599, ActivityLevel::low},    {3600, ActivityLevel::medium},  {7199, ActivityLevel::medium},
                 {7200, ActivityLevel::high},   {14399, ActivityLevel::high},   {14400, ActivityLevel::full}};
    for (const auto& c : cases) {
        EXPECT_EQ(activityLevel(c.seconds, 14400), c.level) << c.seconds;
    }
}

TEST(ActivityPanelDataTest, TwentyTwoWeeksGroupedByTheMonthOfTheirSunday)
{
    const ActivityDays days {{"2026-03-08", {{"code", {"Code", 4000}}}}, {"2026-03-11", {{"code", {"Code", 300}}}},
                             {"2026-03-12", {{"code", {"Code", 9000}}}}};
    const auto layout = activityMonths(days, noonIn(kNewYork, kToday), kNewYork, ActivityRules::standard());
    std::vector<int> weekCounts;
    QStringList ids;
    QStringList labels;
    for (const ActivityMonth& month : layout.months) {
        weekCounts.push_back(static_cast<int>(month.weeks.size()));
        ids << month.id;
        labels << month.label;
        EXPECT_TRUE(month.continuous);
    }
    EXPECT_EQ(weekCounts, (std::vector {3, 5, 4, 4, 4, 2}));
    EXPECT_EQ(ids.first(), "live.activity.month.2025-10-01");
    EXPECT_EQ(ids.last(), "live.activity.month.2026-03-01");
    EXPECT_EQ(labels, (QStringList {"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    EXPECT_EQ(layout.today, (ActivityPanelData::Position {5, 1, 3}));
    EXPECT_EQ(layout.todayGlobalColumn, 21);
    using L = ActivityLevel;
    EXPECT_EQ(layout.months.back().weeks.back(),
              (std::vector {L::medium, L::none, L::none, L::low, L::outside, L::outside, L::outside}));

    // German month names.
    const auto german = activityMonths({}, noonIn(kBerlin, kToday), kBerlin, ActivityRules::standard());
    EXPECT_EQ(german.months.back().label, QString::fromUtf8("M\u00e4r"));
}

TEST(ActivityPanelDataTest, AMonthOfOneWeekHasNoLabel)
{
    // The heatmap starts on the last Sunday of November.
    const auto layout = activityMonths({}, noonIn(kNewYork, QDate(2026, 4, 28)), kNewYork, ActivityRules::standard());
    ASSERT_EQ(layout.months.front().id, "live.activity.month.2025-11-01");
    EXPECT_EQ(layout.months.front().weeks.size(), 1u);
    EXPECT_EQ(layout.months.front().label, QString());
    int weeks = 0;
    for (const auto& month : layout.months) {
        weeks += static_cast<int>(month.weeks.size());
    }
    EXPECT_EQ(weeks, 22);
}

TEST(ActivityPanelDataTest, TodayDependsOnTheZone)
{
    // Late Wednesday evening in New York is Thursday morning in Tokyo.
    const QDateTime moment(QDate(2026, 3, 12), QTime(3, 30), QTimeZone::utc());
    const auto york = activityMonths({}, moment, kNewYork, ActivityRules::standard());
    const auto tokyo = activityMonths({}, moment, calendarIn("Asia/Tokyo"), ActivityRules::standard());
    EXPECT_EQ(york.today.row, 3);
    EXPECT_EQ(tokyo.today.row, 4);
}

TEST(ActivityPanelDataTest, DayDetailListsTheFourLongestApps)
{
    ActivityDays days;
    for (int i = 1; i <= 6; ++i) {
        days["2026-03-11"].insert(QStringLiteral("app%1").arg(i), {QStringLiteral("App %1").arg(i), i * 1000.0 + 59});
    }
    const auto detail = activityDayDetail(days, kToday, ActivityRules::standard());
    EXPECT_EQ(detail.title, "Today");
    EXPECT_EQ(detail.status, "Productive day");
    EXPECT_EQ(detail.activeMinutes, (21000 + 6 * 59) / 60);
    ASSERT_EQ(detail.items.size(), 4u);
    EXPECT_EQ(detail.items[0], (LibraryActivityDayDetail::Item {"App 6", LibraryActivityDayDetail::Duration {100}}));
    EXPECT_EQ(detail.items[3].name, "App 3");

    const auto empty = activityDayDetail(days, kToday.addDays(-1), ActivityRules::standard());
    EXPECT_EQ(empty.activeMinutes, 0);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_TRUE(empty.status.isEmpty());
}

TEST(ActivityPanelDataTest, CellsAndKeysFindTheirDays)
{
    const ActivityDays days {{"2026-03-10", {{"code", {"Code", 600}}}}};
    const QDateTime now = noonIn(kNewYork, kToday);
    const auto rules = ActivityRules::standard();
    const auto today = activityDay(5, 1, 3, days, now, kNewYork, rules);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->id, "live.activity.today");
    EXPECT_EQ(today->detail.title, "Today");
    EXPECT_EQ(today->libraryDay, (LibraryActivityCellID {3, 21}));
    EXPECT_EQ(today->dateKey, "2026-03-11");

    const auto yesterday = activityDay(5, 1, 2, days, now, kNewYork, rules);
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->id, "live.activity.day.2026-03-10");
    EXPECT_EQ(yesterday->detail.title, "Tuesday, March 10");
    EXPECT_EQ(yesterday->detail.activeMinutes, 10);

    const auto first = activityDay(0, 0, 0, days, now, kNewYork, rules);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dateKey, "2025-10-12");

    for (const auto& [month, column, row] : {std::tuple {5, 1, 4}, std::tuple {5, 0, 7}, std::tuple {5, 2, 0},
                                             std::tuple {6, 0, 0}, std::tuple {-1, 0, 0}}) {
        EXPECT_FALSE(activityDay(month, column, row, days, now, kNewYork, rules)) << month << column << row;
    }

    EXPECT_EQ(activityDayForKey("2026-03-10", days, now, kNewYork, rules), yesterday);
    EXPECT_EQ(activityDayForKey("2025-10-12", days, now, kNewYork, rules), first);
    for (const char* key : {"2026-3-10", "2025-10-11", "2026-03-12", "today", "2026-02-30"}) {
        EXPECT_FALSE(activityDayForKey(QString::fromLatin1(key), days, now, kNewYork, rules)) << key;
    }

    const auto layout = activityMonths(days, now, kNewYork, rules);
    EXPECT_EQ(activityToday(layout, days, now, kNewYork, rules), *today);
}

} // namespace
