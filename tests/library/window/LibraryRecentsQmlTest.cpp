// The Recents page drawn offscreen over a real library model: the page follows the pointer for
// its rows (the row under it shows its More button, the gap between rows none) and draws one
// focus ring on the focused part of a row; a row stays the same item, hovered or focused, while
// other entries and other lists change; rows stand 10 apart at their laid-out height; the More
// button opens the menu from Space, a click and an assistive technology.
#include "library/window/LibraryWindowViewHarness.h"

#include <QAccessible>
#include <QDir>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using namespace brenlux;
using test::LibraryWindowViewHarness;

namespace {

// A library whose recents are entries of today with these ids.
LibraryOverviewContent recentsWithIDs(const QStringList& ids)
{
    LibraryOverviewContent content;
    for (const QString& id : ids) {
        content.recents.append(test::recentRow(id));
    }
    return content;
}

} // namespace

TEST(LibraryRecentsView, ThePointerAndTheFocusRingFollowTheRows)
{
    LibraryOverviewContent content;
    content.recents = {test::recentRow(QStringLiteral("a")), test::recentRow(QStringLiteral("b")),
                       test::recentRow(QStringLiteral("c"))};
    LibraryWindowViewHarness view(content);
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* a = view.find("recentRow-a");
    QQuickItem* b = view.find("recentRow-b");
    ASSERT_TRUE(a && b);
    const auto moreShown = [&](const char* id) {
        return view.find(qPrintable(QStringLiteral("recentMore-") + QLatin1String(id)))->opacity() == 1;
    };

    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(b));
    EXPECT_TRUE(moreShown("b"));
    EXPECT_FALSE(moreShown("a"));
    // Between two rows: none.
    const QPointF gap = a->mapToScene({a->width() / 2, (a->height() + b->y() - a->y()) / 2});
    QTest::mouseMove(view.harness.window(), gap.toPoint());
    EXPECT_FALSE(moreShown("a"));
    EXPECT_FALSE(moreShown("b"));
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(a));
    EXPECT_TRUE(moreShown("a"));

    // One ring, on the part that has the keyboard focus.
    QQuickItem* ring = view.find("recentsFocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    view.find("recentInfo-c")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->parentItem(), view.find("recentInfo-c"));
    view.key(Qt::Key_Tab);
    EXPECT_EQ(view.focusedName(), "recentMore-c");
    EXPECT_EQ(ring->parentItem(), view.find("recentMore-c"));
    EXPECT_TRUE(moreShown("c")) << "the focused row shows its More button";
}

TEST(LibraryRecentsView, RowsKeepTheirItemsHoverAndFocusWhileOtherEntriesChange)
{
    LibraryOverviewContent content = recentsWithIDs({"a", "b", "c", "d"});
    content.pinned = {test::pinnedRow(QStringLiteral("p"))};
    LibraryWindowViewHarness view(content);
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    const QPointer<QQuickItem> a = view.find("recentRow-a");
    const QPointer<QQuickItem> b = view.find("recentRow-b");
    ASSERT_TRUE(a && b);
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(b));
    view.find("recentInfo-a")->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_EQ(view.focusedName(), "recentInfo-a");
    ASSERT_TRUE(b->property("active").toBool());

    // An entry below them leaves, then a pin (another list) changes.
    view.library.model->removeRecent(QStringLiteral("d"));
    LibraryWindowViewHarness::nextTurns();
    EXPECT_EQ(view.find("recentRow-d"), nullptr);
    view.library.model->unpin(QStringLiteral("p"));
    LibraryWindowViewHarness::nextTurns();

    EXPECT_EQ(view.find("recentRow-a"), a.data()) << "the same row";
    EXPECT_EQ(view.find("recentRow-b"), b.data());
    EXPECT_EQ(view.focusedName(), "recentInfo-a") << "the focus stays on the row";
    EXPECT_TRUE(b->property("hovered").toBool()) << "the hover stays on the row";
    EXPECT_EQ(view.find("recentMore-b")->opacity(), 1);
}

