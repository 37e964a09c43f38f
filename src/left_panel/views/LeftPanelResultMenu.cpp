#include "left_panel/views/LeftPanelResultMenu.h"

#include "ui/DesignTokens.h"

#include <QMenu>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

namespace LeftPanelResultMenu {

namespace {

QIcon entryImage(Action action)
{
    const char* name = nullptr;
    switch (action) {
    case Action::open: name = "icon/menu-plus"; break;
    case Action::pin:
    case Action::unpin: name = "icon/pin-regular"; break;
    case Action::closeTab: name = "icon/menu-close"; break;
    case Action::copyURL:
    case Action::revealInFinder:
    case Action::removeFromRecents: return {};
    }
    const QColor tint = tokens::color(QStringLiteral("color/text/primary"), Appearance::dark);
    // Drawn at twice the size so that the 12-point image stays sharp on scaled screens.
    QPixmap pixmap = QPixmap::fromImage(tokens::renderImage(QLatin1String(name), QSize(24, 24), tint));
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// The row id an app menu origin stands for.
QString originRowID(const LeftPanelAppMenuOrigin& origin)
{
    if (const auto* pinned = std::get_if<LeftPanelAppMenuOrigin::Pinned>(&origin.surface)) {
        return pinned->rowID;
    }
    if (const auto* recents = std::get_if<LeftPanelAppMenuOrigin::Recents>(&origin.surface)) {
        return recents->visitID;
    }
    return origin.row.rowID;
}

void performOpen(LeftPanelModel& model, const Session& session)
{
    const LeftPanelSearchItem& item = session.item;
    if (session.open && session.open->id == item.id) {
        model.activateAppResult(session.open->id, session.open->binding);
        return;
    }
    if (session.appOpen && originRowID(session.appOpen->origin) == item.id) {
        if (model.isAppMenuOriginCurrent(session.appOpen->origin) && model.openAppMenuInstance) {
            model.openAppMenuInstance(session.appOpen->instance);
        }
        return;
    }
    if (item.tabOrigin) {
        if (session.tabOpen) {
            session.tabOpen();
        }
        return;
    }
    std::optional<QString> bundleID = model.pinnedAppBundleID(item.id);
    if (!bundleID) {
        bundleID = model.pinnedAppBundleIDForItem(item);
    }
    if (bundleID) {
        if (model.openPinnedApp) {
            model.openPinnedApp(*bundleID);
        }
        return;
    }
    model.openRecentTabRow(item.id, session.tab ? session.tab : item.recentTab);
}

void performCopy(LeftPanelModel& model, const Session& session)
{
    const std::optional<RecentTabAddress> address = session.tab ? session.tab : session.item.recentTab;
    const std::optional<RecentTabAddress> current = model.recentTabAddress(session.item.id);
    if (!address || !current || *current != *address || !model.copyAddress) {
        return;
    }
    model.copyAddress(address->url);
}

} // namespace

Session makeSession(LeftPanelModel& model, const LeftPanelSearchItem& item,
                    const std::optional<LeftPanelSearchResultBinding>& binding,
                    const std::optional<LeftPanelAppMenuOrigin>& origin)
{
    Session session;
    session.item = item;
    session.model = &model;
    session.tab = model.currentRecentTab(item);
    if (binding) {
        session.tabOpen = model.tabOpenAction(item, *binding);
        const LeftPanelScreenSession current = model.currentSession();
        if (binding->generation == model.panelGeneration() && binding->session == current
            && model.isAppResult(item.id)) {
            session.open = LeftPanelResultMenuOpen {item.id, *binding};
        }
    }
    if (!session.open) {
        session.appOpen = model.appMenuOpen(item, origin);
    }
    session.entries = model.resultMenuEntries(item, session.open, session.appOpen);
    if (!session.tabOpen && item.tabOrigin) {
        for (std::optional<LeftPanelResultMenuEntry>& entry : session.entries) {
            if (entry && entry->action == Action::open) {
                entry->isEnabled = false;
            }
        }
    }
    return session;
}

QList<std::optional<ItemContextMenu::Entry>> menuEntries(const Session& session,
                                                         const std::shared_ptr<std::optional<Action>>& choice)
{
    QList<std::optional<ItemContextMenu::Entry>> entries;
    for (const std::optional<LeftPanelResultMenuEntry>& entry : session.entries) {
        if (!entry) {
            entries.append(std::nullopt);
            continue;
        }
        ItemContextMenu::Entry menuEntry;
        menuEntry.title = LeftPanelResultMenuEntry::title(entry->action);
        menuEntry.isEnabled = entry->isEnabled;
        menuEntry.image = entryImage(entry->action);
        if (entry->isEnabled) {
            menuEntry.action = [choice, action = entry->action] { *choice = action; };
        }
        entries.append(menuEntry);
    }
    return entries;
}

void markOpen(Session& session)
{
    if (!session.model) {
        return;
    }
    LeftPanelModel& model = *session.model;
    model.menuPresentation += 1;
    model.openMenuPresentation = model.menuPresentation;
    session.token = model.menuPresentation;
    model.setMenuTargetID(session.item.id);
}

QPoint popupPoint(const QRect& panelWindowFrame, const QRectF& rowFrameOnScreen)
{
    return QPoint(panelWindowFrame.x() + panelWindowFrame.width() + 9, qRound(rowFrameOnScreen.top()) + 2);
}

void perform(const std::optional<Action>& choice, const Session& session)
{
    if (!session.model || !session.token || session.model->openMenuPresentation != session.token) {
        return;
    }
    LeftPanelModel& model = *session.model;
    model.openMenuPresentation.reset();
    model.setMenuTargetID(std::nullopt);
    if (!choice) {
        return;
    }
    const bool offered = std::any_of(session.entries.cbegin(), session.entries.cend(), [&](const auto& entry) {
        return entry && entry->action == *choice && entry->isEnabled;
    });
    if (!offered) {
        return;
    }
    const LeftPanelSearchItem& item = session.item;
    switch (*choice) {
    case Action::open:
        performOpen(model, session);
        break;
    case Action::pin:
        model.pin(item);
        break;
    case Action::unpin:
        if (item.pinID && model.pins() && model.pins()->pinMarker(*item.pinID) == LeftPanelPinMarker::pinned) {
            model.pins()->unpin(*item.pinID);
        }
        break;
    case Action::copyURL:
        performCopy(model, session);
        break;
    case Action::removeFromRecents:
        if (item.recentLine && model.history()) {
            model.history()->removeRecent(item.id);
        }
        break;
    case Action::closeTab:
    case Action::revealInFinder:
        break;
    }
}

MenuRunner execRunner()
{
    return [](QMenu& menu, QPoint at) { menu.exec(at); };
}

void open(QQuickItem& row, LeftPanelModel& model, const LeftPanelSearchItem& item,
          const std::optional<LeftPanelSearchResultBinding>& binding,
          const std::optional<LeftPanelAppMenuOrigin>& origin, const MenuRunner& runner)
{
    QQuickWindow* window = row.window();
    if (window == nullptr) {
        return;
    }
    Session session = makeSession(model, item, binding, origin);
    auto choice = std::make_shared<std::optional<Action>>();
    const std::unique_ptr<QMenu> menu = ItemContextMenu::makeMenu(menuEntries(session, choice));
    const QRectF rowOnScreen(row.mapToGlobal(QPointF(0, 0)), QSizeF(row.width(), row.height()));
    markOpen(session);
    runner(*menu, popupPoint(window->frameGeometry(), rowOnScreen));
    perform(*choice, session);
}

} // namespace LeftPanelResultMenu

} // namespace brenlux
