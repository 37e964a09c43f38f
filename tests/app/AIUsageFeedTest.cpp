#include "app/AIUsageFeed.h"

#include "core/Clock.h"
#include "core/Scheduler.h"

#include <gtest/gtest.h>

using namespace brenlux;
using CLIKind = CLIUsageReading::Kind;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

AIUsageReadings nothingConnected()
{
    AIUsageReadings readings;
    for (AIService service : {AIService::gemini, AIService::grok, AIService::kimi}) {
        readings.cli[service] = CLIUsageReading::of(CLIKind::notConnected);
    }
    return readings;
}

std::vector<QString> ids(const std::optional<std::vector<UsageRing>>& rings)
{
    std::vector<QString> result;
    for (const auto& ring : rings.value_or(std::vector<UsageRing> {})) {
        result.push_back(ring.id);
    }
    return result;
}

} // namespace

TEST(AIUsageFeed, StoredRingWindows)
{
    QVariantMap stored {{"claude", "weekly"}, {"codex", "monthly"}, {"nobody", "session"}, {"kimi", 3}, {"grok", "session"}};
    EXPECT_EQ(ringWindowsFromStored(stored),
              (std::map<AIService, AIRingWindow> {{AIService::claude, AIRingWindow::weekly}, {AIService::grok, AIRingWindow::session}}));
    EXPECT_TRUE(ringWindowsFromStored(QVariant(QStringLiteral("claude"))).empty());
    EXPECT_TRUE(ringWindowsFromStored(QVariant(QVariantList {QStringLiteral("claude")})).empty());
    EXPECT_TRUE(ringWindowsFromStored(QVariant()).empty());
    const std::map<AIService, AIRingWindow> windows {{AIService::claude, AIRingWindow::weekly}, {AIService::kimi, AIRingWindow::session}};
    EXPECT_EQ(ringWindowsFromStored(storedRingWindows(windows)), windows);
    EXPECT_EQ(storedRingWindows(windows).value("claude").toString(), "weekly");
}

TEST(AIUsageFeed, RingsFollowTheRingOrder)
{
    auto readings = nothingConnected();
    EXPECT_FALSE(usageRings(readings, {}, {AIService::claude, AIService::grok}, kNow)); // empty is none

    readings.cli[AIService::grok] = CLIUsageReading::reported(CLIUsageWindow {40, 300, std::nullopt, "Session"}, std::nullopt, std::nullopt, kNow);
    readings.cli[AIService::kimi] = CLIUsageReading::of(CLIKind::signInExpired);
    readings.cursor = CursorUsageReading::reported(10, 100, std::nullopt, kNow);
    EXPECT_EQ(ids(usageRings(readings, {}, {AIService::kimi, AIService::cursor, AIService::grok}, kNow)),
              (std::vector<QString> {"live.ring.kimi", "live.ring.cursor", "live.ring.grok"}));
    // A connected tool missing from the order has no ring.
    EXPECT_EQ(ids(usageRings(readings, {}, {AIService::grok}, kNow)), (std::vector<QString> {"live.ring.grok"}));
}

TEST(AIUsageFeed, SetupCards)
{
    struct Case {
        const char* name;
        std::function<void(AIUsageReadings&)> change;
        CalendarAuthorization calendar;
        std::map<SettingsWidget, RightPanelSetup> expected;
    };
    const auto claude = RightPanelSetup::claude();
    const std::vector<Case> cases = {
        {"nothing connected, calendar never asked", [](AIUsageReadings&) {}, CalendarAuthorization::notDetermined,
         {{SettingsWidget::aiUsage, claude}, {SettingsWidget::calendar, RightPanelSetup::calendar(false)}}},
        {"not signed in still counts as nothing", [](AIUsageReadings& r) { r.cli[AIService::gemini] = CLIUsageReading::of(CLIKind::notSignedIn); },
         CalendarAuthorization::allowed, {{SettingsWidget::aiUsage, claude}}},
        {"an expired sign-in keeps the card away", [](AIUsageReadings& r) { r.cli[AIService::kimi] = CLIUsageReading::of(CLIKind::signInExpired); },
         CalendarAuthorization::denied, {{SettingsWidget::calendar, RightPanelSetup::calendar(true)}}},
        {"checking keeps the card away", [](AIUsageReadings& r) { r.cli[AIService::grok] = CLIUsageReading::of(CLIKind::checking); },
         CalendarAuthorization::restricted, {{SettingsWidget::calendar, RightPanelSetup::calendar(true)}}},
        {"Claude waiting for its report", [](AIUsageReadings& r) { r.claude = ClaudeUsageReading::of(ClaudeUsageReading::Kind::waitingForReport); },
         CalendarAuthorization::writeOnly, {{SettingsWidget::calendar, RightPanelSetup::calendar(true)}}},
        {"Codex folder unavailable", [](AIUsageReadings& r) { r.codex = CodexUsageReading::of(CodexUsageReading::Kind::folderUnavailable); },
         CalendarAuthorization::allowed, {}},
    };
    for (const auto& c : cases) {
        auto readings = nothingConnected();
        c.change(readings);
        EXPECT_EQ(setupCards(readings, c.calendar), c.expected) << c.name;
    }
}

TEST(AIUsageFeed, TimersKeepTheirOwnPhaseAndActivationRefreshesAll)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    std::map<QString, int> counts;
    auto counter = [&counts](const QString& name) { return [&counts, name] { ++counts[name]; }; };
    AIUsageRefresher refresher;
    refresher.startRefreshing(scheduler, {{AIUsageRefresher::kClaude, counter("claude")},
                                          {AIUsageRefresher::kCodex, counter("codex")},
                                          {AIUsageRefresher::kCursor, counter("cursor")},
                                          {AIUsageRefresher::kCommandLine, counter("cli")}});
    scheduler.advance(std::chrono::seconds(45));
    refresher.refreshAll(); // back in the app after 45 s
    EXPECT_EQ(counts, (std::map<QString, int> {{"claude", 2}, {"codex", 1}, {"cursor", 1}, {"cli", 1}}));
    scheduler.advance(std::chrono::seconds(15)); // 60 s: Claude's second tick, Codex's first
    EXPECT_EQ(counts["claude"], 3);
    EXPECT_EQ(counts["codex"], 2);
    scheduler.advance(std::chrono::seconds(240));
    EXPECT_EQ(counts, (std::map<QString, int> {{"claude", 11}, {"codex", 6}, {"cursor", 2}, {"cli", 2}}));
}
