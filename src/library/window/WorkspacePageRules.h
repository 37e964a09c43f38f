#pragma once

#include "library/LibraryTypes.h"

#include <QString>

#include <optional>

namespace brenlux {

// The controls of one workspace card that can hold the keyboard focus: the editor's reorder
// handles and remove buttons (with their item), the header, the collapse button, the "Edit"
// pill, "Cancel" and "Save Changes".
struct WorkspaceFocus {
    enum class Control { header, collapse, edit, cancel, save, handle, remove };
    Control control = Control::header;
    std::optional<WorkspaceEditItem> item;
    bool operator==(const WorkspaceFocus&) const = default;

    static WorkspaceFocus handle(WorkspaceEditItem item) { return {Control::handle, std::move(item)}; }
    static WorkspaceFocus remove(WorkspaceEditItem item) { return {Control::remove, std::move(item)}; }
};

// The object name the view gives the control: "workspaceHeader-<workspace id>" and the like for
// the card's own controls, "workspaceHandle-app-<id>" / "workspaceRemove-tab-<id>" for an item's.
QString workspaceFocusName(const QString& workspaceID, const WorkspaceFocus& focus);

// "Edit" pressed from the keyboard: the first app's handle, else the first tab's, else "Cancel".
// Nothing moves when the pill did not hold the focus.
std::optional<WorkspaceFocus> workspaceFocusAfterEdit(bool editHadFocus, const LibraryWorkspace& workspace);
// The collapse button pressed from the keyboard: the header.
std::optional<WorkspaceFocus> workspaceFocusAfterCollapse(bool collapseHadFocus);
// "Cancel" or "Save Changes" pressed from the keyboard: the "Edit" pill.
std::optional<WorkspaceFocus> workspaceFocusAfterClosingDraft(bool buttonHadFocus);

// Where the focus goes if `item` leaves the draft: the remove button of the next item of its
// kind, of the previous one when it is the last, or "Cancel" when fewer than two are listed or
// the item is not in the draft.
WorkspaceFocus workspaceFocusIfItemLeaves(const LibraryWorkspaceDetails& draft, const WorkspaceEditItem& item);
// The removal question answered: only when the item's remove button held the focus, back to that
// button after a cancel, or to `ifRemoved` after the removal.
std::optional<WorkspaceFocus> workspaceFocusAfterRemoval(bool removeHadFocus, const WorkspaceEditItem& item,
                                                         const WorkspaceFocus& ifRemoved, bool removed);

} // namespace brenlux
