#include "services/ActivityRules.h"

#include "library/LibraryTypes.h"
#include "preferences/SettingsSections.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

TEST(ActivityRulesTest, GoalComesFromHoursAndMinutesWithFourHoursWhenNothingIsAboveZero)
{
    const struct {
        std::optional<qint64> hours;
        std::optional<qint64> minutes;
        double goal;
    } cases[] = {{{}, {}, 14400}, {0, 30, 1800}, {2, {}, 7200}, {0, 0, 14400}, {1, 15, 4500}, {-1, 0, 14400}};
    for (const auto& c : cases) {
        ActivitySettings settings = ActivitySettings::standard();
        settings.dailyGoalHours = c.hours;
        settings.dailyGoalMinutes = c.minutes;
        EXPECT_EQ(ActivityRules::from(settings, {}).goalSeconds, c.goal)
            << c.hours.value_or(-99) << "h " << c.minutes.value_or(-99) << "m";
    }
}

TEST(ActivityRulesTest, SettingsCarryOverWithTheHistoryInMonths)
{
    ActivitySettings settings = ActivitySettings::standard();
    settings.enabledSources = {ActivitySource::gitActivity};
    settings.countProductiveDaysOnly = true;
    settings.showCurrentStreak = false;
    settings.showBestStreak = true;
    for (const auto& [range, months] : {std::pair {ActivityHistoryRange::threeMonths, 3},
                                        std::pair {ActivityHistoryRange::sixMonths, 6},
                                        std::pair {ActivityHistoryRange::twelveMonths, 12}}) {
        settings.history = range;
        const ActivityRules rules = ActivityRules::from(settings, {QStringLiteral("x")});
        EXPECT_EQ(rules.historyMonths, months);
        EXPECT_EQ(rules.sources, std::set {ActivitySource::gitActivity});
        EXPECT_EQ(rules.workspaceBundles, std::set {QStringLiteral("x")});
        EXPECT_TRUE(rules.countProductiveDaysOnly);
        EXPECT_FALSE(rules.showCurrentStreak);
        EXPECT_TRUE(rules.showBestStreak);
    }
}

TEST(ActivityRulesTest, AppsAreSortedIntoSourcesByExactIdsAndPrefixes)
{
    const struct {
        const char* bundle;
        ActivitySource source;
    } cases[] = {
        {"com.jetbrains.pycharm", ActivitySource::codingTime},
        {"com.jetbrains", ActivitySource::generalAppUsage},
        {"com.apple.dt.Xcode.beta", ActivitySource::generalAppUsage},
        {"com.microsoft.vscode", ActivitySource::generalAppUsage},
        {"com.adobe.Photoshop", ActivitySource::designActivity},
        {"com.raycast.macos", ActivitySource::aiSessions},
        {"com.sublimemerge", ActivitySource::gitActivity},
        // Desktop ids.
        {"code", ActivitySource::codingTime},
        {"Code", ActivitySource::generalAppUsage},
        {"jetbrains-idea", ActivitySource::codingTime},
        {"jetbrains", ActivitySource::generalAppUsage},
        {"org.gnome.Terminal", ActivitySource::codingTime},
        {"sublime_merge", ActivitySource::gitActivity},
        {"org.inkscape.Inkscape", ActivitySource::designActivity},
        {"firefox", ActivitySource::generalAppUsage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivityRules::source(QString::fromLatin1(c.bundle)), c.source) << c.bundle;
    }
}

TEST(ActivityRulesTest, FilteringKeepsTheAppsOfTheChosenSourcesAndDropsEmptiedDays)
{
    const ActivityDays days {
        {"2026-03-01", {{"code", {"Code", 100}}, {"firefox", {"Firefox", 50}}, {"gimp", {"GIMP", 20}}}},
        {"2026-03-02", {{"firefox", {"Firefox", 30}}}},
        {"2026-03-03", {}},
    };
    ActivityRules rules = ActivityRules::standard();
    // All six: unchanged, empty days included.
    EXPECT_EQ(rules.filteredDays(days), days);

    rules.sources = {ActivitySource::codingTime};
    EXPECT_EQ(rules.filteredDays(days), (ActivityDays {{"2026-03-01", {{"code", {"Code", 100}}}}}));

    // Workspace apps count under workspaceActivity whatever their own source.
    rules.sources = {ActivitySource::workspaceActivity};
    rules.workspaceBundles = {QStringLiteral("firefox")};
    EXPECT_EQ(rules.filteredDays(days), (ActivityDays {{"2026-03-01", {{"firefox", {"Firefox", 50}}}},
                                                       {"2026-03-02", {{"firefox", {"Firefox", 30}}}}}));
    // An editor in a workspace counts with either source.
    rules.workspaceBundles = {QStringLiteral("code")};
    EXPECT_TRUE(rules.includes(QStringLiteral("code")));
    rules.sources = {ActivitySource::codingTime};
    EXPECT_TRUE(rules.includes(QStringLiteral("code")));

    rules.sources = {};
    EXPECT_TRUE(rules.filteredDays(days).isEmpty());
}

TEST(ActivityRulesTest, WorkspaceAppsAreTheAppIdsOfSavedWorkspaces)
{
    LibraryWorkspace first;
    first.details = LibraryWorkspaceDetails {{LibraryApp {QStringLiteral("app:code"), {}, {}},
                                              LibraryApp {QStringLiteral("app:"), {}, {}},
                                              LibraryApp {QStringLiteral("pin-app.7"), {}, {}}},
                                             {}};
    LibraryWorkspace second; // no details
    second.items = {LibraryApp {QStringLiteral("app:firefox"), {}, {}}};
    EXPECT_EQ(workspaceBundles({first, second}), std::set {QStringLiteral("code")});
}

} // namespace
