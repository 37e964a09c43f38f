// Where the keyboard focus goes on a workspace card after "Edit", the collapse button, "Cancel",
// "Save Changes" and an item's removal, and the names the view gives those controls.
#include "library/LibraryRows.h"
#include "library/window/WorkspacePageRules.h"

#include <gtest/gtest.h>

using namespace brenlux;
using Control = WorkspaceFocus::Control;

namespace {

LibraryTab tabRow(const QString& id)
{
    return LibraryTab {id, id + QStringLiteral(" title"), QStringLiteral("Docs - example.org"), {}, {}};
}

LibraryWorkspaceDetails detailsOf(const QStringList& apps, const QStringList& tabs)
{
    LibraryWorkspaceDetails result;
    for (const QString& id : apps) {
        result.apps.append(test::libraryApp(id));
    }
    for (const QString& id : tabs) {
        result.tabs.append(tabRow(id));
    }
    return result;
}

const WorkspaceFocus kCancel {Control::cancel, std::nullopt};

} // namespace

TEST(WorkspacePageRules, EditFromTheKeyboardGoesToTheFirstHandleOrCancel)
{
    struct Case {
        const char* name;
        std::optional<LibraryWorkspaceDetails> details;
        bool hadFocus;
        std::optional<WorkspaceFocus> expected;
    };
    const Case cases[] = {
        {"apps and tabs: the first app", detailsOf({"app:a", "app:b"}, {"t1"}), true,
         WorkspaceFocus::handle(WorkspaceEditItem::app("app:a"))},
        {"only tabs: the first tab", detailsOf({}, {"t1", "t2"}), true, WorkspaceFocus::handle(WorkspaceEditItem::tab("t1"))},
        {"neither: Cancel", detailsOf({}, {}), true, kCancel},
        {"no details: Cancel", std::nullopt, true, kCancel},
        {"pressed with the mouse: nowhere", detailsOf({"app:a"}, {}), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryWorkspace workspace = test::workspaceRow(QStringLiteral("w"), {});
        workspace.details = c.details;
        EXPECT_EQ(workspaceFocusAfterEdit(c.hadFocus, workspace), c.expected);
    }
}

TEST(WorkspacePageRules, CollapseGoesToTheHeaderAndClosingTheDraftToEdit)
{
    EXPECT_EQ(workspaceFocusAfterCollapse(true), (WorkspaceFocus {Control::header, std::nullopt}));
    EXPECT_EQ(workspaceFocusAfterCollapse(false), std::nullopt);
    EXPECT_EQ(workspaceFocusAfterClosingDraft(true), (WorkspaceFocus {Control::edit, std::nullopt}));
    EXPECT_EQ(workspaceFocusAfterClosingDraft(false), std::nullopt);
}

TEST(WorkspacePageRules, AnItemThatLeavesHandsTheFocusToItsNeighbourOrCancel)
{
    const LibraryWorkspaceDetails draft = detailsOf({"app:a", "app:b", "app:c"}, {"t1"});
    struct Case {
        const char* name;
        WorkspaceEditItem item;
        WorkspaceFocus expected;
    };
    const Case cases[] = {
        {"the first: the next", WorkspaceEditItem::app("app:a"), WorkspaceFocus::remove(WorkspaceEditItem::app("app:b"))},
        {"a middle one: the next", WorkspaceEditItem::app("app:b"), WorkspaceFocus::remove(WorkspaceEditItem::app("app:c"))},
        {"the last: the previous", WorkspaceEditItem::app("app:c"), WorkspaceFocus::remove(WorkspaceEditItem::app("app:b"))},
        {"the only tab: Cancel", WorkspaceEditItem::tab("t1"), kCancel},
        {"not in the draft: Cancel", WorkspaceEditItem::app("app:gone"), kCancel},
        {"an app id among the tabs: Cancel", WorkspaceEditItem::tab("app:a"), kCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workspaceFocusIfItemLeaves(draft, c.item), c.expected);
    }
}

TEST(WorkspacePageRules, TheRemovalAnswerMovesTheFocusOnlyFromTheRemoveButton)
{
    const WorkspaceEditItem item = WorkspaceEditItem::app("app:c");
    const WorkspaceFocus previous = WorkspaceFocus::remove(WorkspaceEditItem::app("app:b"));
    EXPECT_EQ(workspaceFocusAfterRemoval(true, item, previous, true), previous);
    EXPECT_EQ(workspaceFocusAfterRemoval(true, item, previous, false), WorkspaceFocus::remove(item)) << "cancelled: back";
    EXPECT_EQ(workspaceFocusAfterRemoval(false, item, previous, true), std::nullopt);
}

TEST(WorkspacePageRules, EachControlHasItsName)
{
    const QString id = QStringLiteral("w1");
    EXPECT_EQ(workspaceFocusName(id, {Control::header, std::nullopt}), "workspaceHeader-w1");
    EXPECT_EQ(workspaceFocusName(id, {Control::collapse, std::nullopt}), "workspaceCollapse-w1");
    EXPECT_EQ(workspaceFocusName(id, {Control::edit, std::nullopt}), "workspaceEdit-w1");
    EXPECT_EQ(workspaceFocusName(id, kCancel), "workspaceCancel-w1");
    EXPECT_EQ(workspaceFocusName(id, {Control::save, std::nullopt}), "workspaceSave-w1");
    EXPECT_EQ(workspaceFocusName(id, WorkspaceFocus::handle(WorkspaceEditItem::app("app:a"))), "workspaceHandle-app-app:a");
    EXPECT_EQ(workspaceFocusName(id, WorkspaceFocus::remove(WorkspaceEditItem::tab("t1"))), "workspaceRemove-tab-t1");
}
