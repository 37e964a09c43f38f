#include "services/LibraryActivitySummary.h"

#include "services/ActivityFakes.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

UserCalendar usCalendar()
{
    return test::newYorkCalendar();
}

QDateTime noon(QDate day, const UserCalendar& calendar = usCalendar())
{
    return QDateTime(day, QTime(12, 0), calendar.zone);
}

ActivityDays daysWith(std::initializer_list<std::pair<QDate, double>> entries)
{
    ActivityDays days;
    for (const auto& [day, seconds] : entries) {
        days[activityDayKey(day)].insert(QStringLiteral("code"), {QStringLiteral("Code"), seconds});
    }
    return days;
}

TEST(LibraryActivitySummaryTest, NothingWithoutAnyTime)
{
    EXPECT_FALSE(makeLibraryActivitySummary({}, noon(QDate(2026, 3, 11)), usCalendar(), ActivityRules::standard()));
    EXPECT_FALSE(makeLibraryActivitySummary(daysWith({{QDate(2026, 3, 11), 0}}), noon(QDate(2026, 3, 11)), usCalendar(),
                                            ActivityRules::standard()));
}

TEST(LibraryActivitySummaryTest, TheHeatmapCoversTheHistoryUpToToday)
{
    ActivityRules rules = ActivityRules::standard();
    const QDate today(2026, 3, 11); // Wednesday
    for (const auto& [months, columns] : {std::pair {3, 13}, std::pair {6, 26}, std::pair {12, 52}}) {
        rules.historyMonths = months;
        const auto summary = makeLibraryActivitySummary(daysWith({{today, 600}}), noon(today), usCalendar(), rules);
        ASSERT_TRUE(summary);
        ASSERT_EQ(summary->heatmap.size(), 7u);
        for (const auto& row : summary->heatmap) {
            EXPECT_EQ(static_cast<int>(row.size()), columns);
        }
        const int last = columns - 1;
        EXPECT_EQ(summary->heatmap[3][static_cast<std::size_t>(last)], ActivityLevel::low);
        for (int row = 4; row < 7; ++row) {
            EXPECT_EQ(summary->heatmap[static_cast<std::size_t>(row)][static_cast<std::size_t>(last)], ActivityLevel::outside);
            EXPECT_FALSE(summary->dayDetails.contains({row, last}));
        }
        EXPECT_EQ(summary->dayDetails.size(), columns * 7 - 3);
        EXPECT_EQ(summary->dayDetails.value({3, last}).title, "Today");
        EXPECT_EQ(summary->dayDetails.value({2, last}).title, "Tuesday, March 10");
        EXPECT_EQ(summary->overviewLastMonth, "March");
        EXPECT_TRUE(summary->overviewFromEnd);
        EXPECT_TRUE(summary->topWorkspaces.empty());
    }
}

TEST(LibraryActivitySummaryTest, AMonthTailInTheFirstColumnGivesWayToTheNextLabel)
{
    ActivityRules rules = ActivityRules::standard();
    rules.historyMonths = 3;
    // Thirteen columns from Sunday, November 30.
    const QDate today(2026, 2, 24);
    const auto summary = makeLibraryActivitySummary(daysWith({{today, 600}}), noon(today), usCalendar(), rules);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->overviewFirstMonth, "November");
    EXPECT_EQ(summary->monthLabels,
              (std::vector<LibraryActivityMonthLabel> {{1, "Dec"}, {5, "Jan"}, {9, "Feb"}}));
    EXPECT_EQ(summary->months, (QStringList {"Dec", "Jan", "Feb"}));
}

TEST(LibraryActivitySummaryTest, Streaks)
{
    const QDate today(2026, 3, 11);
    const auto summaryOf = [&](const ActivityDays& days, bool productiveOnly = false) {
        ActivityRules rules = ActivityRules::standard();
        rules.countProductiveDaysOnly = productiveOnly;
        rules.goalSeconds = 3600;
        return *makeLibraryActivitySummary(days, noon(today), usCalendar(), rules);
    };
    const QDate d1 = today.addDays(-1), d2 = today.addDays(-2), d3 = today.addDays(-3);
    // Nothing yet today: the streak runs to yesterday.
    EXPECT_EQ(summaryOf(daysWith({{d1, 300}, {d2, 400}, {d3, 500}})).currentStreakDays, 3);
    EXPECT_EQ(summaryOf(daysWith({{today, 300}, {d1, 300}, {d2, 400}, {d3, 500}})).currentStreakDays, 4);
    // 299 s breaks it.
    const auto broken = summaryOf(daysWith({{today, 300}, {d1, 299}, {d2, 400}, {d3, 500}}));
    EXPECT_EQ(broken.currentStreakDays, 1);
    EXPECT_EQ(broken.bestStreakDays, 2);
    // Productive days only.
    const auto productive = summaryOf(daysWith({{today, 3600}, {d1, 3599}, {d2, 3600}, {d3, 3600}}), true);
    EXPECT_EQ(productive.currentStreakDays, 1);
    EXPECT_EQ(productive.bestStreakDays, 2);
    // The 1st, 2nd and 4th of a month.
    const auto best = summaryOf(daysWith({{QDate(2026, 1, 1), 600}, {QDate(2026, 1, 2), 600}, {QDate(2026, 1, 4), 600}}));
    EXPECT_EQ(best.bestStreakDays, 2);
    EXPECT_EQ(best.currentStreakDays, 0);
}

