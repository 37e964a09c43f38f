#pragma once

#include "system/AppListItem.h"

#include <QList>

#include <functional>
#include <optional>

namespace brenlux {

// The app actions that the left panel's rows call back into.
struct AppRowActions {
    std::function<void(const QString& rowID)> activateApp;
    std::function<std::optional<RunningAppMenuInstance>(const RunningAppRowOrigin&)> captureAppMenuInstance;
    std::function<void(const RunningAppMenuInstance&)> openAppMenuInstance;
};

// What the running-apps inventory and its opener need of the left panel model.
class LeftPanelAppRows {
public:
    virtual ~LeftPanelAppRows() = default;

    virtual void setAppActions(AppRowActions actions) = 0;
    // Replaces the search corpus by the running apps' search items.
    virtual void setRunningAppSearch(const QList<LeftPanelSearchItem>& items) = 0;
    virtual void updateDiscoveredApps(const QList<AppListItem>& rows) = 0;
    virtual bool isPresented() const = 0;
    // The app rows the panel shows now; none when its content is something else.
    virtual std::optional<QList<AppListItem>> appRowsContent() const = 0;
};

} // namespace brenlux
