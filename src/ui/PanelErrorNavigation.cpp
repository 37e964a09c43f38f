#include "ui/PanelErrorNavigation.h"

#include "preferences/SettingsModel.h"

namespace brenlux {

void openErrorDestination(SettingsModel& settings, PanelErrorDestination destination)
{
    switch (destination) {
    case PanelErrorDestination::appsAndPermissions:
        settings.setSelectedPage(SettingsPage::appsAndPermissions);
        settings.returnToAIUsageList();
        return;
    case PanelErrorDestination::calendar:
        settings.setSelectedPage(SettingsPage::calendar);
        settings.returnToAIUsageList();
        return;
    case PanelErrorDestination::aiUsage:
        settings.setSelectedPage(SettingsPage::aiUsage);
        settings.returnToAIUsageList();
        return;
    case PanelErrorDestination::claudeCodeNotFound:
        settings.setSelectedPage(SettingsPage::aiUsage);
        settings.setAIUsageDetail(AIService::claude);
        settings.setClaudeCodeRouteOverride(ClaudeCodeSample::notFound);
        settings.setShowsClaudeCode(true);
        return;
    }
}

} // namespace brenlux
