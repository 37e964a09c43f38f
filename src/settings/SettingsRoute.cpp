#include "settings/SettingsRoute.h"

#include "preferences/SettingsModel.h"

namespace brenlux {

namespace {

SettingsRoute aiUsageRoute(const SettingsModel& model)
{
    const std::optional<AIService> detail = model.aiUsageDetail();
    if (!detail) {
        return SettingsRoute::aiUsageList;
    }
    switch (*detail) {
    case AIService::claude:
        return SettingsRoute::claudeService;
    case AIService::codex:
        return model.codexUsage != nullptr ? SettingsRoute::codexService : SettingsRoute::aiUsageList;
    case AIService::cursor:
        return model.cursorUsage != nullptr ? SettingsRoute::cursorService : SettingsRoute::aiUsageList;
    case AIService::grok:
    case AIService::gemini:
    case AIService::kimi: {
        const auto cli = model.cliUsage.find(*detail);
        const bool attached = cli != model.cliUsage.end() && cli->second != nullptr;
        return attached ? SettingsRoute::cliService : SettingsRoute::aiUsageList;
    }
    case AIService::other:
        if (model.unavailableDetail() && AICatalog::entry(*model.unavailableDetail())) {
            return SettingsRoute::unavailableAI;
        }
        if (model.claudeUsage != nullptr) {
            return SettingsRoute::otherAIs;
        }
        break;
    }
    return SettingsRoute::aiUsageList;
}

} // namespace

SettingsRoute settingsRoute(const SettingsModel& model)
{
    switch (model.selectedPage()) {
    case SettingsPage::general:
        return SettingsRoute::general;
    case SettingsPage::shortcuts:
        return SettingsRoute::shortcuts;
    case SettingsPage::appearance:
        return SettingsRoute::appearance;
    case SettingsPage::widgets:
        return SettingsRoute::widgets;
    case SettingsPage::aiUsage:
        return aiUsageRoute(model);
    case SettingsPage::activity:
        return SettingsRoute::activity;
    case SettingsPage::calendar:
        return model.showsCalendarList() ? SettingsRoute::calendarList : SettingsRoute::calendar;
    case SettingsPage::appsAndPermissions:
        return SettingsRoute::appsPermissions;
    case SettingsPage::about:
        return SettingsRoute::about;
    }
    return SettingsRoute::general;
}

QString settingsRouteView(SettingsRoute route)
{
    switch (route) {
    case SettingsRoute::general:
        return QStringLiteral("GeneralSettingsPage");
    case SettingsRoute::shortcuts:
        return QStringLiteral("ShortcutsSettingsPage");
    case SettingsRoute::appearance:
        return QStringLiteral("AppearanceSettingsPage");
    case SettingsRoute::widgets:
        return QStringLiteral("WidgetsSettingsPage");
    case SettingsRoute::aiUsageList:
        return QStringLiteral("AIUsageSettingsPage");
    case SettingsRoute::claudeService:
        return QStringLiteral("ClaudeServiceView");
    case SettingsRoute::codexService:
        return QStringLiteral("CodexServiceView");
    case SettingsRoute::cursorService:
        return QStringLiteral("CursorServiceView");
    case SettingsRoute::cliService:
        return QStringLiteral("CLIServiceView");
    case SettingsRoute::unavailableAI:
        return QStringLiteral("UnavailableAIView");
    case SettingsRoute::otherAIs:
        return QStringLiteral("OtherAIsView");
    case SettingsRoute::activity:
        return QStringLiteral("ActivitySettingsPage");
    case SettingsRoute::calendar:
        return QStringLiteral("CalendarSettingsPage");
    case SettingsRoute::calendarList:
        return QStringLiteral("CalendarListView");
    case SettingsRoute::appsPermissions:
        return QStringLiteral("AppsPermissionsSettingsPage");
    case SettingsRoute::about:
        return QStringLiteral("AboutSettingsPage");
    }
    return {};
}

void selectSettingsPage(SettingsModel& model, SettingsPage page)
{
    model.setSelectedPage(page);
    model.returnToAIUsageList();
    model.setShowsCalendarList(false);
}

const std::vector<SettingsPage>& settingsSidebarPages()
{
    static const std::vector<SettingsPage> pages = allCases<SettingsPage>();
    return pages;
}

} // namespace brenlux
