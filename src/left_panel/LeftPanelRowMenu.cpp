#include "left_panel/LeftPanelRowMenu.h"

#include <variant>

namespace brenlux {

namespace {

using Entry = LeftPanelResultMenuEntry;
using Action = LeftPanelResultMenuEntry::Action;

// The id of the row an open app menu belongs to.
QString appMenuRowID(const LeftPanelAppMenuOpen& open)
{
    const auto& surface = open.origin.surface;
    if (const auto* pinned = std::get_if<LeftPanelAppMenuOrigin::Pinned>(&surface)) {
        return pinned->rowID;
    }
    if (const auto* recents = std::get_if<LeftPanelAppMenuOrigin::Recents>(&surface)) {
        return recents->visitID;
    }
    return open.origin.row.rowID;
}

} // namespace

QList<std::optional<LeftPanelResultMenuEntry>>
LeftPanelRowMenu::entries(const Rows& rows, const LeftPanelSearchItem& row,
                          const std::optional<LeftPanelResultMenuOpen>& resultMenu,
                          const std::optional<LeftPanelAppMenuOpen>& appMenu)
{
    const LeftPanelPinMarker marker = rows.menuPinMarker(row);
    const bool appMenuOpen = appMenu && appMenuRowID(*appMenu) == row.id;
    QList<std::optional<Entry>> entries;

    if (row.recentLine) {
        const Entry pinEntry {marker == LeftPanelPinMarker::pinned ? Action::unpin : Action::pin,
                              marker == LeftPanelPinMarker::pendingUnpin || rows.menuCanPin(row)};
        const auto tabAddress = rows.menuRecentTab(row);
        const bool canOpen = appMenuOpen || rows.menuRecentAppOpens(row) || tabAddress;
        entries.append(Entry {Action::open, canOpen});
        switch (row.kind) {
        case LeftPanelResultKind::tab:
            entries.append(Entry {Action::copyURL, tabAddress && rows.menuCanCopyAddress()});
            break;
        case LeftPanelResultKind::file:
            entries.append(Entry {Action::revealInFinder, false});
            break;
        default:
            break;
        }
        entries.append(pinEntry);
        entries.append(std::nullopt);
        entries.append(Entry {Action::removeFromRecents, rows.menuCanRemoveFromRecents()});
        return entries;
    }

    const bool pending = marker == LeftPanelPinMarker::pendingUnpin;
    QList<Entry> basic
        = Entry::basicEntries(row.kind == LeftPanelResultKind::tab, marker, pending || rows.menuCanPin(row));
    const bool canOpen = (resultMenu && resultMenu->id == row.id) || appMenuOpen || rows.menuRowOpens(row);
    for (Entry& entry : basic) {
        if (entry.action == Action::open) {
            entry.isEnabled = canOpen;
        }
        entries.append(entry);
    }
    return entries;
}

} // namespace brenlux
