#pragma once

#include "left_panel/LeftPanelModel.h"
#include "ui/ItemContextMenu.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QQuickItem;

namespace brenlux {

// The context menu of a pinnable row, shown beside the panel: one session per opening, the
// marks the open menu leaves on the model, and what a choice does when the menu closes.
namespace LeftPanelResultMenu {

using Action = LeftPanelResultMenuEntry::Action;

struct Session {
    LeftPanelSearchItem item;
    QPointer<LeftPanelModel> model;
    std::optional<LeftPanelResultMenuOpen> open;
    std::optional<LeftPanelAppMenuOpen> appOpen;
    QList<std::optional<LeftPanelResultMenuEntry>> entries;
    std::optional<RecentTabAddress> tab;
    std::function<void()> tabOpen;
    // The presentation number the menu was opened under.
    std::optional<qint64> token;
};

Session makeSession(LeftPanelModel& model, const LeftPanelSearchItem& item,
                    const std::optional<LeftPanelSearchResultBinding>& binding,
                    const std::optional<LeftPanelAppMenuOrigin>& origin);

// The menu's entries; choosing one stores its action in `choice`.
QList<std::optional<ItemContextMenu::Entry>> menuEntries(const Session& session,
                                                         const std::shared_ptr<std::optional<Action>>& choice);

// Records on the model that this session's menu is open (the row shows its mark).
void markOpen(Session& session);

// Where the menu's top-left corner goes, in global y-down coordinates: 9 points right of the
// panel window, 2 points below the row's top.
QPoint popupPoint(const QRect& panelWindowFrame, const QRectF& rowFrameOnScreen);

// Carries out a choice (none: the menu was dismissed) and clears the marks, unless a newer menu
// was opened meanwhile.
void perform(const std::optional<Action>& choice, const Session& session);

// Shows the menu at the point and returns when it has closed.
using MenuRunner = std::function<void(QMenu& menu, QPoint at)>;
MenuRunner execRunner();

// Opens the menu for a row: nothing without a window. `runner` shows the menu modally.
void open(QQuickItem& row, LeftPanelModel& model, const LeftPanelSearchItem& item,
          const std::optional<LeftPanelSearchResultBinding>& binding,
          const std::optional<LeftPanelAppMenuOrigin>& origin, const MenuRunner& runner = execRunner());

} // namespace LeftPanelResultMenu

} // namespace brenlux
