// The Workspaces page's editor drawn offscreen over a real library model, driven by keys and
// clicks: editing by keyboard (handles, Save Changes off after a move and back, removal, Cancel),
// Add Item, the options menu, and cards that keep their controls while the library changes; the
// Pinned page's rows that keep their hover, and a hidden More button that takes no pointer.
#include "library/window/LibraryWindowViewHarness.h"
#include "library/window/LibraryWorkspacesPresenter.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using namespace brenlux;
using View = test::LibraryWindowViewHarness;

namespace {

struct Workspaces : View {
    Workspaces()
        : View(test::twoWorkspacesWithATab())
    {
        library.model->selectPage(LibraryPage::workspaces);
        // The removal question says yes at once.
        presenter.workspaces().setRemovalRequest([this](const WorkspaceEditItem& item, std::function<void(bool)> done) {
            asked << item;
            if (item.kind == WorkspaceEditItem::Kind::app) {
                library.model->removeDraftApp(item.id);
            } else {
                library.model->removeDraftTab(item.id);
            }
            done(true);
        });
    }
    QQuickItem* item(const QString& name) const { return harness.find(name); }
    void press(const QString& name, Qt::Key key = Qt::Key_Space)
    {
        QQuickItem* control = item(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        control->forceActiveFocus(Qt::TabFocusReason);
        this->key(key);
    }
    QStringList draftApps() const
    {
        QStringList ids;
        for (const LibraryApp& app : library.model->draft()->details.apps) {
            ids << app.id;
        }
        return ids;
    }
    QList<WorkspaceEditItem> asked;
};

} // namespace

TEST(LibraryWorkspacesView, EditingByKeyboard)
{
    Workspaces view;
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    const QPointer<QQuickItem> card = view.item(QStringLiteral("workspaceRow-w1"));
    ASSERT_TRUE(card);
    view.press(QStringLiteral("workspaceHeader-w1"));
    ASSERT_EQ(view.library.model->expandedWorkspaceID(), QStringLiteral("w1"));
    EXPECT_TRUE(view.item(QStringLiteral("workspaceEdit-w1"))->isVisible());

    // "Edit" from the keyboard: the first app's handle takes the focus once the editor is drawn.
    view.press(QStringLiteral("workspaceEdit-w1"));
    ASSERT_TRUE(view.library.model->draft().has_value());
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "workspaceHandle-app-app:a");
    EXPECT_TRUE(view.focused()->property("visualFocus").toBool()) << "its ring shows";
    EXPECT_EQ(view.focused()->property("label").toString(), "Reorder A");
    EXPECT_EQ(view.focused()->property("helpText").toString(), "Press ↑ or ↓ to move A within Apps & Windows");
    EXPECT_EQ(view.item(QStringLiteral("workspaceRow-w1")), card.data()) << "the card stays";
    EXPECT_FALSE(view.item(QStringLiteral("workspaceEdit-w1"))->isEnabled());
    EXPECT_FALSE(view.item(QStringLiteral("workspaceMore-w1"))->isEnabled());
    EXPECT_FALSE(view.item(QStringLiteral("workspaceOpen-w1"))->isEnabled());
    QQuickItem* save = view.item(QStringLiteral("workspaceSave-w1"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(view.item(QStringLiteral("workspaceEditSection-tab"))->isVisible());

    // ↑ on the first handle does nothing; ↓ moves the app and the handle keeps the focus; ↑ puts
    // it back and "Save Changes" is off again.
    view.key(Qt::Key_Up);
    EXPECT_EQ(view.draftApps(), (QStringList {"app:a", "app:b"}));
    view.key(Qt::Key_Down);
    EXPECT_EQ(view.draftApps(), (QStringList {"app:b", "app:a"}));
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "workspaceHandle-app-app:a");
    EXPECT_TRUE(save->isEnabled());
    view.key(Qt::Key_Down);
    EXPECT_EQ(view.draftApps(), (QStringList {"app:b", "app:a"})) << "↓ on the last handle does nothing";
    view.key(Qt::Key_Up);
    EXPECT_EQ(view.draftApps(), (QStringList {"app:a", "app:b"}));
    EXPECT_FALSE(save->isEnabled());

    // Removing the last app by keyboard: the previous app's remove button; then the only tab's:
    // "Cancel", and the Tabs section goes.
    view.press(QStringLiteral("workspaceRemove-app-app:b"));
    EXPECT_EQ(view.draftApps(), QStringList {"app:a"});
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "workspaceRemove-app-app:a");
    view.press(QStringLiteral("workspaceRemove-tab-t1"));
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "workspaceCancel-w1");
    EXPECT_FALSE(view.item(QStringLiteral("workspaceEditSection-tab"))->isVisible());
    EXPECT_EQ(view.asked.size(), 2);

    // "Cancel" from the keyboard: the workspace unchanged, the focus on "Edit".
    view.key(Qt::Key_Space);
    EXPECT_FALSE(view.library.model->draft().has_value());
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "workspaceEdit-w1");
    EXPECT_EQ(view.library.model->content().workspaces.first().details->apps.size(), 2);
    EXPECT_EQ(view.library.model->content().workspaces.first().details->tabs.size(), 1);
    EXPECT_EQ(view.item(QStringLiteral("workspaceRow-w1")), card.data());
}

