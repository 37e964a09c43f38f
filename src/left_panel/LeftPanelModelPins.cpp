// LeftPanelModel: pins of rows, drag-to-pin, the rows' context menus and Escape.

#include "left_panel/LeftPanelModel.h"

#include "left_panel/LeftPanelText.h"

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

// MARK: pins

LeftPanelPinMarker LeftPanelModel::pinMarker(const LeftPanelSearchItem& row) const
{
    return row.pinID && m_pins ? m_pins->pinMarker(*row.pinID) : LeftPanelPinMarker::none;
}

bool LeftPanelModel::canPin(const LeftPanelSearchItem& row) const
{
    return row.pinID && row.icon && m_pins;
}

QString LeftPanelModel::resultListTitle() const
{
    if (display().kind == LeftPanelDisplay::Kind::pinned && !isSearching()) {
        return leftPanelText("Pinned items");
    }
    return leftPanelText("Search results");
}

void LeftPanelModel::restorePending(const QString& pinID)
{
    if (m_pins->isUnpinPending(pinID)) {
        m_pins->animateChange([&] { m_pins->restorePendingUnpin(pinID); });
    }
}

void LeftPanelModel::pin(const LeftPanelSearchItem& row)
{
    if (!row.pinID || !m_pins) {
        return;
    }
    switch (m_pins->pinMarker(*row.pinID)) {
    case LeftPanelPinMarker::pinned:
        return;
    case LeftPanelPinMarker::pendingUnpin:
        restorePending(*row.pinID);
        return;
    case LeftPanelPinMarker::none:
        if (row.icon) {
            m_pins->pin({*row.pinID, row.title, row.subtitle, row.appName.value_or(row.title), *row.icon, row.kind});
        }
        return;
    }
}

QString LeftPanelModel::pinActionLabel(const LeftPanelSearchItem& row) const
{
    switch (pinMarker(row)) {
    case LeftPanelPinMarker::pinned: return leftPanelText("Unpin %1").arg(row.title);
    case LeftPanelPinMarker::pendingUnpin: return leftPanelText("Restore %1").arg(row.title);
    case LeftPanelPinMarker::none: break;
    }
    return leftPanelText("Pin %1").arg(row.title);
}

LeftPanelDragSession LeftPanelModel::makeDragSession(const LeftPanelSearchItem& row) const
{
    LeftPanelDragSession session {row.id, pinMarker(row), std::nullopt, 0, m_panelGeneration};
    if (m_pins) {
        if (row.pinID) {
            session.pendingID = m_pins->pendingUnpinID(*row.pinID);
        }
        session.pinStateVersion = m_pins->pinStateVersion();
    }
    return session;
}

bool LeftPanelModel::finishPinDrag(const LeftPanelDragSession& session, const LeftPanelSearchItem& row)
{
    if (session.itemID != row.id || makeDragSession(row) != session) {
        return false;
    }
    switch (session.marker) {
    case LeftPanelPinMarker::none:
        pin(row);
        break;
    case LeftPanelPinMarker::pinned:
        if (pinMarker(row) == LeftPanelPinMarker::pinned) {
            m_pins->unpin(*row.pinID);
        }
        break;
    case LeftPanelPinMarker::pendingUnpin:
        if (pinMarker(row) == LeftPanelPinMarker::pendingUnpin) {
            restorePending(*row.pinID);
        }
        break;
    }
    return true;
}

// MARK: menus

std::optional<QString> LeftPanelModel::pinnedAppBundleIDForItem(const LeftPanelSearchItem& row) const
{
    if (!row.recentLine || row.kind != LeftPanelResultKind::app || !openPinnedApp) {
        return std::nullopt;
    }
    return appPinBundleID(row.pinID);
}

QList<std::optional<LeftPanelResultMenuEntry>> LeftPanelModel::resultMenuEntries(
    const LeftPanelSearchItem& row, const std::optional<LeftPanelResultMenuOpen>& resultMenu,
    const std::optional<LeftPanelAppMenuOpen>& appMenu)
{
    const LeftPanelPinMarker marker = pinMarker(row);
    const bool appMenuOpen = appMenu && appMenuRowID(*appMenu) == row.id;
    QList<std::optional<Entry>> entries;

    if (row.recentLine) {
        const Entry pinEntry {marker == LeftPanelPinMarker::pinned ? Action::unpin : Action::pin,
                              marker == LeftPanelPinMarker::pendingUnpin || canPin(row)};
        const auto tabAddress = currentRecentTab(row);
        const bool canOpen = appMenuOpen || pinnedAppBundleIDForItem(row) || tabAddress;
        entries.append(Entry {Action::open, canOpen});
        switch (row.kind) {
        case LeftPanelResultKind::tab:
            entries.append(Entry {Action::copyURL, tabAddress && bool(copyAddress)});
            break;
        case LeftPanelResultKind::file:
            entries.append(Entry {Action::revealInFinder, false});
            break;
        default:
            break;
        }
        entries.append(pinEntry);
        entries.append(std::nullopt);
        entries.append(Entry {Action::removeFromRecents, m_history != nullptr});
        return entries;
    }

    const bool pending = marker == LeftPanelPinMarker::pendingUnpin;
    QList<Entry> basic = Entry::basicEntries(row.kind == LeftPanelResultKind::tab, marker, pending || canPin(row));
    const bool canOpen = (resultMenu && resultMenu->id == row.id) || appMenuOpen || pinnedAppBundleID(row.id)
        || recentTabAddress(row.id) || hasTabAction(row);
    for (Entry& entry : basic) {
        if (entry.action == Action::open) {
            entry.isEnabled = canOpen;
        }
        entries.append(entry);
    }
    return entries;
}

// MARK: Escape

bool LeftPanelModel::handleEscape()
{
    if (m_isNewWorkspacePillShown) {
        setNewWorkspacePillShown(false);
        return true;
    }
    if (!m_query.isEmpty()) {
        setQuery(QString());
        return true;
    }
    if (selectedRowID()) {
        setNavigationSelection(std::nullopt);
        return true;
    }
    if (m_section == LeftPanelSection::workspaces && m_creation && creationStepBack()) {
        return true;
    }
    if (m_section == LeftPanelSection::workspaces || m_section == LeftPanelSection::all) {
        const LeftPanelWorkspaceLevel level = workspaceLevel();
        switch (level.kind) {
        case LeftPanelWorkspaceLevel::Kind::details:
            setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::list());
            return true;
        case LeftPanelWorkspaceLevel::Kind::app:
            setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::detailsOf(level.workspaceID));
            return true;
        case LeftPanelWorkspaceLevel::Kind::list:
            break;
        }
    }
    if (display().kind == LeftPanelDisplay::Kind::appExpanded) {
        collapseExpandedApp();
        return true;
    }
    if (closeOnEscape) {
        closeOnEscape();
        return true;
    }
    if (releaseKeyboardFocus) {
        releaseKeyboardFocus();
    }
    return false;
}

} // namespace brenlux
