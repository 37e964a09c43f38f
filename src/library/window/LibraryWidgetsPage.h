#pragma once

#include "preferences/SettingsEnums.h"
#include "preferences/SettingsSections.h"

#include <QString>

#include <optional>

namespace brenlux {

// The Widgets page's rules over the widget settings: the one-line summary under each title, the
// changes its buttons make (each one change of the settings), when the order mode shows, and
// which settings page "Configure" opens.
namespace LibraryWidgets {

QString summary(SettingsWidget widget);

// Add and Remove change `shown`; a coming-soon widget is never added or removed. Answer
// whether anything changed.
bool add(WidgetSettings& widgets, SettingsWidget widget);
bool remove(WidgetSettings& widgets, SettingsWidget widget);
// The canonical order, `shown` left as it is.
bool resetOrder(WidgetSettings& widgets);

// Whether the page may change the settings and at least two widgets are active: the condition
// for "Customize Order" and for staying in the order mode.
bool canCustomizeOrder(bool canUpdate, const WidgetSettings& widgets);
// The order mode shows only while asked for and possible.
bool showsOrderMode(bool isCustomizing, bool canUpdate, const WidgetSettings& widgets);
// Whether the page must end the order mode (asked for, but no longer possible).
bool mustEndCustomizing(bool isCustomizing, bool canUpdate, const WidgetSettings& widgets);

// The settings page "Configure" opens for `widget`.
SettingsPage settingsPage(SettingsWidget widget);

} // namespace LibraryWidgets

} // namespace brenlux
