#include "library/window/LibraryWorkspaceActions.h"

#include "library/LibraryModel.h"
#include "library/window/LibraryWindowActions.h"

#include <QPointer>

namespace brenlux {

LibraryWorkspaceActions makeLibraryWorkspaceActions(LibraryModel& model, WorkspaceItemRemovalRequest requestRemoval,
                                                    std::function<bool()> reduceMotion)
{
    const QPointer<LibraryModel> weak(&model);
    // Runs `body` on the model, gliding when `animated`.
    const auto on = [weak, reduceMotion](bool animated, auto body) {
        return [weak, reduceMotion, animated, body](auto&&... arguments) {
            if (!weak) {
                return;
            }
            const auto call = [&] { body(*weak, arguments...); };
            if (animated) {
                withLibraryAnimation(reduceMotion && reduceMotion(), call);
            } else {
                call();
            }
        };
    };
    LibraryWorkspaceActions actions;
    actions.toggle = on(true, [](LibraryModel& m, const QString& id) { m.toggleWorkspace(id); });
    actions.collapse = on(true, [](LibraryModel& m, const QString& id) { m.collapseWorkspace(id); });
    actions.beginEditing = on(true, [](LibraryModel& m, const QString& id) { m.beginEditing(id); });
    actions.cancelEditing = on(true, [](LibraryModel& m) { m.cancelEditing(); });
    actions.save = on(true, [](LibraryModel& m) { m.saveDraft(); });
    actions.requestRemoval = [requestRemoval](const WorkspaceEditItem& item, std::function<void(bool)> completion) {
        if (requestRemoval) {
            requestRemoval(item, std::move(completion));
        }
    };
    actions.move = on(false, [](LibraryModel& m, const WorkspaceEditItem& item, int target) {
        if (item.kind == WorkspaceEditItem::Kind::tab) {
            m.moveDraftTab(item.id, target);
        } else {
            m.moveDraftApp(item.id, target);
        }
    });
    actions.canOpen = [weak](const QString& id) { return weak && weak->canOpenWorkspace(id); };
    actions.open = on(false, [](LibraryModel& m, const QString& id) { m.openWorkspace(id); });
    actions.rename = on(false, [](LibraryModel& m, const QString& id, const QString& name) { m.renameWorkspace(id, name); });
    actions.remove = on(true, [](LibraryModel& m, const QString& id) { m.removeWorkspace(id); });
    actions.addableApps = [weak] { return weak ? weak->addableDraftApps() : QList<LibraryApp>(); };
    actions.addableTabs = [weak] { return weak ? weak->addableDraftTabs() : QList<LibraryTab>(); };
    actions.addApp = on(true, [](LibraryModel& m, const QString& id) { m.addDraftApp(id); });
    actions.addTab = on(true, [](LibraryModel& m, const QString& id) { m.addDraftTab(id); });
    return actions;
}

} // namespace brenlux
