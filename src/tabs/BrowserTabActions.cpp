#include "tabs/BrowserTabActions.h"

#include "tabs/BrowserTabsController.h"

namespace brenlux {

BrowserTabActions::BrowserTabActions(std::weak_ptr<BrowserTabsController> controller, std::function<void()> closePanel)
    : m_controller(std::move(controller))
    , m_closePanel(std::move(closePanel))
{
}

void BrowserTabActions::tabExpansionChanged(const std::optional<QString>& rowID)
{
    m_expandedRow = rowID;
    const std::shared_ptr<BrowserTabsController> controller = m_controller.lock();
    if (!controller || !rowID) {
        return;
    }
    const std::optional<QString> bundle = controller->bundle(*rowID);
    if (bundle && controller->handles(*bundle)) {
        controller->readTabs(*rowID, *bundle);
    }
}

std::function<void()> BrowserTabActions::browserTabAction(const QString& itemID) const
{
    const std::shared_ptr<BrowserTabsController> controller = m_controller.lock();
    if (!controller) {
        return {};
    }
    // Tab rows show under the expanded row; two instances of one browser give the same ids.
    std::optional<BrowserTabsController::CapturedTab> shown;
    if (m_expandedRow) {
        shown = controller->shownTab(itemID, {m_expandedRow, std::nullopt});
    }
    if (!shown) {
        shown = controller->shownTab(itemID);
    }
    return shown ? actionFor(*shown) : std::function<void()> {};
}

std::function<void()> BrowserTabActions::searchTabAction(const LeftPanelSearchItem& item) const
{
    const std::shared_ptr<BrowserTabsController> controller = m_controller.lock();
    if (!controller || !item.tabOrigin) {
        return {};
    }
    const qint64 origin = item.tabOrigin->read;
    const std::optional<BrowserTabsController::CapturedTab> shown = controller->shownTab(item.id, {std::nullopt, origin});
    if (!shown || shown->read != origin || BrowserTabsController::searchItem(shown->tab, origin) != item) {
        return {};
    }
    return actionFor(*shown);
}

std::function<void()> BrowserTabActions::actionFor(const BrowserTabsController::CapturedTab& captured) const
{
    return [weak = m_controller, close = m_closePanel, captured] {
        if (const std::shared_ptr<BrowserTabsController> controller = weak.lock()) {
            controller->select(captured);
        }
        if (close) {
            close();
        }
    };
}

} // namespace brenlux