TEST(LibraryActivitySummaryTest, WeekMonthAndRecentDays)
{
    ActivityRules rules = ActivityRules::standard();
    rules.goalSeconds = 3600;
    // Monday the 2nd of March: the week and the month so far.
    const QDate monday(2026, 3, 2);
    const ActivityDays days = daysWith({{monday, 3600}, {QDate(2026, 3, 1), 7200}});
    const auto summary = makeLibraryActivitySummary(days, noon(monday), usCalendar(), rules);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->thisWeekMinutes, 60);
    ASSERT_EQ(summary->breakdown.size(), 1u);
    EXPECT_EQ(summary->breakdown[0].minutes, 60);
    EXPECT_EQ(summary->productiveDaysOutOf, 2);
    EXPECT_EQ(summary->productiveDays, 2);

    const auto first = makeLibraryActivitySummary(days, noon(QDate(2026, 3, 1)), usCalendar(), rules);
    EXPECT_EQ(first->productiveDaysOutOf, 1);

    ASSERT_EQ(summary->recentDays.size(), 5u);
    EXPECT_EQ(summary->recentDays[0], (LibraryActivityRow {"live.recent.2026-03-02", "Today", 60, LibraryActivityTone::green}));
    EXPECT_EQ(summary->recentDays[1].title, "Yesterday");
    EXPECT_EQ(summary->recentDays[2], (LibraryActivityRow {"live.recent.2026-02-28", "Saturday", 0, LibraryActivityTone::red}));
    EXPECT_EQ(summary->recentDays[4].id, "live.recent.2026-02-26");

    // A Monday-first summary in a locale whose weeks start on Sunday, in another zone and language.
    UserCalendar german = usCalendar();
    german.zone = QTimeZone("Europe/Berlin");
    german.locale = QLocale(QLocale::German, QLocale::Germany);
    const auto inGerman = makeLibraryActivitySummary(days, noon(monday, german), german, rules);
    EXPECT_EQ(inGerman->thisWeekMinutes, 60);
    EXPECT_EQ(inGerman->recentDays[2].title, "Samstag");
    EXPECT_EQ(inGerman->overviewLastMonth, QString::fromUtf8("M\u00e4rz"));
}

TEST(LibraryActivitySummaryTest, TopAppsNeedAWholeMinuteAndKeepTheFiveLongest)
{
    const QDate today(2026, 3, 11);
    ActivityDays days;
    days[activityDayKey(today)].insert("short", {"Short", 59});
    for (int i = 1; i <= 10; ++i) {
        days[activityDayKey(today.addDays(-i))].insert(QStringLiteral("app%1").arg(i), {QStringLiteral("App %1").arg(i), i * 60.0});
    }
    days[activityDayKey(today.addDays(-30))].insert("old", {"Old", 99999});
    const auto summary = makeLibraryActivitySummary(days, noon(today), usCalendar(), ActivityRules::standard());
    ASSERT_TRUE(summary);
    QStringList ids;
    for (const auto& row : summary->topApps) {
        ids << row.id;
    }
    EXPECT_EQ(ids, (QStringList {"app10", "app9", "app8", "app7", "app6"}));
    EXPECT_EQ(summary->topApps[0].tone, LibraryActivityTone::red);
    EXPECT_EQ(topActivityRows({activityDayKey(today)}, days, ActivityRules::standard()).size(), 0u);
}

TEST(LibraryActivitySummaryTest, TonesAgainstTheGoal)
{
    EXPECT_EQ(activityTone(100, 100), LibraryActivityTone::green);
    EXPECT_EQ(activityTone(25, 100), LibraryActivityTone::yellow);
    EXPECT_EQ(activityTone(24.9, 100), LibraryActivityTone::red);
}

} // namespace
