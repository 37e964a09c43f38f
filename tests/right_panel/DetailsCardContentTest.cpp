#include "right_panel/details/DetailsCardContent.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

UsageRing ringWith(AIUsageDetails details, double fraction = 0.42, bool unknown = false)
{
    return UsageRing {"live.ring.codex", RingLogo {"logo/codex", QSizeF(18, 18)}, fraction, RingAccent::cyan, details, unknown};
}

AIUsageDetails fullDetails()
{
    AIUsageDetails details;
    details.serviceName = "Codex";
    details.sessionTitle = "Session";
    details.sessionResets = "Resets in 2h";
    details.weeklyTitle = "Weekly";
    details.weeklyUsed = 0.25;
    details.weeklyResets = "Resets Monday";
    details.lastUsed = "Last used 5 min ago";
    return details;
}

TEST(UsagePercentText, RoundsHalvesUpAndCapsAtTheWholeLimit)
{
    const std::vector<std::pair<double, QString>> cases {
        {-0.2, "0%"}, {0, "0%"}, {0.004, "0%"}, {0.005, "1%"}, {0.125, "13%"}, {0.42, "42%"}, {1, "100%"}, {1.7, "100%"}};
    for (const auto& [fraction, text] : cases) {
        EXPECT_EQ(usagePercentText(fraction), text) << fraction;
    }
}

TEST(AIUsageCardContent, SectionsFollowTheVisibilityAndTheRing)
{
    const auto full = AIUsageCardContent::make(ringWith(fullDetails()), {});
    ASSERT_TRUE(full);
    ASSERT_EQ(full->sections.size(), 2u);
    EXPECT_EQ(full->sections[0], (AIUsageCardContent::Section {"Session", 0.42, QString("Resets in 2h"), true, std::nullopt}));
    EXPECT_EQ(full->sections[1].used, 0.25);
    EXPECT_EQ(full->lastUsed, QString("Last used 5 min ago"));
    EXPECT_EQ(full->logo.assetName, "logo/codex");
    EXPECT_EQ(full->cardHeight(), 183);

    // An unknown ring has no session fraction; a reported "none" wins over the ring's fraction.
    auto unknown = AIUsageCardContent::make(ringWith(fullDetails(), 0.42, true), {});
    EXPECT_FALSE(unknown->sections[0].used);
    auto notReported = fullDetails();
    notReported.sessionUsed = std::optional<double> {};
    EXPECT_FALSE(AIUsageCardContent::make(ringWith(notReported), {})->sections[0].used);
    notReported.sessionUsed = std::optional<double> {0.9};
    EXPECT_EQ(AIUsageCardContent::make(ringWith(notReported), {})->sections[0].used, 0.9);

    // Empty reset texts and hidden reset texts are left out.
    auto emptyReset = fullDetails();
    emptyReset.sessionResets.clear();
    EXPECT_FALSE(AIUsageCardContent::make(ringWith(emptyReset), {})->sections[0].resets);
    AIUsageDetailVisibility noResets;
    noResets.resetTime = false;
    const auto withoutResets = AIUsageCardContent::make(ringWith(fullDetails()), noResets);
    for (const auto& section : withoutResets->sections) {
        EXPECT_FALSE(section.resets);
    }

    // Everything hidden, or no details: no card.
    EXPECT_FALSE(AIUsageCardContent::make(ringWith(fullDetails()), {false, false, true, true, false}));
    UsageRing bare = ringWith(fullDetails());
    bare.details.reset();
    EXPECT_FALSE(AIUsageCardContent::make(bare, {}));
    // An empty last-use text still counts as a line.
    auto emptyLast = fullDetails();
    emptyLast.lastUsed.clear();
    EXPECT_TRUE(AIUsageCardContent::make(ringWith(emptyLast), {false, false, true, true, true}));
}

TEST(AIUsageCardContent, StatusOnlyShowsTheStatusWhateverIsHidden)
{
    auto details = fullDetails();
    details.statusOnly = true;
    details.lastUsed = "Signed out";
    const auto content = AIUsageCardContent::make(ringWith(details), {false, false, false, false, false});
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->sections.empty());
    EXPECT_EQ(content->lastUsed, QString("Signed out"));
    EXPECT_EQ(content->cardHeight(), 63);
    EXPECT_EQ(content->accessibilityText(), "Codex usage. Signed out");
}

TEST(AIUsageCardContent, HeightsPerSectionAndLine)
{
    struct Case {
        int sections;
        bool lastUsed;
        double height;
    };
    for (const Case& item : {Case {0, true, 63}, Case {1, false, 94}, Case {1, true, 123}, Case {2, false, 154},
                             Case {2, true, 183}}) {
        AIUsageCardContent content;
        content.sections.resize(item.sections);
        if (item.lastUsed) {
            content.lastUsed = QString();
        }
        EXPECT_EQ(content.cardHeight(), item.height) << item.sections << item.lastUsed;
    }
}

