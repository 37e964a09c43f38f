#pragma once

#include "preferences/SettingsEnums.h"

#include <QString>

namespace brenlux {

class SettingsModel;

// Which view the settings window's page area shows, worked out from the model's navigation
// values alone (the window keeps none of its own).
enum class SettingsRoute {
    general,
    shortcuts,
    appearance,
    widgets,
    aiUsageList,
    claudeService,
    codexService,
    cursorService,
    cliService,
    unavailableAI,
    otherAIs,
    activity,
    calendar,
    calendarList,
    appsPermissions,
    about,
};

SettingsRoute settingsRoute(const SettingsModel& model);

// The QML view of a route, by its file's name without ".qml" ("GeneralSettingsPage").
QString settingsRouteView(SettingsRoute route);

// A click on a sidebar page: selects it (its change handler runs), returns the AI pages to
// their list and closes the calendar list, so that clicking the selected page leaves its
// sub-page too.
void selectSettingsPage(SettingsModel& model, SettingsPage page);

// The sidebar's pages, in order.
const std::vector<SettingsPage>& settingsSidebarPages();

} // namespace brenlux
