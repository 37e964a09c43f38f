// A panel error's link selects its settings page on the settings model.
#include "ui/PanelErrorNavigation.h"

#include "preferences/SettingsModel.h"

#include <gtest/gtest.h>

using namespace brenlux;

TEST(PanelErrorNavigation, ClaudeCodeOpensItsPageInTheNotFoundState)
{
    SettingsModel settings;
    openErrorDestination(settings, PanelErrorDestination::claudeCodeNotFound);
    EXPECT_EQ(settings.selectedPage(), SettingsPage::aiUsage);
    EXPECT_EQ(settings.aiUsageDetail(), AIService::claude);
    EXPECT_TRUE(settings.showsClaudeCode());
    EXPECT_EQ(settings.claudeCodeRouteOverride(), ClaudeCodeSample::notFound);
}

TEST(PanelErrorNavigation, OtherDestinationsSelectTheirPageAndCloseClaudeCode)
{
    const std::pair<PanelErrorDestination, SettingsPage> cases[] = {
        {PanelErrorDestination::appsAndPermissions, SettingsPage::appsAndPermissions},
        {PanelErrorDestination::calendar, SettingsPage::calendar},
        {PanelErrorDestination::aiUsage, SettingsPage::aiUsage},
    };
    for (const auto& [destination, page] : cases) {
        SettingsModel settings;
        openErrorDestination(settings, PanelErrorDestination::claudeCodeNotFound);
        openErrorDestination(settings, destination);
        EXPECT_EQ(settings.selectedPage(), page);
        EXPECT_FALSE(settings.showsClaudeCode());
        EXPECT_EQ(settings.aiUsageDetail(), std::nullopt);
        EXPECT_EQ(settings.claudeCodeRouteOverride(), std::nullopt);
    }
}
