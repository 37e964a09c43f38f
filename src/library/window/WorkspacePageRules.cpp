#include "library/window/WorkspacePageRules.h"

#include <QStringList>

namespace brenlux {

namespace {

QString kindName(WorkspaceEditItem::Kind kind)
{
    return kind == WorkspaceEditItem::Kind::tab ? QStringLiteral("tab") : QStringLiteral("app");
}

template<typename Item>
QStringList idsOf(const QList<Item>& items)
{
    QStringList ids;
    for (const Item& item : items) {
        ids.append(item.id);
    }
    return ids;
}

} // namespace

QString workspaceFocusName(const QString& workspaceID, const WorkspaceFocus& focus)
{
    using Control = WorkspaceFocus::Control;
    const auto itemName = [&](const char* control) {
        const WorkspaceEditItem item = focus.item.value_or(WorkspaceEditItem {});
        return QLatin1String(control) + kindName(item.kind) + QLatin1Char('-') + item.id;
    };
    switch (focus.control) {
    case Control::header:
        return QStringLiteral("workspaceHeader-") + workspaceID;
    case Control::collapse:
        return QStringLiteral("workspaceCollapse-") + workspaceID;
    case Control::edit:
        return QStringLiteral("workspaceEdit-") + workspaceID;
    case Control::cancel:
        return QStringLiteral("workspaceCancel-") + workspaceID;
    case Control::save:
        return QStringLiteral("workspaceSave-") + workspaceID;
    case Control::handle:
        return itemName("workspaceHandle-");
    case Control::remove:
        return itemName("workspaceRemove-");
    }
    return {};
}

std::optional<WorkspaceFocus> workspaceFocusAfterEdit(bool editHadFocus, const LibraryWorkspace& workspace)
{
    if (!editHadFocus) {
        return std::nullopt;
    }
    if (workspace.details && !workspace.details->apps.isEmpty()) {
        return WorkspaceFocus::handle(WorkspaceEditItem::app(workspace.details->apps.first().id));
    }
    if (workspace.details && !workspace.details->tabs.isEmpty()) {
        return WorkspaceFocus::handle(WorkspaceEditItem::tab(workspace.details->tabs.first().id));
    }
    return WorkspaceFocus {WorkspaceFocus::Control::cancel, std::nullopt};
}

std::optional<WorkspaceFocus> workspaceFocusAfterCollapse(bool collapseHadFocus)
{
    return collapseHadFocus ? std::optional(WorkspaceFocus {WorkspaceFocus::Control::header, std::nullopt}) : std::nullopt;
}

std::optional<WorkspaceFocus> workspaceFocusAfterClosingDraft(bool buttonHadFocus)
{
    return buttonHadFocus ? std::optional(WorkspaceFocus {WorkspaceFocus::Control::edit, std::nullopt}) : std::nullopt;
}

WorkspaceFocus workspaceFocusIfItemLeaves(const LibraryWorkspaceDetails& draft, const WorkspaceEditItem& item)
{
    const QStringList ids = item.kind == WorkspaceEditItem::Kind::tab ? idsOf(draft.tabs) : idsOf(draft.apps);
    const qsizetype index = ids.indexOf(item.id);
    if (index < 0 || ids.size() < 2) {
        return {WorkspaceFocus::Control::cancel, std::nullopt};
    }
    const qsizetype next = index + 1 < ids.size() ? index + 1 : index - 1;
    return WorkspaceFocus::remove(WorkspaceEditItem {item.kind, ids.at(next)});
}

std::optional<WorkspaceFocus> workspaceFocusAfterRemoval(bool removeHadFocus, const WorkspaceEditItem& item,
                                                         const WorkspaceFocus& ifRemoved, bool removed)
{
    if (!removeHadFocus) {
        return std::nullopt;
    }
    return removed ? ifRemoved : WorkspaceFocus::remove(item);
}

} // namespace brenlux