TEST(LibraryRecentsView, RowsStandTenApartAtTheirLaidOutHeight)
{
    LibraryWindowViewHarness view(recentsWithIDs({"a", "b", "c"}));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* a = view.find("recentRow-a");
    QQuickItem* b = view.find("recentRow-b");
    QQuickItem* c = view.find("recentRow-c");
    ASSERT_TRUE(a && b && c);
    // A row is as high as its two lines of text (taller than the 24-point icon).
    EXPECT_GT(a->height(), 24);
    EXPECT_DOUBLE_EQ(b->y() - a->y(), a->height() + 10);
    EXPECT_DOUBLE_EQ(c->y() - b->y(), b->height() + 10);
}

TEST(LibraryRecentsView, TheMoreButtonOpensTheMenuFromSpaceAClickAndAssistiveTechnology)
{
    LibraryWindowViewHarness view(recentsWithIDs({"a", "b", "c"}));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    int menus = 0;
    view.presenter.runMenu = [&](QMenu&, QPoint) { ++menus; };

    // From the keyboard: Tab reaches the More button of the focused row, Space opens the menu.
    view.find("recentInfo-b")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focusedName(), "recentMore-b");
    view.key(Qt::Key_Space);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(view.focusedName(), "recentMore-b") << "the focus stays on the button";

    // With the pointer: the hovered row's button takes the click, and no keyboard focus.
    QQuickItem* more = view.find("recentMore-a");
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(more));
    ASSERT_EQ(more->opacity(), 1);
    QTest::mouseClick(view.harness.window(), Qt::LeftButton, {}, test::QmlHarness::centreOf(more));
    EXPECT_EQ(menus, 2);
    EXPECT_FALSE(more->hasActiveFocus());

    // For assistive technologies: a button named after its entry, which a press action opens.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view.find("recentMore-c"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), "More for c title");
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(menus, 3);
}

// The Clear Recents dialog covers the rows under it: the pointer over the dialog hovers none of
// them (no More button shows through), and leaving the dialog hovers the rows again.
TEST(LibraryRecentsView, TheClearDialogTakesTheHoverFromTheRowsUnderIt)
{
    QStringList ids;
    for (int i = 0; i < 10; ++i) {
        ids << QStringLiteral("r%1").arg(i);
    }
    LibraryWindowViewHarness view(recentsWithIDs(ids));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    view.click("clearData");
    QQuickItem* panel = view.find("clearRecentsPanel");
    ASSERT_NE(panel, nullptr);
    const QRectF dialog = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));

    // A row under the dialog, and a point on the dialog over it that no control of the dialog takes.
    QString covered;
    QPointF over;
    for (const QString& id : ids) {
        QQuickItem* row = view.find(qPrintable(QStringLiteral("recentRow-") + id));
        if (row == nullptr) {
            continue;
        }
        const QRectF rect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        if (dialog.contains(QPointF(dialog.right() - 4, rect.center().y()))) {
            covered = id;
            over = QPointF(dialog.right() - 4, rect.center().y());
            break;
        }
    }
    ASSERT_FALSE(covered.isEmpty()) << "the dialog lies over a row";
    QTest::mouseMove(view.harness.window(), over.toPoint());
    QQuickItem* row = view.find(qPrintable(QStringLiteral("recentRow-") + covered));
    EXPECT_FALSE(row->property("hovered").toBool());
    EXPECT_EQ(view.find(qPrintable(QStringLiteral("recentMore-") + covered))->opacity(), 0);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    view.harness.grab().save(folder + QStringLiteral("/library-clear-recents-hover-offscreen.png"));

    // Beside the dialog, the same row is hovered.
    QTest::mouseMove(view.harness.window(), QPoint(int(dialog.right()) + 40, int(over.y())));
    EXPECT_TRUE(row->property("hovered").toBool());
}
