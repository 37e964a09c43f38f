#include "left_panel/LeftPanelNavigation.h"

#include "core/ChangedValue.h"

#include <algorithm>

namespace brenlux {

QList<LeftPanelNavRow> LeftPanelNavigation::rowsOf(const LeftPanelDisplay& shown)
{
    using Kind = LeftPanelNavRow::Kind;
    QList<LeftPanelNavRow> rows;
    switch (shown.kind) {
    case LeftPanelDisplay::Kind::section:
        for (const AppListItem& row : shown.content.apps) {
            rows.append({row.id, Kind::app});
        }
        break;
    case LeftPanelDisplay::Kind::appExpanded:
        for (const AppListChild& child : shown.expansion.app.items) {
            rows.append({child.id, Kind::child});
        }
        break;
    case LeftPanelDisplay::Kind::results:
        for (const LeftPanelSearchItem& item : shown.items) {
            rows.append({item.id, Kind::result});
        }
        for (const LeftPanelWorkspace& workspace : shown.workspaces) {
            rows.append({workspace.id, Kind::workspace});
        }
        break;
    case LeftPanelDisplay::Kind::pinned:
        for (const LeftPanelSearchItem& item : shown.items) {
            rows.append({item.id, Kind::pinned});
        }
        break;
    case LeftPanelDisplay::Kind::recents:
        for (const LeftPanelRecentGroup& group : shown.recents) {
            for (const LeftPanelRecentEntry& entry : group.entries) {
                rows.append({entry.id, Kind::recent});
            }
        }
        break;
    case LeftPanelDisplay::Kind::workspaces:
        for (const LeftPanelWorkspace& workspace : shown.workspaces) {
            rows.append({workspace.id, Kind::workspace});
        }
        break;
    default:
        break;
    }
    return rows;
}

void LeftPanelNavigation::setSelection(const std::optional<LeftPanelNavSelection>& selection)
{
    if (assignIfChanged(m_selection, selection)) {
        m_host.navigationChanged();
    }
}

std::optional<QString> LeftPanelNavigation::selectedRowID()
{
    if (!m_selection) {
        return std::nullopt;
    }
    const LeftPanelScreenSession session = m_host.navigationSession();
    if (m_selection->session != session) {
        return std::nullopt;
    }
    const QList<LeftPanelNavRow> listed = rows();
    const bool isListed = std::any_of(listed.begin(), listed.end(),
                                      [&](const LeftPanelNavRow& row) { return row.id == m_selection->id; });
    return isListed ? std::optional(m_selection->id) : std::nullopt;
}

std::optional<qsizetype> LeftPanelNavigation::selectedPosition(const QList<LeftPanelNavRow>& listed)
{
    const auto selected = selectedRowID();
    if (!selected) {
        return std::nullopt;
    }
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const auto& row) { return row.id == *selected; });
    return found == listed.end() ? std::nullopt : std::optional(qsizetype(found - listed.begin()));
}

void LeftPanelNavigation::moveSelection(int by)
{
    const QList<LeftPanelNavRow> listed = rows();
    if (listed.isEmpty()) {
        return;
    }
    const auto position = selectedPosition(listed);
    const qsizetype index
        = position ? std::clamp<qsizetype>(*position + by, 0, listed.size() - 1) : (by < 1 ? listed.size() - 1 : 0);
    setSelection(LeftPanelNavSelection {m_host.navigationSession(), listed[index].id});
}

void LeftPanelNavigation::advanceQuickSwitch()
{
    const QList<LeftPanelNavRow> listed = rows();
    if (listed.isEmpty()) {
        return;
    }
    const auto position = selectedPosition(listed);
    const qsizetype index = position ? (*position + 1) % listed.size() : 0;
    setSelection(LeftPanelNavSelection {m_host.navigationSession(), listed[index].id});
}

bool LeftPanelNavigation::activateSelection()
{
    const QList<LeftPanelNavRow> listed = rows();
    const auto position = selectedPosition(listed);
    return position && m_host.activateNavigationRow(listed[*position]);
}

} // namespace brenlux
