#include "preferences/SettingsModel.h"

#include <algorithm>

namespace brenlux {

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
}

void SettingsModel::setGeneral(const GeneralSettings& value)
{
    m_general = value;
    Q_EMIT generalChanged(m_general);
}

void SettingsModel::setAppearance(const AppearanceSettings& value)
{
    m_appearance = value;
    Q_EMIT appearanceChanged(m_appearance);
}

void SettingsModel::setShortcuts(const ShortcutSettings& value)
{
    m_shortcuts = value;
    Q_EMIT shortcutsChanged(m_shortcuts);
}

void SettingsModel::setWidgets(const WidgetSettings& value)
{
    m_widgets = value;
    Q_EMIT widgetsChanged(m_widgets);
}

void SettingsModel::setAIUsage(const AIUsageSettings& value)
{
    m_aiUsage = value;
    Q_EMIT aiUsageChanged(m_aiUsage);
}

void SettingsModel::setActivity(const ActivitySettings& value)
{
    m_activity = value;
    Q_EMIT activityChanged(m_activity);
}

void SettingsModel::setCalendar(const CalendarSettings& value)
{
    m_calendar = value;
    Q_EMIT calendarChanged(m_calendar);
}

void SettingsModel::setAppsPermissions(const AppsPermissionsSettings& value)
{
    m_appsPermissions = value;
    Q_EMIT appsPermissionsChanged(m_appsPermissions);
}

AIRingWindow SettingsModel::ringWindow(AIService service) const
{
    auto it = m_ringWindows.find(service);
    return it == m_ringWindows.end() ? AIRingWindow::session : it->second;
}

void SettingsModel::setRingWindow(AIRingWindow window, AIService service)
{
    m_ringWindows[service] = window;
    Q_EMIT ringWindowsChanged();
    if (saveRingWindows) {
        saveRingWindows(m_ringWindows);
    }
}

void SettingsModel::setIsDemo(bool value)
{
    m_isDemo = value;
    Q_EMIT isDemoChanged(value);
}

void SettingsModel::setSavesSettings(bool value)
{
    m_savesSettings = value;
    Q_EMIT savesSettingsChanged(value);
}

void SettingsModel::setSelectedPage(SettingsPage page)
{
    m_selectedPage = page;
    Q_EMIT selectedPageChanged(page);
    if (page != SettingsPage::aiUsage && m_showsClaudeCode) {
        setShowsClaudeCode(false);
    }
    if (page != SettingsPage::calendar && m_showsCalendarList) {
        setShowsCalendarList(false);
    }
}

void SettingsModel::setCalendarGroups(std::vector<CalendarAccountGroup> value)
{
    if (value == m_calendarGroups) {
        return;
    }
    m_calendarGroups = std::move(value);
    Q_EMIT calendarGroupsChanged();
}

void SettingsModel::setShowsCalendarList(bool value)
{
    m_showsCalendarList = value;
    Q_EMIT showsCalendarListChanged(value);
}

void SettingsModel::setAIUsageDetail(std::optional<AIService> value)
{
    m_aiUsageDetail = value;
    Q_EMIT aiUsageDetailChanged();
    if (value != AIService::claude && m_showsClaudeCode) {
        setShowsClaudeCode(false);
    }
}

void SettingsModel::setUnavailableDetail(std::optional<QString> value)
{
    m_unavailableDetail = std::move(value);
    Q_EMIT unavailableDetailChanged();
}

void SettingsModel::setShowsClaudeCode(bool value)
{
    m_showsClaudeCode = value;
    Q_EMIT showsClaudeCodeChanged(value);
    if (!value && m_claudeCodeRouteOverride) {
        setClaudeCodeRouteOverride(std::nullopt);
    }
}

void SettingsModel::setClaudeCodeRouteOverride(std::optional<ClaudeCodeSample> value)
{
    m_claudeCodeRouteOverride = value;
    Q_EMIT claudeCodeRouteOverrideChanged();
}

void SettingsModel::setClaudeCodeSample(std::optional<ClaudeCodeSample> value)
{
    m_claudeCodeSample = value;
    Q_EMIT claudeCodeSampleChanged();
    if (!value) {
        setShowsClaudeCode(false);
    }
}

void SettingsModel::returnToAIUsageList()
{
    setUnavailableDetail(std::nullopt);
    setAIUsageDetail(std::nullopt);
    setShowsClaudeCode(false);
}

void SettingsModel::showUnavailableService(const QString& id)
{
    setUnavailableDetail(id);
    setAIUsageDetail(AIService::other);
    setShowsClaudeCode(false);
}

void SettingsModel::setCalendarIncluded(const QString& calendarID, bool included)
{
    CalendarSettings value = m_calendar;
    value.excludedCalendarIDs.removeAll(calendarID);
    if (!included) {
        value.excludedCalendarIDs.append(calendarID);
    }
    setCalendar(value);
}

AIServiceStatus SettingsModel::connectionStatus(AIService service) const
{
    const auto live = [](UsageConnectionReporting* controller) {
        return controller != nullptr && controller->countsAsConnected();
    };
    if (service == AIService::cursor && live(cursorUsage)) {
        return AIServiceStatus::connected;
    }
    if (service == AIService::codex && live(codexUsage)) {
        return AIServiceStatus::connected;
    }
    if (service == AIService::claude && live(claudeUsage)) {
        return AIServiceStatus::connected;
    }
    if (auto it = cliUsage.find(service); it != cliUsage.end() && live(it->second)) {
        return AIServiceStatus::connected;
    }
    if (claudeUsage != nullptr) {
        return installedAIApps.contains(service) ? AIServiceStatus::installed : AIServiceStatus::notConnected;
    }
    return m_aiUsage.connected.contains(service) ? AIServiceStatus::connected : AIServiceStatus::notConnected;
}

} // namespace brenlux
