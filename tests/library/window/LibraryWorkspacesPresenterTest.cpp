// The Workspaces page's presenter over a real library model: the editor's rows and "Save
// Changes", the focus the calls hand on, the removal question's answer, the "Add Item" menu and
// the options menu's flow.
#include "library/LibraryRows.h"
#include "library/window/LibraryWorkspacesPresenter.h"

#include <QAction>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

struct Page {
    explicit Page(LibraryOverviewContent content = test::twoWorkspacesWithATab())
        : library(std::move(content))
        , presenter(*library.model, [] { return true; }, [this](QMenu& menu, QPoint) {
            titles.clear();
            for (QAction* action : menu.actions()) {
                titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            if (choose >= 0) {
                menu.actions().at(choose)->trigger();
            }
        })
    {
        anchor.setParentItem(window.contentItem());
        anchor.setSize(QSizeF(60, 20));
    }
    QVariantMap row(const QString& id) const
    {
        for (const QVariant& row : presenter.page().value(QStringLiteral("rows")).toList()) {
            if (row.toMap().value(QStringLiteral("id")).toString() == id) {
                return row.toMap();
            }
        }
        return {};
    }
    QVariantMap editor(const QString& id) const { return row(id).value(QStringLiteral("editor")).toMap(); }
    void edit(const QString& id)
    {
        presenter.toggle(id);
        presenter.beginEditing(id, false);
    }
    QStringList draftApps() const
    {
        QStringList ids;
        for (const LibraryApp& app : library.model->draft()->details.apps) {
            ids << app.id;
        }
        return ids;
    }

    test::LibraryFixture library;
    LibraryWorkspacesPresenter presenter;
    QQuickWindow window;
    QQuickItem anchor;
    int choose = -1;
    QStringList titles;
};

} // namespace

TEST(LibraryWorkspacesPresenter, SaveChangesIsOffAgainAfterAReorderAndBack)
{
    Page page;
    page.edit(QStringLiteral("w1"));
    ASSERT_TRUE(page.row(QStringLiteral("w1")).value(QStringLiteral("isEditing")).toBool());
    EXPECT_TRUE(page.row(QStringLiteral("w2")).value(QStringLiteral("editor")).toMap().isEmpty()) << "one editor";
    EXPECT_EQ(page.editor(QStringLiteral("w1")).value(QStringLiteral("appIDs")).toStringList(),
              (QStringList {"app:a", "app:b"}));
    EXPECT_EQ(page.editor(QStringLiteral("w1")).value(QStringLiteral("tabIDs")).toStringList(), QStringList {"t1"});
    EXPECT_FALSE(page.editor(QStringLiteral("w1")).value(QStringLiteral("canSave")).toBool());

    page.presenter.moveItem(QStringLiteral("app"), QStringLiteral("app:b"), 0);
    EXPECT_EQ(page.draftApps(), (QStringList {"app:b", "app:a"}));
    EXPECT_TRUE(page.editor(QStringLiteral("w1")).value(QStringLiteral("canSave")).toBool()) << "a new order alone";
    page.presenter.moveItem(QStringLiteral("app"), QStringLiteral("app:b"), 1);
    EXPECT_FALSE(page.editor(QStringLiteral("w1")).value(QStringLiteral("canSave")).toBool()) << "and back";
    EXPECT_EQ(page.presenter.save(true), QString()) << "nothing to save";
    EXPECT_TRUE(page.library.model->draft().has_value());

    // Moves stay within their kind; an unknown kind or an index outside the list moves nothing.
    page.presenter.moveItem(QStringLiteral("tab"), QStringLiteral("app:b"), 0);
    page.presenter.moveItem(QStringLiteral("window"), QStringLiteral("app:b"), 0);
    page.presenter.moveItem(QStringLiteral("app"), QStringLiteral("app:b"), 5);
    EXPECT_EQ(page.draftApps(), (QStringList {"app:a", "app:b"}));

    page.presenter.moveItem(QStringLiteral("app"), QStringLiteral("app:b"), 0);
    EXPECT_EQ(page.presenter.save(true), "workspaceEdit-w1");
    EXPECT_FALSE(page.library.model->draft().has_value());
    EXPECT_EQ(page.library.model->content().workspaces.first().details->apps.first().id, "app:b") << "the new order kept";
}

TEST(LibraryWorkspacesPresenter, FocusAfterEditCancelAndCollapse)
{
    Page page;
    page.presenter.toggle(QStringLiteral("w1"));
    EXPECT_EQ(page.presenter.beginEditing(QStringLiteral("w1"), true), "workspaceHandle-app-app:a");
    EXPECT_EQ(page.presenter.beginEditing(QStringLiteral("w2"), true), QString()) << "one draft: w2 is not edited";
    EXPECT_EQ(page.row(QStringLiteral("w1")).value(QStringLiteral("countText")).toString(), "3 items")
        << "the draft's apps and tabs";
    EXPECT_EQ(page.presenter.cancelEditing(true), "workspaceEdit-w1");
    EXPECT_FALSE(page.library.model->draft().has_value());
    EXPECT_EQ(page.row(QStringLiteral("w1")).value(QStringLiteral("countText")).toString(), "2 items")
        << "the workspace's items";
    EXPECT_EQ(page.presenter.cancelEditing(true), QString()) << "no draft";
    EXPECT_EQ(page.presenter.collapse(QStringLiteral("w1"), true), "workspaceHeader-w1");
    EXPECT_FALSE(page.library.model->expandedWorkspaceID());
    page.presenter.toggle(QStringLiteral("w1"));
    EXPECT_EQ(page.presenter.collapse(QStringLiteral("w1"), false), QString());
}

