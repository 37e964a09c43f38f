#pragma once

#include "platform/proc/ProcessInfo.h"
#include "system/RunningAppInstance.h"

#include <QList>
#include <QString>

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

// One app row of the left panel, as the running-apps inventory makes it.
struct AppListItem {
    enum class OpenRoute { expand, activate };

    QString id;
    QString name;
    std::optional<AppListIcon> icon;
    std::optional<QString> pinID;
    std::optional<ProcessIdentity> windowSource;
    std::optional<QString> tabSource;
    std::optional<QString> tabsLine;
    OpenRoute openRoute = OpenRoute::activate;
    bool isRunningInstance = false;
    std::optional<RunningAppRowOrigin> inventoryOrigin;

    bool operator==(const AppListItem&) const = default;
};

// One searchable item of the left panel (the fields the running-apps inventory fills).
struct LeftPanelSearchItem {
    enum class Kind { app, tab, pinned, recent };

    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::optional<AppListIcon> icon;
    Kind kind = Kind::app;
    std::optional<QString> appName;
    std::optional<QString> pinID;

    bool operator==(const LeftPanelSearchItem&) const = default;
};

} // namespace brenlux
