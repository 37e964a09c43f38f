#include "preferences/SettingsSections.h"

#include <algorithm>

namespace brenlux {

const std::map<ShortcutAction, QString>& ShortcutSettings::standardKeys()
{
    static const std::map<ShortcutAction, QString> keys;
    return keys;
}

WidgetSettings WidgetSettings::normalized(const std::set<SettingsWidget>& shown,
                                          const std::vector<SettingsWidget>& order)
{
    WidgetSettings result;
    for (const auto widget : shown) {
        if (!SettingsWidgets::isComingSoon(widget)) {
            result.shown.insert(widget);
        }
    }
    result.order.clear();
    for (const auto widget : order) {
        if (SettingsWidgets::isRenderable(widget) &&
            std::find(result.order.begin(), result.order.end(), widget) == result.order.end()) {
            result.order.push_back(widget);
        }
    }
    for (const auto widget : SettingsWidgets::renderable) {
        if (std::find(result.order.begin(), result.order.end(), widget) == result.order.end()) {
            result.order.push_back(widget);
        }
    }
    return result;
}

std::vector<SettingsWidget> WidgetSettings::visibleWidgets() const
{
    std::vector<SettingsWidget> result;
    std::copy_if(order.begin(), order.end(), std::back_inserter(result),
                 [this](SettingsWidget w) { return shown.contains(w); });
    return result;
}

std::vector<SettingsWidget> WidgetSettings::availableWidgets() const
{
    std::vector<SettingsWidget> result;
    std::copy_if(order.begin(), order.end(), std::back_inserter(result),
                 [this](SettingsWidget w) { return !shown.contains(w); });
    result.insert(result.end(), SettingsWidgets::comingSoon.begin(), SettingsWidgets::comingSoon.end());
    return result;
}

bool WidgetSettings::hasCustomOrder() const
{
    std::vector<SettingsWidget> canonical;
    std::copy_if(SettingsWidgets::renderable.begin(), SettingsWidgets::renderable.end(), std::back_inserter(canonical),
                 [this](SettingsWidget w) { return shown.contains(w); });
    return visibleWidgets() != canonical;
}

void WidgetSettings::moveVisibleWidget(SettingsWidget widget, int index)
{
    std::vector<SettingsWidget> visible = visibleWidgets();
    auto it = std::find(visible.begin(), visible.end(), widget);
    if (it == visible.end()) {
        return;
    }
    visible.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(visible.size()));
    visible.insert(visible.begin() + clamped, widget);
    std::size_t next = 0;
    for (auto& slot : order) {
        if (shown.contains(slot)) {
            slot = visible[next++];
        }
    }
}

std::vector<AIService> AIUsageSettings::normalizeRingOrder(const std::vector<AIService>& order)
{
    std::vector<AIService> result;
    for (const auto service : order) {
        if (AIServices::isRingCapable(service) && std::find(result.begin(), result.end(), service) == result.end()) {
            result.push_back(service);
        }
    }
    for (const auto service : AIServices::ringCapable) {
        if (std::find(result.begin(), result.end(), service) == result.end()) {
            result.push_back(service);
        }
    }
    return result;
}

const AIUsageSettings& AIUsageSettings::standard()
{
    static const AIUsageSettings value = [] {
        AIUsageSettings s;
        s.showSessionUsage = true;
        s.showWeeklyUsage = true;
        s.showResetTime = true;
        s.showRemainingUsage = true;
        s.showLastActivity = true;
        s.showActiveModel = false;
        s.percentageMode = UsagePercentageMode::used;
        s.showPercentageBelowRing = true;
        s.showResetTimeOnHover = true;
        return s;
    }();
    return value;
}

const ActivitySettings& ActivitySettings::standard()
{
    static const ActivitySettings value = [] {
        ActivitySettings s;
        const auto sources = allCases<ActivitySource>();
        s.enabledSources = {sources.begin(), sources.end()};
        s.dailyGoalHours = 4;
        s.dailyGoalMinutes = 0;
        s.showCurrentStreak = true;
        s.showBestStreak = true;
        s.showWeekdayLabels = true;
        s.showMonthLabels = true;
        s.showDetailsOnHover = true;
        s.showProductivityStatus = true;
        return s;
    }();
    return value;
}

const CalendarSettings& CalendarSettings::standard()
{
    static const CalendarSettings value = [] {
        CalendarSettings s;
        s.showEventLocation = true;
        s.showMeetingLinks = true;
        s.showEventDuration = true;
        s.showDetailOnClick = true;
        return s;
    }();
    return value;
}

} // namespace brenlux