TEST(LibraryWorkspacesPresenter, TheRemovalAnswerHandsTheFocusOn)
{
    Page page;
    std::function<void(bool)> answer;
    QList<WorkspaceEditItem> asked;
    page.presenter.setRemovalRequest([&](const WorkspaceEditItem& item, std::function<void(bool)> completion) {
        asked << item;
        answer = std::move(completion);
    });
    page.edit(QStringLiteral("w1"));
    QSignalSpy focus(&page.presenter, &LibraryWorkspacesPresenter::focusRequested);

    // The last app, removed: the previous app's remove button.
    page.presenter.requestRemoval(QStringLiteral("app"), QStringLiteral("app:b"), true);
    ASSERT_EQ(asked, QList<WorkspaceEditItem> {WorkspaceEditItem::app(QStringLiteral("app:b"))});
    EXPECT_EQ(focus.count(), 0) << "the question is still up";
    page.library.model->removeDraftApp(QStringLiteral("app:b"));
    answer(true);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.takeFirst().first().toString(), "workspaceRemove-app-app:a");

    // Cancelled: back to the same button; the only app, removed: Cancel.
    page.presenter.requestRemoval(QStringLiteral("app"), QStringLiteral("app:a"), true);
    answer(false);
    EXPECT_EQ(focus.takeFirst().first().toString(), "workspaceRemove-app-app:a");
    page.presenter.requestRemoval(QStringLiteral("app"), QStringLiteral("app:a"), true);
    answer(true);
    EXPECT_EQ(focus.takeFirst().first().toString(), "workspaceCancel-w1");
    // Pressed with the mouse: the focus stays where it is.
    page.presenter.requestRemoval(QStringLiteral("tab"), QStringLiteral("t1"), false);
    answer(true);
    EXPECT_EQ(focus.count(), 0);
}

TEST(LibraryWorkspacesPresenter, AddItemListsWhatTheDraftLacks)
{
    Page page;
    page.library.model->setWorkspaceCandidates(
        {test::libraryApp(QStringLiteral("app:a"), "A"), test::libraryApp(QStringLiteral("app:mail"), "Mail")},
        {LibraryTab {QStringLiteral("t2"), QStringLiteral("Board"), QStringLiteral("Browser - board.example"),
                     test::libraryApp(QStringLiteral("app:web"), "Web"), {}}});
    page.edit(QStringLiteral("w1"));
    EXPECT_TRUE(page.editor(QStringLiteral("w1")).value(QStringLiteral("canAdd")).toBool());
    page.presenter.showAddItemMenu(&page.anchor);
    EXPECT_EQ(page.titles, (QStringList {"Apps", "Mail", "-", "Tabs", "Board \u2014 Web"}));

    page.choose = 1;
    page.presenter.showAddItemMenu(&page.anchor);
    EXPECT_EQ(page.draftApps(), (QStringList {"app:a", "app:b", "app:mail"})) << "to the end of the apps";
    page.presenter.showAddItemMenu(&page.anchor);
    EXPECT_EQ(page.titles, (QStringList {"Tabs", "Board \u2014 Web"}));
    EXPECT_EQ(page.library.model->draft()->details.tabs.last().id, "t2");

    // Every candidate in the draft: nothing to add, no menu.
    page.choose = -1;
    EXPECT_FALSE(page.editor(QStringLiteral("w1")).value(QStringLiteral("canAdd")).toBool());
    page.titles.clear();
    page.presenter.showAddItemMenu(&page.anchor);
    EXPECT_TRUE(page.titles.isEmpty());
}

TEST(LibraryWorkspacesPresenter, TheOptionsMenuRenamesAndRemovesButNotWhileEditing)
{
    Page page;
    QStringList names;
    std::function<void()> remove;
    std::function<void(const QString&)> rename;
    page.presenter.setOptionsFlow([&](QQuickItem& anchor, const QString& name, std::function<void()> removeIt,
                                      std::function<void(const QString&)> renameIt) {
        EXPECT_EQ(&anchor, &page.anchor);
        names << name;
        remove = std::move(removeIt);
        rename = std::move(renameIt);
    });
    page.presenter.showMenu(QStringLiteral("w2"), &page.anchor);
    ASSERT_EQ(names, QStringList {"w2"});
    rename(QStringLiteral("Reading"));
    EXPECT_EQ(page.row(QStringLiteral("w2")).value(QStringLiteral("name")).toString(), "Reading");
    remove();
    EXPECT_TRUE(page.row(QStringLiteral("w2")).isEmpty());
    EXPECT_EQ(page.library.model->content().workspaces.size(), 1);

    page.edit(QStringLiteral("w1"));
    page.presenter.showMenu(QStringLiteral("w1"), &page.anchor);
    page.presenter.showMenu(QStringLiteral("missing"), &page.anchor);
    page.presenter.showMenu(QStringLiteral("w1"), nullptr);
    EXPECT_EQ(names.size(), 1) << "no menu while editing, for a missing workspace or without an anchor";
}
