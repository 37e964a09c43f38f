#include "left_panel/views/AppRowRules.h"

#include "left_panel/LeftPanelText.h"

#include <QStringList>

namespace brenlux::AppRowRules {

bool isActionable(const AppListItem& app)
{
    return !app.items.isEmpty() || app.windowSource.has_value() || app.isRunningInstance;
}

bool isExpandable(const AppListItem& app)
{
    const bool switchesOnly = app.openRoute == AppListItem::OpenRoute::activate
        && (app.windowSource.has_value() || app.isRunningInstance);
    return isActionable(app) && !switchesOnly;
}

QString windowTabSummary(const AppListItem& app)
{
    qsizetype windows = 0;
    qsizetype tabs = 0;
    for (const AppListChild& child : app.items) {
        (child.kind == AppListChild::Kind::window ? windows : tabs) += 1;
    }
    QStringList parts;
    if (windows > 0) {
        parts << (windows == 1 ? leftPanelText("1 window") : leftPanelText("%1 windows").arg(windows));
    }
    if (tabs > 0) {
        parts << (tabs == 1 ? leftPanelText("1 tab") : leftPanelText("%1 tabs").arg(tabs));
    }
    return parts.join(QStringLiteral(", "));
}

QString label(const AppListItem& app, bool isExpanded)
{
    QStringList parts {app.name};
    if (app.windowLine) {
        parts << *app.windowLine;
    }
    if (!app.items.isEmpty()) {
        parts << windowTabSummary(app);
    }
    if (isExpandable(app)) {
        parts << (isExpanded ? leftPanelText("expanded") : leftPanelText("collapsed"));
    }
    return parts.join(QStringLiteral(", "));
}

QString hint(const AppListItem& app, bool hasAction)
{
    if (hasAction && !app.windowSource && app.isRunningInstance && app.openRoute == AppListItem::OpenRoute::activate) {
        return leftPanelText(
            "Switches to the app. Its individual windows and tabs aren't available in this version of Brenlux.");
    }
    return {};
}

QString stripLabel(const AppListItem& app)
{
    if (!isActionable(app)) {
        return leftPanelText("%1, no windows or tabs").arg(app.name);
    }
    return app.items.isEmpty() ? app.name : app.name + QStringLiteral(", ") + windowTabSummary(app);
}

QString stripHint(const AppListItem& app)
{
    if (!isActionable(app)) {
        return {};
    }
    if (app.openRoute == AppListItem::OpenRoute::activate) {
        if (app.windowSource) {
            return leftPanelText("Switches to the app");
        }
        if (app.isRunningInstance) {
            return hint(app, true);
        }
    }
    return leftPanelText("Shows the app's windows and tabs");
}

} // namespace brenlux::AppRowRules
