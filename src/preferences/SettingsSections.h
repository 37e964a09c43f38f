#pragma once

#include "preferences/SettingsEnums.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace brenlux {

struct GeneralSettings {
    bool launchAtLogin = false;
    bool showMenuBarIcon = true;
    bool enableScreenEdge = false;
    ScreenEdgeChoice screenEdge = ScreenEdgeChoice::left;
    std::optional<qint64> activationDelay;
    bool closeWhenCursorLeaves = false;
    std::optional<qint64> closeDelay;
    std::optional<DisplayChoice> showPanelOn;
    DefaultPanelSection defaultSection = DefaultPanelSection::all;
    bool operator==(const GeneralSettings&) const = default;
};

struct AppearanceSettings {
    double panelSize = 0.5;
    double transparency = 0.5;
    bool showSecondaryInfo = false;
    double animationSpeed = 0.5;
    bool reduceMotion = false;
    bool operator==(const AppearanceSettings&) const = default;
};

struct ShortcutSettings {
    std::map<ShortcutAction, QString> keys;
    bool quickSwitch = false;
    bool selectOnKeyRelease = false;
    bool operator==(const ShortcutSettings&) const = default;

    // The standard key table the Shortcuts page compares with: empty.
    static const std::map<ShortcutAction, QString>& standardKeys();
};

// Which right-panel widgets are shown, and their order.
struct WidgetSettings {
    std::set<SettingsWidget> shown;
    std::vector<SettingsWidget> order {SettingsWidgets::renderable.begin(), SettingsWidgets::renderable.end()};

    bool operator==(const WidgetSettings&) const = default;

    // The normalising constructor: no coming-soon widget in `shown`; `order` holds each
    // renderable widget exactly once.
    static WidgetSettings normalized(const std::set<SettingsWidget>& shown, const std::vector<SettingsWidget>& order);

    std::vector<SettingsWidget> visibleWidgets() const;
    std::vector<SettingsWidget> availableWidgets() const;
    bool hasCustomOrder() const;
    // Moves one shown widget among the shown ones; hidden widgets keep their slots.
    void moveVisibleWidget(SettingsWidget widget, int index);
};

struct ServiceAccountSample {
    QString account;
    QString lastSynced;
    bool operator==(const ServiceAccountSample&) const = default;
};

struct AIUsageSettings {
    std::set<AIService> connected;
    std::optional<ServiceAccountSample> claudeAccount;
    bool showSessionUsage = false;
    bool showWeeklyUsage = false;
    bool showResetTime = false;
    bool showRemainingUsage = false;
    bool showLastActivity = false;
    bool showActiveModel = false;
    UsagePercentageMode percentageMode = UsagePercentageMode::used;
    bool showPercentageBelowRing = false;
    bool showResetTimeOnHover = false;
    std::vector<AIService> ringOrder = normalizeRingOrder({});

    bool operator==(const AIUsageSettings&) const = default;

    static const AIUsageSettings& standard();
    // Ring-capable services once each in their given order, then the missing ones.
    static std::vector<AIService> normalizeRingOrder(const std::vector<AIService>& order);
};

struct ActivitySettings {
    std::set<ActivitySource> enabledSources;
    std::optional<qint64> dailyGoalHours;
    std::optional<qint64> dailyGoalMinutes;
    bool countProductiveDaysOnly = false;
    bool showCurrentStreak = false;
    bool showBestStreak = false;
    ActivityHistoryRange history = ActivityHistoryRange::sixMonths;
    bool showWeekdayLabels = false;
    bool showMonthLabels = false;
    bool showDetailsOnHover = false;
    bool showProductivityStatus = false;

    bool operator==(const ActivitySettings&) const = default;
    static const ActivitySettings& standard();
};

struct CalendarSettings {
    qint64 upcomingEventCount = 4;
    bool showDeclinedEvents = false;
    bool showEventLocation = false;
    bool showMeetingLinks = false;
    CalendarTimeFormat timeFormat = CalendarTimeFormat::systemDefault;
    bool showEventDuration = false;
    CalendarEventDestination openEventsIn = CalendarEventDestination::defaultCalendarApp;
    bool showDetailOnClick = false;
    CalendarAccessStatus accessStatus = CalendarAccessStatus::notRequested;
    QStringList excludedCalendarIDs;

    bool operator==(const CalendarSettings&) const = default;
    static const CalendarSettings& standard();
    static constexpr std::array<qint64, 5> eventCountChoices {1, 2, 3, 4, 5};
};

// One supported app's access row.
struct AppAccessRow {
    QString id;
    QString name;
    QString description;
    // Icon name of the app's desktop entry (through the icon theme).
    QString iconName;
    AppAccessStatus status = AppAccessStatus::notAsked;
    bool operator==(const AppAccessRow&) const = default;
};

struct AppsPermissionsSettings {
    std::vector<AppAccessRow> appAccess;
    std::map<SystemPermission, PermissionStatus> permissionStatuses;
    std::optional<bool> processDataLocally;
    bool detectSupportedApps = false;
    bool operator==(const AppsPermissionsSettings&) const = default;
};

} // namespace brenlux
