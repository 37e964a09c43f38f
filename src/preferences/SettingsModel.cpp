#include "preferences/SettingsModel.h"

#include "core/ChangedValue.h"

#include <algorithm>

namespace brenlux {

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
}

void SettingsModel::setGeneral(const GeneralSettings& value)
{
    if (assignIfChanged(m_general, value)) {
        Q_EMIT generalChanged(m_general);
    }
}

void SettingsModel::setAppearance(const AppearanceSettings& value)
{
    if (assignIfChanged(m_appearance, value)) {
        Q_EMIT appearanceChanged(m_appearance);
    }
}

void SettingsModel::setShortcuts(const ShortcutSettings& value)
{
    if (assignIfChanged(m_shortcuts, value)) {
        Q_EMIT shortcutsChanged(m_shortcuts);
    }
}

void SettingsModel::setWidgets(const WidgetSettings& value)
{
    if (assignIfChanged(m_widgets, value)) {
        Q_EMIT widgetsChanged(m_widgets);
    }
}

void SettingsModel::setAIUsage(const AIUsageSettings& value)
{
    if (assignIfChanged(m_aiUsage, value)) {
        Q_EMIT aiUsageChanged(m_aiUsage);
    }
}

void SettingsModel::setActivity(const ActivitySettings& value)
{
    if (assignIfChanged(m_activity, value)) {
        Q_EMIT activityChanged(m_activity);
    }
}

void SettingsModel::setCalendar(const CalendarSettings& value)
{
    if (assignIfChanged(m_calendar, value)) {
        Q_EMIT calendarChanged(m_calendar);
    }
}

void SettingsModel::setAppsPermissions(const AppsPermissionsSettings& value)
{
    if (assignIfChanged(m_appsPermissions, value)) {
        Q_EMIT appsPermissionsChanged(m_appsPermissions);
    }
}

AIRingWindow SettingsModel::ringWindow(AIService service) const
{
    auto it = m_ringWindows.find(service);
    return it == m_ringWindows.end() ? AIRingWindow::session : it->second;
}

void SettingsModel::setRingWindow(AIRingWindow window, AIService service)
{
    if (const auto it = m_ringWindows.find(service); it != m_ringWindows.end() && it->second == window) {
        return;
    }
    m_ringWindows[service] = window;
    Q_EMIT ringWindowsChanged();
    if (saveRingWindows) {
        saveRingWindows(m_ringWindows);
    }
}

void SettingsModel::setIsDemo(bool value)
{
    if (assignIfChanged(m_isDemo, value)) {
        Q_EMIT isDemoChanged(value);
    }
}

void SettingsModel::setSavesSettings(bool value)
{
    if (assignIfChanged(m_savesSettings, value)) {
        Q_EMIT savesSettingsChanged(value);
    }
}

void SettingsModel::setSelectedPage(SettingsPage page)
{
    if (assignIfChanged(m_selectedPage, page)) {
        Q_EMIT selectedPageChanged(page);
    }
    if (page != SettingsPage::aiUsage && m_showsClaudeCode) {
        setShowsClaudeCode(false);
    }
    if (page != SettingsPage::calendar && m_showsCalendarList) {
        setShowsCalendarList(false);
    }
}

void SettingsModel::setCalendarGroups(std::vector<CalendarAccountGroup> value)
{
    if (assignIfChanged(m_calendarGroups, std::move(value))) {
        Q_EMIT calendarGroupsChanged();
    }
}

void SettingsModel::setShowsCalendarList(bool value)
{
    if (assignIfChanged(m_showsCalendarList, value)) {
        Q_EMIT showsCalendarListChanged(value);
    }
}

void SettingsModel::setAIUsageDetail(std::optional<AIService> value)
{
    if (assignIfChanged(m_aiUsageDetail, value)) {
        Q_EMIT aiUsageDetailChanged();
    }
    if (value != AIService::claude && m_showsClaudeCode) {
        setShowsClaudeCode(false);
    }
}

void SettingsModel::setUnavailableDetail(std::optional<QString> value)
{
    if (assignIfChanged(m_unavailableDetail, std::move(value))) {
        Q_EMIT unavailableDetailChanged();
    }
}

void SettingsModel::setShowsClaudeCode(bool value)
{
    if (assignIfChanged(m_showsClaudeCode, value)) {
        Q_EMIT showsClaudeCodeChanged(value);
    }
    if (!value && m_claudeCodeRouteOverride) {
        setClaudeCodeRouteOverride(std::nullopt);
    }
}

void SettingsModel::setClaudeCodeRouteOverride(std::optional<ClaudeCodeSample> value)
{
    if (assignIfChanged(m_claudeCodeRouteOverride, value)) {
        Q_EMIT claudeCodeRouteOverrideChanged();
    }
}

void SettingsModel::setClaudeCodeSample(std::optional<ClaudeCodeSample> value)
{
    if (assignIfChanged(m_claudeCodeSample, value)) {
        Q_EMIT claudeCodeSampleChanged();
    }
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
