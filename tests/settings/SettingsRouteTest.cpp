// Which view the settings window shows for the model's navigation values.
#include "preferences/SettingsModel.h"
#include "settings/SettingsRoute.h"

#include <gtest/gtest.h>

namespace brenlux {
namespace {

struct Connected final : UsageConnectionReporting {
    bool countsAsConnected() const override { return true; }
};

struct RouteCase {
    const char* name;
    SettingsPage page;
    std::optional<AIService> detail;
    std::optional<QString> unavailable;
    bool claude, codex, cursor, gemini;
    bool calendarList;
    SettingsRoute expected;
};

TEST(SettingsRoute, FollowsTheNavigationValues)
{
    const QString known = AICatalog::entries().front().id;
    const RouteCase cases[] = {
        {"fresh model", SettingsPage::general, {}, {}, false, false, false, false, false, SettingsRoute::general},
        {"calendar", SettingsPage::calendar, {}, {}, false, false, false, false, false, SettingsRoute::calendar},
        {"calendar list", SettingsPage::calendar, {}, {}, false, false, false, false, true, SettingsRoute::calendarList},
        {"ai list", SettingsPage::aiUsage, {}, {}, true, true, true, true, false, SettingsRoute::aiUsageList},
        {"claude without controller", SettingsPage::aiUsage, AIService::claude, {}, false, false, false, false, false,
         SettingsRoute::claudeService},
        {"codex", SettingsPage::aiUsage, AIService::codex, {}, false, true, false, false, false,
         SettingsRoute::codexService},
        {"codex without controller", SettingsPage::aiUsage, AIService::codex, {}, true, false, true, true, false,
         SettingsRoute::aiUsageList},
        {"cursor without controller", SettingsPage::aiUsage, AIService::cursor, {}, true, true, false, true, false,
         SettingsRoute::aiUsageList},
        {"gemini", SettingsPage::aiUsage, AIService::gemini, {}, false, false, false, true, false,
         SettingsRoute::cliService},
        {"grok without controller", SettingsPage::aiUsage, AIService::grok, {}, true, true, true, true, false,
         SettingsRoute::aiUsageList},
        {"unavailable tool", SettingsPage::aiUsage, AIService::other, known, false, false, false, false, false,
         SettingsRoute::unavailableAI},
        {"unknown tool with claude", SettingsPage::aiUsage, AIService::other, QStringLiteral("nope"), true, false,
         false, false, false, SettingsRoute::otherAIs},
        {"unknown tool without claude", SettingsPage::aiUsage, AIService::other, QStringLiteral("nope"), false,
         false, false, false, false, SettingsRoute::aiUsageList},
        {"about", SettingsPage::about, {}, {}, false, false, false, false, false, SettingsRoute::about},
    };
    Connected connected;
    for (const RouteCase& c : cases) {
        SettingsModel model;
        model.claudeUsage = c.claude ? &connected : nullptr;
        model.codexUsage = c.codex ? &connected : nullptr;
        model.cursorUsage = c.cursor ? &connected : nullptr;
        if (c.gemini) {
            model.cliUsage[AIService::gemini] = &connected;
        }
        model.setSelectedPage(c.page);
        model.setAIUsageDetail(c.detail);
        model.setUnavailableDetail(c.unavailable);
        model.setShowsCalendarList(c.calendarList);
        EXPECT_EQ(settingsRoute(model), c.expected) << c.name;
    }
}

TEST(SettingsRoute, ASidebarClickLeavesTheSubPages)
{
    SettingsModel model;
    model.setSelectedPage(SettingsPage::calendar);
    model.setShowsCalendarList(true);
    selectSettingsPage(model, SettingsPage::calendar);
    EXPECT_EQ(settingsRoute(model), SettingsRoute::calendar) << "the selected page's own item leaves its list";

    model.setShowsCalendarList(true);
    selectSettingsPage(model, SettingsPage::general);
    selectSettingsPage(model, SettingsPage::calendar);
    EXPECT_EQ(settingsRoute(model), SettingsRoute::calendar);

    model.setSelectedPage(SettingsPage::aiUsage);
    model.setAIUsageDetail(AIService::claude);
    model.setShowsClaudeCode(true);
    selectSettingsPage(model, SettingsPage::aiUsage);
    EXPECT_EQ(settingsRoute(model), SettingsRoute::aiUsageList);
    EXPECT_FALSE(model.showsClaudeCode());
}

} // namespace
} // namespace brenlux
