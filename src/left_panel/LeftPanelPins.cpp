#include "left_panel/LeftPanelPins.h"

#include "left_panel/LeftPanelText.h"

namespace brenlux {

LeftPanelPinMarker LeftPanelPins::pinMarker(const LeftPanelSearchItem& row) const
{
    return row.pinID && m_source ? m_source->pinMarker(*row.pinID) : LeftPanelPinMarker::none;
}

bool LeftPanelPins::canPin(const LeftPanelSearchItem& row) const
{
    return row.pinID && row.icon && m_source;
}

QString LeftPanelPins::resultListTitle() const
{
    if (m_host.pinsListShown()) {
        return leftPanelText("Pinned items");
    }
    return leftPanelText("Search results");
}

void LeftPanelPins::restorePending(const QString& pinID)
{
    if (m_source->isUnpinPending(pinID)) {
        m_source->animateChange([&] { m_source->restorePendingUnpin(pinID); });
    }
}

void LeftPanelPins::pin(const LeftPanelSearchItem& row)
{
    if (!row.pinID || !m_source) {
        return;
    }
    switch (m_source->pinMarker(*row.pinID)) {
    case LeftPanelPinMarker::pinned:
        return;
    case LeftPanelPinMarker::pendingUnpin:
        restorePending(*row.pinID);
        return;
    case LeftPanelPinMarker::none:
        if (row.icon) {
            m_source->pin({*row.pinID, row.title, row.subtitle, row.appName.value_or(row.title), *row.icon, row.kind});
        }
        return;
    }
}

QString LeftPanelPins::pinActionLabel(const LeftPanelSearchItem& row) const
{
    switch (pinMarker(row)) {
    case LeftPanelPinMarker::pinned: return leftPanelText("Unpin %1").arg(row.title);
    case LeftPanelPinMarker::pendingUnpin: return leftPanelText("Restore %1").arg(row.title);
    case LeftPanelPinMarker::none: break;
    }
    return leftPanelText("Pin %1").arg(row.title);
}

LeftPanelDragSession LeftPanelPins::makeDragSession(const LeftPanelSearchItem& row) const
{
    LeftPanelDragSession session {row.id, pinMarker(row), std::nullopt, 0, m_host.pinsPanelGeneration()};
    if (m_source) {
        if (row.pinID) {
            session.pendingID = m_source->pendingUnpinID(*row.pinID);
        }
        session.pinStateVersion = m_source->pinStateVersion();
    }
    return session;
}

bool LeftPanelPins::finishPinDrag(const LeftPanelDragSession& session, const LeftPanelSearchItem& row)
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
            m_source->unpin(*row.pinID);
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

} // namespace brenlux