TEST(LibraryWorkspacesView, AddItemThenSaveByKeyboard)
{
    Workspaces view;
    view.library.model->setWorkspaceCandidates({test::libraryApp(QStringLiteral("app:mail"), "Mail")}, {});
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QStringList titles;
    view.presenter.runMenu = [&](QMenu& menu, QPoint) {
        for (QAction* action : menu.actions()) {
            titles << action->text();
        }
        menu.actions().last()->trigger();
    };
    view.click("workspaceHeader-w1");
    view.click("workspaceEdit-w1");
    View::nextTurns();
    EXPECT_NE(view.focusedName(), "workspaceHandle-app-app:a") << "opened by mouse: no focus moves";
    QQuickItem* add = view.item(QStringLiteral("workspaceAddItem-w1"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
    view.press(QStringLiteral("workspaceAddItem-w1"));
    EXPECT_EQ(titles, (QStringList {"Apps", "Mail"}));
    EXPECT_EQ(view.draftApps(), (QStringList {"app:a", "app:b", "app:mail"}));
    EXPECT_NE(view.item(QStringLiteral("workspaceHandle-app-app:mail")), nullptr) << "a row for the new app";
    EXPECT_FALSE(add->isEnabled()) << "every candidate is in the draft";
    EXPECT_EQ(view.item(QStringLiteral("workspaceCount"))->property("text").toString(), "4 items");

    view.press(QStringLiteral("workspaceSave-w1"));
    EXPECT_FALSE(view.library.model->draft().has_value());
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "workspaceEdit-w1");
    EXPECT_EQ(view.library.model->content().workspaces.first().details->apps.last().id, "app:mail");
}

TEST(LibraryWorkspacesView, TheMoreButtonAsksThroughTheOptionsFlow)
{
    Workspaces view;
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QStringList asked;
    view.presenter.workspaces().setOptionsFlow(
        [&](QQuickItem& anchor, const QString& name, std::function<void()> remove, std::function<void(const QString&)>) {
            asked << anchor.objectName() + QLatin1Char(' ') + name;
            remove();
        });
    view.click("workspaceMore-w2");
    EXPECT_EQ(asked, QStringList {"workspaceMore-w2 w2"});
    View::nextTurns();
    EXPECT_EQ(view.item(QStringLiteral("workspaceRow-w2")), nullptr) << "removed";
    EXPECT_EQ(view.library.model->content().workspaces.size(), 1);
}

TEST(LibraryPinnedView, RowsKeepTheirHoverAcrossChangesAndAHiddenMoreTakesNoPointer)
{
    LibraryOverviewContent content;
    content.pinned = {test::pinnedRow(QStringLiteral("app:a")), test::pinnedRow(QStringLiteral("app:b")),
                      test::pinnedRow(QStringLiteral("app:c"))};
    View view(content);
    view.library.model->selectPage(LibraryPage::pinned);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* more = view.find("pinnedMore-app:c");
    ASSERT_NE(more, nullptr);
    // Hidden, the More button lets the pointer through to the row.
    EXPECT_EQ(more->opacity(), 0);
    EXPECT_FALSE(more->contains(QPointF(more->width() / 2, more->height() / 2)));

    const QPointer<QQuickItem> row = view.find("pinnedRow-app:c");
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(view.find("pinnedInfo-app:c")));
    QCoreApplication::processEvents();
    EXPECT_EQ(more->opacity(), 1) << "hovered";
    EXPECT_TRUE(more->contains(QPointF(more->width() / 2, more->height() / 2)));

    // Another pin leaves: the hovered row is the same row, still hovered.
    view.library.model->unpin(QStringLiteral("app:a"));
    view.library.model->setPinnedFilter(LibraryPinnedFilter::apps);
    EXPECT_EQ(view.find("pinnedRow-app:c"), row.data());
    EXPECT_EQ(view.find("pinnedMore-app:c"), more);
    EXPECT_EQ(more->opacity(), 1);
}
