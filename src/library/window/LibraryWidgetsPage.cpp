#include "library/window/LibraryWidgetsPage.h"

#include <QCoreApplication>

#include <algorithm>

namespace brenlux::LibraryWidgets {

QString summary(SettingsWidget widget)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("LibraryWidgets", text); };
    switch (widget) {
    case SettingsWidget::aiUsage:
        return tr("Shows usage limits and reset times.");
    case SettingsWidget::activity:
        return tr("Shows streaks and activity history.");
    case SettingsWidget::calendar:
        return tr("Shows upcoming events.");
    case SettingsWidget::music:
        return tr("Shows current playback controls.");
    case SettingsWidget::focusTimer:
        return tr("Track focused work sessions.");
    case SettingsWidget::downloads:
        return tr("See active and recent downloads.");
    case SettingsWidget::systemStats:
        return brenlux::summary(widget);
    }
    return {};
}

bool add(WidgetSettings& widgets, SettingsWidget widget)
{
    if (SettingsWidgets::isComingSoon(widget)) {
        return false;
    }
    return widgets.shown.insert(widget).second;
}

bool remove(WidgetSettings& widgets, SettingsWidget widget)
{
    if (SettingsWidgets::isComingSoon(widget)) {
        return false;
    }
    return widgets.shown.erase(widget) > 0;
}

bool resetOrder(WidgetSettings& widgets)
{
    const std::vector<SettingsWidget> canonical {SettingsWidgets::renderable.begin(), SettingsWidgets::renderable.end()};
    if (widgets.order == canonical) {
        return false;
    }
    widgets.order = canonical;
    return true;
}

bool canCustomizeOrder(bool canUpdate, const WidgetSettings& widgets)
{
    return canUpdate && widgets.visibleWidgets().size() > 1;
}

bool showsOrderMode(bool isCustomizing, bool canUpdate, const WidgetSettings& widgets)
{
    return isCustomizing && canCustomizeOrder(canUpdate, widgets);
}

bool mustEndCustomizing(bool isCustomizing, bool canUpdate, const WidgetSettings& widgets)
{
    return isCustomizing && !canCustomizeOrder(canUpdate, widgets);
}

SettingsPage settingsPage(SettingsWidget widget)
{
    switch (widget) {
    case SettingsWidget::aiUsage:
        return SettingsPage::aiUsage;
    case SettingsWidget::activity:
        return SettingsPage::activity;
    case SettingsWidget::calendar:
        return SettingsPage::calendar;
    default:
        return SettingsPage::widgets;
    }
}

} // namespace brenlux::LibraryWidgets
