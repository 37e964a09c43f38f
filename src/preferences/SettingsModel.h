#pragma once

#include "panels/PanelAppearance.h"
#include "io/calendar/CalendarRecords.h"
#include "preferences/SettingsSections.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace brenlux {

class UpdateCenter;

// What the settings need to know of a live usage controller: whether it counts as connected
// (a reading other than "not connected"; for a command-line tool also enabled and signed in).
class UsageConnectionReporting {
public:
    virtual ~UsageConnectionReporting() = default;
    virtual bool countsAsConnected() const = 0;
};

// The one observable object behind the settings window, the right panel's widget order and
// the settings actions of the panels. Holds no storage code (see SettingsSaver).
// Every setter publishes through the field's signal only when the value changes.
class SettingsModel : public QObject {
    Q_OBJECT

public:
    explicit SettingsModel(QObject* parent = nullptr);

    // Sections.
    const GeneralSettings& general() const { return m_general; }
    void setGeneral(const GeneralSettings& value);
    const AppearanceSettings& appearance() const { return m_appearance; }
    void setAppearance(const AppearanceSettings& value);
    const ShortcutSettings& shortcuts() const { return m_shortcuts; }
    void setShortcuts(const ShortcutSettings& value);
    const WidgetSettings& widgets() const { return m_widgets; }
    void setWidgets(const WidgetSettings& value);
    const AIUsageSettings& aiUsage() const { return m_aiUsage; }
    void setAIUsage(const AIUsageSettings& value);
    const ActivitySettings& activity() const { return m_activity; }
    void setActivity(const ActivitySettings& value);
    const CalendarSettings& calendar() const { return m_calendar; }
    void setCalendar(const CalendarSettings& value);
    const AppsPermissionsSettings& appsPermissions() const { return m_appsPermissions; }
    void setAppsPermissions(const AppsPermissionsSettings& value);

    // Ring windows per AI service.
    const std::map<AIService, AIRingWindow>& ringWindows() const { return m_ringWindows; }
    AIRingWindow ringWindow(AIService service) const;
    void setRingWindow(AIRingWindow window, AIService service);

    // State flags.
    bool isDemo() const { return m_isDemo; }
    void setIsDemo(bool value);
    bool savesSettings() const { return m_savesSettings; }
    void setSavesSettings(bool value);
    WindowFeatureAvailability windowFeatures() const { return m_windowFeatures; }
    // Editing controls are enabled while either is true.
    bool canEdit() const { return m_isDemo || m_savesSettings; }

    // Navigation (never persisted).
    SettingsPage selectedPage() const { return m_selectedPage; }
    void setSelectedPage(SettingsPage page);
    bool showsCalendarList() const { return m_showsCalendarList; }
    void setShowsCalendarList(bool value);
    // The calendars by account, as the calendar services list them (never persisted).
    const std::vector<CalendarAccountGroup>& calendarGroups() const { return m_calendarGroups; }
    void setCalendarGroups(std::vector<CalendarAccountGroup> value);
    std::optional<AIService> aiUsageDetail() const { return m_aiUsageDetail; }
    void setAIUsageDetail(std::optional<AIService> value);
    const std::optional<QString>& unavailableDetail() const { return m_unavailableDetail; }
    void setUnavailableDetail(std::optional<QString> value);
    bool showsClaudeCode() const { return m_showsClaudeCode; }
    void setShowsClaudeCode(bool value);
    std::optional<ClaudeCodeSample> claudeCodeRouteOverride() const { return m_claudeCodeRouteOverride; }
    void setClaudeCodeRouteOverride(std::optional<ClaudeCodeSample> value);
    std::optional<ClaudeCodeSample> claudeCodeSample() const { return m_claudeCodeSample; }
    void setClaudeCodeSample(std::optional<ClaudeCodeSample> value);

    void returnToAIUsageList();
    void showUnavailableService(const QString& id);
    void setCalendarIncluded(const QString& calendarID, bool included);
    AIServiceStatus connectionStatus(AIService service) const;

    // Live services and actions, attached by the composition root; absent ones do nothing.
    UsageConnectionReporting* claudeUsage = nullptr;
    UsageConnectionReporting* codexUsage = nullptr;
    UsageConnectionReporting* cursorUsage = nullptr;
    std::map<AIService, UsageConnectionReporting*> cliUsage;
    std::set<AIService> installedAIApps;
    // The app's update centre, shown on the About page.
    QPointer<UpdateCenter> updateCenter;
    // Deletes the recorded activity; answers whether the store deleted it (on failure the
    // recorded days stay).
    std::function<bool()> resetActivityHistory;
    std::function<void(const std::map<AIService, AIRingWindow>&)> saveRingWindows;
    std::function<void()> requestCalendarAccess;
    std::function<void()> openCalendarPrivacySettings;
    std::function<void()> quitApp;
    std::function<void(SystemPermission)> openPermissionSettings;

Q_SIGNALS:
    void generalChanged(const brenlux::GeneralSettings& value);
    void appearanceChanged(const brenlux::AppearanceSettings& value);
    void shortcutsChanged(const brenlux::ShortcutSettings& value);
    void widgetsChanged(const brenlux::WidgetSettings& value);
    void aiUsageChanged(const brenlux::AIUsageSettings& value);
    void activityChanged(const brenlux::ActivitySettings& value);
    void calendarChanged(const brenlux::CalendarSettings& value);
    void appsPermissionsChanged(const brenlux::AppsPermissionsSettings& value);
    void ringWindowsChanged();
    void isDemoChanged(bool value);
    void savesSettingsChanged(bool value);
    void selectedPageChanged(brenlux::SettingsPage page);
    void showsCalendarListChanged(bool value);
    void calendarGroupsChanged();
    void aiUsageDetailChanged();
    void unavailableDetailChanged();
    void showsClaudeCodeChanged(bool value);
    void claudeCodeRouteOverrideChanged();
    void claudeCodeSampleChanged();

private:
    GeneralSettings m_general;
    AppearanceSettings m_appearance;
    ShortcutSettings m_shortcuts;
    WidgetSettings m_widgets;
    AIUsageSettings m_aiUsage;
    ActivitySettings m_activity;
    CalendarSettings m_calendar;
    AppsPermissionsSettings m_appsPermissions;
    std::map<AIService, AIRingWindow> m_ringWindows;
    bool m_isDemo = false;
    bool m_savesSettings = false;
    WindowFeatureAvailability m_windowFeatures = WindowFeatureAvailability::unavailable;
    SettingsPage m_selectedPage = SettingsPage::general;
    bool m_showsCalendarList = false;
    std::vector<CalendarAccountGroup> m_calendarGroups;
    std::optional<AIService> m_aiUsageDetail;
    std::optional<QString> m_unavailableDetail;
    bool m_showsClaudeCode = false;
    std::optional<ClaudeCodeSample> m_claudeCodeRouteOverride;
    std::optional<ClaudeCodeSample> m_claudeCodeSample;
};

} // namespace brenlux
