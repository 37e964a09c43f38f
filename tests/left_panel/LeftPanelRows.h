#pragma once

#include "fakes/FakeInstance.h"
#include "left_panel/LeftPanelTypes.h"

#include <memory>

namespace brenlux::test {

// The ids of a list of search items (of its own, or positions in an index).
template <typename Items>
QStringList ids(const Items& items)
{
    QStringList out;
    for (const auto& item : items) {
        out << item.id;
    }
    return out;
}

// A running app's row, as the inventory makes it.
inline AppListItem runningRow(int serial, const QString& name, const QString& bundle = {}, qint64 run = 1)
{
    AppListItem row;
    row.id = QStringLiteral("running.%1").arg(serial);
    row.name = name;
    if (!bundle.isEmpty()) {
        row.pinID = QStringLiteral("app:") + bundle;
    }
    row.isRunningInstance = true;
    row.openRoute = AppListItem::OpenRoute::activate;
    row.inventoryOrigin = RunningAppRowOrigin {row.id, run, makeApp(serial, bundle, name)};
    return row;
}

// A browser's row with `tabs` tab children.
inline AppListItem browserRow(int serial, const QString& name, const QString& bundle, int tabs)
{
    AppListItem row = runningRow(serial, name, bundle);
    row.openRoute = AppListItem::OpenRoute::expand;
    row.tabSource = bundle;
    for (int i = 1; i <= tabs; ++i) {
        AppListChild child;
        child.id = QStringLiteral("browser.%1.1.%2").arg(bundle).arg(i);
        child.title = QStringLiteral("Tab %1").arg(i);
        child.subtitle = QStringLiteral("site%1.example").arg(i);
        child.kind = AppListChild::Kind::tab;
        row.items.append(child);
    }
    return row;
}

// The search item the inventory makes for a row.
inline LeftPanelSearchItem corpusItem(const AppListItem& row)
{
    return row.searchItem();
}

inline LeftPanelSearchItem pinnedApp(const QString& bundle, const QString& title,
                                     std::optional<RunningAppRowOrigin> origin = std::nullopt)
{
    LeftPanelSearchItem item;
    item.pinID = QStringLiteral("app:") + bundle;
    item.id = QStringLiteral("pinned:") + *item.pinID;
    item.title = title;
    item.kind = LeftPanelResultKind::app;
    item.appName = title;
    item.appOrigin = std::move(origin);
    return item;
}

inline LeftPanelRecentEntry recentApp(const QString& id, const QString& title, LeftPanelRecentEntry::Day day,
                                      const std::optional<QString>& pinID = std::nullopt)
{
    LeftPanelRecentEntry entry;
    entry.id = QStringLiteral("recent-app.") + id;
    entry.title = title;
    entry.source = QStringLiteral("Apps");
    entry.timeAgo = QStringLiteral("now");
    entry.day = day;
    entry.kind = LeftPanelResultKind::app;
    entry.pinID = pinID;
    return entry;
}

inline LeftPanelRecentEntry recentTab(const QString& id, const QString& title, LeftPanelRecentEntry::Day day,
                                      const QString& url, const QString& browser)
{
    LeftPanelRecentEntry entry = recentApp(id, title, day);
    entry.id = QStringLiteral("recent-tab.") + id;
    entry.kind = LeftPanelResultKind::tab;
    entry.url = url;
    entry.browserBundle = browser;
    return entry;
}

} // namespace brenlux::test