TEST(AIUsageCardContent, SpokenText)
{
    AIUsageCardContent content;
    content.serviceName = "Codex";
    content.sections = {{"Session", 0.25, QString("Resets in 2h"), true, std::nullopt}};
    EXPECT_EQ(content.accessibilityText(), "Codex usage. Session: 25% used, 75% remaining, resets in 2h");

    content.sections = {{"Session", 1.2, std::nullopt, true, std::nullopt},
                        {"Weekly", std::nullopt, std::nullopt, true, std::nullopt},
                        {"Monthly", std::nullopt, std::nullopt, false, QString("Not tracked")}};
    content.lastUsed = QString("Last used today");
    EXPECT_EQ(content.accessibilityText(), "Codex usage. Session: 100% used, 0% remaining. Weekly: Not reported. "
                                           "Monthly: Not tracked. Last used today");
}

TEST(AIUsageDisplaySettings, ResetTimesNeedBothSettings)
{
    AIUsageSettings settings;
    settings.showSessionUsage = true;
    settings.showResetTime = true;
    settings.showRemainingUsage = true;
    settings.percentageMode = UsagePercentageMode::remaining;
    settings.showPercentageBelowRing = true;
    auto display = AIUsageDisplaySettings::from(settings);
    EXPECT_EQ(display.visibility, (AIUsageDetailVisibility {true, false, false, true, false}));
    EXPECT_EQ(display.rings, (AIUsageRingDisplay {UsagePercentageMode::remaining, true}));
    settings.showResetTimeOnHover = true;
    EXPECT_TRUE(AIUsageDisplaySettings::from(settings).visibility.resetTime);
}

RightPanelActivityDay activityDay()
{
    RightPanelActivityDay day;
    day.id = "live.activity.today";
    day.detail.title = "Today";
    day.detail.status = "Productive day";
    day.detail.activeMinutes = 125;
    day.detail.items = {{"Xcode", LibraryActivityDayDetail::Duration {65}},
                        {"Claude", LibraryActivityDayDetail::Sessions {1}},
                        {"Git", LibraryActivityDayDetail::Commits {3}}};
    day.icons["Claude"] = RightPanelActivityIcon {"icon/claude", QSizeF(15.2, 15.2), true};
    return day;
}

TEST(ActivityDayCardContent, RowsStatusAndSpokenText)
{
    const auto content = ActivityDayCardContent::make(activityDay(), true);
    EXPECT_EQ(content.title, "Today");
    EXPECT_EQ(content.status, QString("Productive day"));
    EXPECT_EQ(content.active, "2h 05m active");
    ASSERT_EQ(content.rows.size(), 3u);
    EXPECT_EQ(content.rows[0].value, "1h 05m");
    EXPECT_EQ(content.rows[1].value, "1 session");
    EXPECT_EQ(content.rows[2].value, "3 commits");
    EXPECT_FALSE(content.rows[0].icon);
    EXPECT_EQ(content.rows[1].icon->assetName, "icon/claude");
    EXPECT_EQ(content.accessibilityText(),
              "Today. Productive day. 2h 05m active. Xcode, 1h 05m. Claude, 1 session. Git, 3 commits");

    EXPECT_FALSE(ActivityDayCardContent::make(activityDay(), false).status);
    auto empty = activityDay();
    empty.detail.status.clear();
    const auto noStatus = ActivityDayCardContent::make(empty, true);
    EXPECT_FALSE(noStatus.status);
    EXPECT_FALSE(noStatus.accessibilityText().contains("Productive"));
}

TEST(ActivityDayCardContent, HeightsGrowByRowAndIcon)
{
    ActivityDayCardContent content;
    EXPECT_EQ(content.cardHeight(), 65);
    content.rows.resize(3);
    EXPECT_EQ(content.cardHeight(), 140);
    content.rows[0].icon = RightPanelActivityIcon {"icon", QSizeF(15.2, 15.2), false};
    EXPECT_EQ(ActivityDayCardContent::rowHeight(content.rows[0]), 16);
    content.rows[1].icon = RightPanelActivityIcon {"icon", QSizeF(10, 10), false};
    EXPECT_EQ(ActivityDayCardContent::rowHeight(content.rows[1]), 13);
    EXPECT_EQ(content.cardHeight(), 143);
    content.rows.resize(5);
    EXPECT_GT(content.cardHeight(), 183) << "five rows are taller than the details window";
}

} // namespace
} // namespace brenlux::test
