// LeftPanelModel: pins of rows, drag-to-pin, the rows' context menus and Escape.

#include "left_panel/LeftPanelModel.h"

#include "left_panel/LeftPanelRowMenu.h"
#include "left_panel/LeftPanelText.h"

namespace brenlux {

namespace {

// What the rows' context menu asks of the model.
class ModelMenuRows final : public LeftPanelRowMenu::Rows {
public:
    explicit ModelMenuRows(const LeftPanelModel& model)
        : m_model(model)
    {
    }

    LeftPanelPinMarker menuPinMarker(const LeftPanelSearchItem& row) const override { return m_model.pinMarker(row); }
    bool menuCanPin(const LeftPanelSearchItem& row) const override { return m_model.canPin(row); }
    bool menuRecentAppOpens(const LeftPanelSearchItem& row) const override
    {
        return m_model.pinnedAppBundleIDForItem(row).has_value();
    }
    std::optional<RecentTabAddress> menuRecentTab(const LeftPanelSearchItem& row) const override
    {
        return m_model.currentRecentTab(row);
    }
    bool menuRowOpens(const LeftPanelSearchItem& row) const override
    {
        return m_model.pinnedAppBundleID(row.id) || m_model.recentTabAddress(row.id) || m_model.hasTabAction(row);
    }
    bool menuCanCopyAddress() const override { return bool(m_model.copyAddress); }
    bool menuCanRemoveFromRecents() const override { return m_model.history() != nullptr; }

private:
    const LeftPanelModel& m_model;
};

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
    return LeftPanelRowMenu::entries(ModelMenuRows(*this), row, resultMenu, appMenu);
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
