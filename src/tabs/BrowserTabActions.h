#pragma once

#include "system/AppListItem.h"
#include "tabs/BrowserTabsController.h"

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

// What the left panel does with browser tabs: reading a row's tabs when it is expanded, and the
// actions behind tab rows and tab search results. An action selects its tab (only while the
// list it came from is still shown) and then closes the panel. Holds the controller weakly;
// once it is gone there are no actions and nothing is read. Main thread.
class BrowserTabActions {
public:
    BrowserTabActions(std::weak_ptr<BrowserTabsController> controller, std::function<void()> closePanel);

    // A row was expanded (its id) or collapsed (none): an expanded row whose app can be read is read.
    void tabExpansionChanged(const std::optional<QString>& rowID);
    // The action of a tab row under the expanded app row; none when the tab is not shown.
    std::function<void()> browserTabAction(const QString& itemID) const;
    // The action of a tab search result; none when the list it was built from is no longer
    // shown or the tab has changed since.
    std::function<void()> searchTabAction(const LeftPanelSearchItem& item) const;

private:
    std::function<void()> actionFor(const BrowserTabsController::CapturedTab& captured) const;

    std::weak_ptr<BrowserTabsController> m_controller;
    std::function<void()> m_closePanel;
    std::optional<QString> m_expandedRow;
};

} // namespace brenlux
