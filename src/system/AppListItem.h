#pragma once

#include "io/proc/ProcessInfo.h"
#include "system/RunningAppInstance.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace brenlux {

// What to draw as a row's icon.
struct AppListIcon {
    QString assetName;                  // empty when the icon comes from bundlePath or faviconHost
    double zoom = 1.0;
    std::optional<QString> bundlePath;  // a desktop file whose Icon is drawn
    std::optional<QString> faviconHost; // the favicon cache key

    bool operator==(const AppListIcon&) const = default;
};

// Ties a row to one running-app row of one inventory run. Equal only for the very same
// instance object.
struct RunningAppRowOrigin {
    QString rowID;
    qint64 run = 0;
    RunningAppInstancePtr instance;

    bool operator==(const RunningAppRowOrigin& other) const
    {
        return rowID == other.rowID && run == other.run && instance.get() == other.instance.get();
    }
};

// Hashes the row id, the run and the instance's identity, in this order.
inline size_t qHash(const RunningAppRowOrigin& origin, size_t seed = 0)
{
    return qHashMulti(seed, origin.rowID, origin.run, quintptr(origin.instance.get()));
}

// What a searchable row is.
enum class LeftPanelResultKind { app, window, tab, file };

// Where and when a recents row was seen.
struct LeftPanelRecentLine {
    QString source;
    QString timeAgo;
    bool operator==(const LeftPanelRecentLine&) const = default;
};

// The address of a recent tab and the browser (desktop-file id) it was seen in.
struct RecentTabAddress {
    QString url;
    QString browser;
    bool operator==(const RecentTabAddress&) const = default;
};

// The tab read that produced a live browser-tab item.
struct SearchTabOrigin {
    qint64 read = 0;
    bool operator==(const SearchTabOrigin&) const = default;
};

// One searchable and showable row: the search corpus, live tabs, results, pinned and recents rows.
struct LeftPanelSearchItem {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::optional<AppListIcon> icon;
    LeftPanelResultKind kind = LeftPanelResultKind::app;
    std::optional<QString> appName;
    std::optional<QString> pinID;
    std::optional<LeftPanelRecentLine> recentLine;
    std::optional<RunningAppRowOrigin> appOrigin;
    std::optional<RecentTabAddress> recentTab;
    std::optional<SearchTabOrigin> tabOrigin;

    bool operator==(const LeftPanelSearchItem&) const = default;
};

struct AppListItem;

// One window or tab row under an app row.
struct AppListChild {
    enum class Kind { window, tab };

    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::optional<AppListIcon> icon;
    Kind kind = Kind::window;
    std::optional<QString> shortName;
    std::optional<QString> pinID;
    bool numbered = false;

    bool operator==(const AppListChild&) const = default;

    // The child as the item in which it is pinned and offered to the result menu.
    LeftPanelSearchItem pinRequest(const AppListItem& app) const;
};

// One app row of the left panel.
struct AppListItem {
    enum class OpenRoute { expand, activate };

    QString id;
    QString name;
    std::optional<AppListIcon> icon;
    QList<AppListChild> items;
    std::optional<QString> currentItemID;
    std::optional<QString> pinID;
    std::optional<ProcessIdentity> windowSource;
    std::optional<QString> tabSource;
    std::optional<QString> tabsLine;
    // The second line of a row whose name other rows share: its front window's title.
    std::optional<QString> windowLine;
    OpenRoute openRoute = OpenRoute::activate;
    bool isRunningInstance = false;
    std::optional<RunningAppRowOrigin> inventoryOrigin;
    // A browser whose tabs wait for the Brenlux extension to be added to it.
    bool needsBrowserExtension = false;

    bool operator==(const AppListItem&) const = default;

    // The row as a searchable item (its id, name, icon and pin id).
    LeftPanelSearchItem searchItem() const;

    // The first child whose id is currentItemID; none when it is unset or names no child.
    std::optional<AppListChild> currentChild() const
    {
        if (!currentItemID) {
            return std::nullopt;
        }
        for (const AppListChild& child : items) {
            if (child.id == *currentItemID) {
                return child;
            }
        }
        return std::nullopt;
    }

    // Whether the row can be opened up to its windows and tabs: not an activating row of a live
    // app, and not a row with nothing to list.
    bool isExpandable() const
    {
        if (openRoute == OpenRoute::activate && (windowSource.has_value() || isRunningInstance)) {
            return false;
        }
        return !(items.isEmpty() && !windowSource.has_value() && !isRunningInstance);
    }

    // The height of the children shown expanded, before it is fitted to the panel.
    double expandedRawHeight() const
    {
        constexpr double base = 356;
        if (items.isEmpty()) {
            return base;
        }
        double rows = 0;
        for (const AppListChild& child : items) {
            rows += child.kind == AppListChild::Kind::tab ? 29 : 24;
        }
        const double gap = items.first().kind == AppListChild::Kind::tab ? 12 : 10;
        return base + rows + gap * double(items.size() - 1);
    }
    // The panel height while this app is expanded.
    double expandedPanelHeight() const { return std::clamp(expandedRawHeight(), 519.0, 794.0); }
    // Whether the expanded children need more than the tallest panel.
    bool expandedListOverflows() const { return !items.isEmpty() && expandedRawHeight() > 794; }
};

// The app row as a searchable item: what search finds, pins and offers to the row's menu.
inline LeftPanelSearchItem AppListItem::searchItem() const
{
    LeftPanelSearchItem item;
    item.id = id;
    item.title = name;
    item.icon = icon;
    item.kind = LeftPanelResultKind::app;
    item.pinID = pinID;
    return item;
}

inline LeftPanelSearchItem AppListChild::pinRequest(const AppListItem& app) const
{
    LeftPanelSearchItem item;
    item.id = id;
    item.title = title;
    item.pinID = pinID;
    if (kind == Kind::tab) {
        item.kind = LeftPanelResultKind::tab;
        item.subtitle = subtitle ? app.name + QStringLiteral(" - ") + *subtitle : app.name;
        item.icon = icon ? icon : app.icon;
        item.appName = shortName ? *shortName : app.name;
    } else {
        item.kind = LeftPanelResultKind::window;
        item.subtitle = app.name;
        item.appName = app.name;
        item.icon = app.icon;
    }
    return item;
}

} // namespace brenlux
