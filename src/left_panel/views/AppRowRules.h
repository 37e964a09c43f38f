#pragma once

#include "system/AppListItem.h"

#include <QString>

namespace brenlux {

// What an app row of the left panel offers and says about itself.
namespace AppRowRules {

// An app with a child, a window source or a running instance can be opened.
bool isActionable(const AppListItem& app);
// Actionable, except a running app (or one with a window source) that is only ever switched to.
bool isExpandable(const AppListItem& app);
// "2 windows, 1 tab": the window part, then the tab part, each left out at a zero count.
QString windowTabSummary(const AppListItem& app);
// The name, the summary when the app has children, then "expanded" or "collapsed" when it can
// be expanded, joined with ", ".
QString label(const AppListItem& app, bool isExpanded);
// The hint of a row that only switches to a running app; empty otherwise.
QString hint(const AppListItem& app, bool hasAction);

// A strip icon's label: the name and the summary when the app has children; a strip icon that
// cannot open its app says ", no windows or tabs".
QString stripLabel(const AppListItem& app);
// A strip icon's hint, chosen by the app's route, window source and running instance; empty
// when the icon cannot open its app.
QString stripHint(const AppListItem& app);

} // namespace AppRowRules

} // namespace brenlux
