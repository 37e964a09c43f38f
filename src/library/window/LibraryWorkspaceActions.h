#pragma once

#include "library/LibraryTypes.h"

#include <QList>
#include <QString>

#include <functional>

namespace brenlux {

class LibraryModel;

// Asks before an item leaves the workspace draft; the completion hears whether it was removed.
using WorkspaceItemRemovalRequest = std::function<void(const WorkspaceEditItem&, std::function<void(bool removed)>)>;

// What the Workspaces page's rows and the workspace editor may do, each going to the library
// model. Expanding, collapsing, starting, cancelling and saving an edit, removing a workspace
// and adding items glide the library's way (at once under reduce motion); the others apply
// directly.
struct LibraryWorkspaceActions {
    std::function<void(const QString& id)> toggle;
    std::function<void(const QString& id)> collapse;
    std::function<void(const QString& id)> beginEditing;
    std::function<void()> cancelEditing;
    std::function<void()> save;
    WorkspaceItemRemovalRequest requestRemoval;
    std::function<void(const WorkspaceEditItem& item, int target)> move;
    std::function<bool(const QString& id)> canOpen;
    std::function<void(const QString& id)> open;
    std::function<void(const QString& id, const QString& name)> rename;
    std::function<void(const QString& id)> remove;
    std::function<QList<LibraryApp>()> addableApps;
    std::function<QList<LibraryTab>()> addableTabs;
    std::function<void(const QString& appID)> addApp;
    std::function<void(const QString& tabID)> addTab;
};

// The actions over `model` (which must outlive them); `requestRemoval` is the window's removal
// question (a missing one removes nothing).
LibraryWorkspaceActions makeLibraryWorkspaceActions(LibraryModel& model, WorkspaceItemRemovalRequest requestRemoval,
                                                    std::function<bool()> reduceMotion);

} // namespace brenlux
