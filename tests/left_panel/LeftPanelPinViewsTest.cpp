// The pin control, drag to pin, the context menu's mark and the hover plate of the left panel's
// result rows, over the real model with a fake library, on the offscreen platform.
#include "LeftPanelTestSupport.h"

#include "../ui/QmlHarness.h"
#include "left_panel/views/LeftPanelViewData.h"
#include "left_panel/views/LeftPanelViews.h"
#include "panels/PanelContent.h"
#include "support/KitEngine.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;

LeftPanelSearchItem pinnedItem(int n)
{
    LeftPanelSearchItem item;
    item.id = QStringLiteral("pinned:app:pin%1").arg(n);
    item.title = QStringLiteral("Pinned %1").arg(n);
    item.pinID = QStringLiteral("app:pin%1").arg(n);
    item.icon = AppListIcon {QStringLiteral("asset")};
    return item;
}

class LeftPanelPinViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.model->reduceMotion = [] { return true; };
        fixture.model->openPinnedApp = [this](const QString& id) { opened << id; };
        for (int n = 1; n <= 3; ++n) {
            fixture.library->pinned.append(pinnedItem(n));
        }
        prepareLeftPanelViews(engine);
        window.resize(317, 832);
        host = new PanelContentHost(&window);
        const auto error = host->load(engine, PanelContent(leftPanelViewUrl(), {{"leftPanelModel", fixture.model.get()}}));
        ASSERT_FALSE(error.has_value()) << qPrintable(*error);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        fixture.model->panelWillOpen();
        fixture.model->showSection(LeftPanelSection::pinned);
        QTest::qWait(20);
    }

    void TearDown() override { host->clear(); }

    QQuickItem* row(int n) const
    {
        QQuickItem* item = QmlHarness::findIn(host->item(), QStringLiteral("resultRow:pinned:app:pin%1").arg(n));
        return item && item->isVisible() ? item : nullptr;
    }
    static QQuickItem* part(QQuickItem* row, const char* name) { return QmlHarness::findIn(row, QLatin1String(name)); }
    LeftPanelViewData* viewData() const { return host->item()->property("viewData").value<LeftPanelViewData*>(); }
    QPoint centre(QQuickItem* item) const { return QmlHarness::centreOf(item); }
    static QString accessibleName(QQuickItem* item)
    {
        QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return iface ? iface->text(QAccessible::Name) : QString();
    }

    // Presses on the row's title, moves sideways in steps and releases there.
    void drag(QQuickItem* target, int dx, const std::function<void()>& beforeRelease = {})
    {
        const QPoint from = centre(part(target, "resultTitle"));
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(&window, from + QPoint(dx * step / 8, 0), 5);
        }
        if (beforeRelease) {
            beforeRelease();
        }
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
        QTest::qWait(20);
    }

    ModelFixture fixture;
    QStringList opened;
    KitEngine engine;
    QQuickWindow window;
    PanelContentHost* host = nullptr;
};

TEST_F(LeftPanelPinViews, PinControlUnpinsAndPinsAgain)
{
    QQuickItem* first = row(1);
    ASSERT_NE(first, nullptr);
    QQuickItem* control = part(first, "pinControl");
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(accessibleName(control), "Unpin Pinned 1");
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(first);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->state().checkable) << "a row with a pin";
    EXPECT_TRUE(main->state().checked) << "pinned";
    EXPECT_EQ(main->text(QAccessible::Description), "Pinned");
    EXPECT_TRUE(part(first, "pinFill")->isVisible()) << "a pinned row: the filled pin";
    EXPECT_DOUBLE_EQ(part(first, "pinOutline")->opacity(), 0);

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(control));
    EXPECT_TRUE(fixture.library->isUnpinPending(QStringLiteral("app:pin1")));
    first = row(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(part(first, "pinControl")->property("marker").toString(), "pendingUnpin");
    EXPECT_FALSE(part(first, "pinFill")->isVisible()) << "pending: the outline pin";
    EXPECT_DOUBLE_EQ(part(first, "pinOutline")->opacity(), 1);
    EXPECT_EQ(accessibleName(part(first, "pinControl")), "Pin Pinned 1 again");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Description), "Unpinned");

    const int restores = fixture.library->animatedChanges;
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50); // not a double click
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(part(first, "pinControl")));
    EXPECT_FALSE(fixture.library->isUnpinPending(QStringLiteral("app:pin1"))) << "Pin again restores it";
    EXPECT_EQ(fixture.library->animatedChanges, restores + 1);
    EXPECT_TRUE(part(row(1), "pinFill")->isVisible());
    EXPECT_TRUE(fixture.library->pinRequests.isEmpty()) << "restored, not pinned a second time";

    // The row's toggle action is its pin action: it unpins the pinned row.
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(row(1))->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(fixture.library->isUnpinPending(QStringLiteral("app:pin1")));
}

TEST_F(LeftPanelPinViews, DragLeftUnpinsAndCancelledOrShortDragsDoNothing)
{
    drag(row(2), -30);
    EXPECT_FALSE(fixture.library->isUnpinPending(QStringLiteral("app:pin2"))) << "30 points is not far enough";

    drag(row(2), -70, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(fixture.library->isUnpinPending(QStringLiteral("app:pin2"))) << "Escape cancelled the drag";
    EXPECT_EQ(fixture.model->section(), LeftPanelSection::pinned) << "and did not reach the panel";

    QTest::qWait(350);
    drag(row(2), -70);
    EXPECT_TRUE(fixture.library->isUnpinPending(QStringLiteral("app:pin2")));
    EXPECT_TRUE(opened.isEmpty()) << "the drag's release is no click";
}

TEST_F(LeftPanelPinViews, MenuMarkWhileTheMenuIsOpenThenThePinAction)
{
    QQuickItem* second = row(2);
    ASSERT_NE(second, nullptr);
    QQuickItem* icon = part(second, "resultIcon");
    QQuickItem* mark = part(second, "menuMark");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_DOUBLE_EQ(mark->opacity(), 0);
    const double restingX = icon->x();

    QStringList titles;
    double indentWhileOpen = -1;
    double markWhileOpen = -1;
    viewData()->menuRunner = [&](QMenu& menu, QPoint) {
        QTest::qWait(10);
        indentWhileOpen = icon->x() - restingX;
        markWhileOpen = mark->opacity();
        for (QAction* action : menu.actions()) {
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == QStringLiteral("Unpin")) {
                action->trigger();
            }
        }
    };
    QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier, centre(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.isEmpty(); }, 1000)) << "opened on the next turn";
    EXPECT_EQ(titles, QStringList({"Open", "Unpin"}));
    EXPECT_DOUBLE_EQ(indentWhileOpen, 14);
    EXPECT_DOUBLE_EQ(markWhileOpen, 1);
    EXPECT_TRUE(fixture.library->isUnpinPending(QStringLiteral("app:pin2")));
    QTest::qWait(10);
    EXPECT_DOUBLE_EQ(part(row(2), "menuMark")->opacity(), 0) << "the mark goes when the menu closes";
    EXPECT_DOUBLE_EQ(part(row(2), "resultIcon")->x(), restingX);

    // Ctrl with the left button opens it too; closing without a choice changes nothing.
    titles.clear();
    viewData()->menuRunner = [&](QMenu& menu, QPoint) { titles << menu.actions().first()->text(); };
    QTest::mouseClick(&window, Qt::LeftButton, Qt::ControlModifier, centre(row(3)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.isEmpty(); }, 1000));
    EXPECT_EQ(titles, QStringList({"Open"}));
    EXPECT_FALSE(fixture.model->menuTargetID());
    EXPECT_TRUE(opened.isEmpty()) << "a Ctrl click does not activate the row";
}

TEST_F(LeftPanelPinViews, ChromeOpacityHidesTheAccessoriesOnly)
{
    QQuickItem* first = row(1);
    ASSERT_NE(first, nullptr);
    first->setProperty("chromeOpacity", 0.0);
    EXPECT_DOUBLE_EQ(part(first, "pinControl")->opacity(), 0);
    EXPECT_DOUBLE_EQ(part(first, "resultTitle")->opacity(), 1);
    EXPECT_DOUBLE_EQ(part(first, "resultIcon")->opacity(), 1);
}

TEST_F(LeftPanelPinViews, HoverPlateFollowsThePointerAndGoesDuringADrag)
{
    QQuickItem* plate = QmlHarness::findIn(host->item(), QStringLiteral("hoverPlate"));
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->isVisible());
    QQuickItem* second = row(2);
    QTest::mouseMove(&window, centre(part(second, "resultTitle")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plate->isVisible(); }, 1000));
    const QRectF plateRect = plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height()));
    const QRectF rowRect = second->mapRectToScene(QRectF(0, 0, second->width(), second->height()));
    EXPECT_DOUBLE_EQ(plateRect.top(), rowRect.top() - 6) << "6 above";
    EXPECT_DOUBLE_EQ(plateRect.height(), rowRect.height() + 12);
    EXPECT_TRUE(part(second, "pinControl")->property("onPlate").toBool()) << "the pin is drawn on the plate";

    QQuickItem* third = row(3);
    QTest::mouseMove(&window, centre(part(third, "resultTitle")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qAbs(plate->mapToScene({0, 0}).y() - (third->mapToScene({0, 0}).y() - 6)) < 0.5; }, 1000));
    EXPECT_FALSE(part(second, "pinControl")->property("onPlate").toBool());

    // During a drag the plate is gone.
    const QPoint from = centre(part(third, "resultTitle"));
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    for (int dx = 2; dx <= 20; dx += 2) {
        QTest::mouseMove(&window, from + QPoint(dx, 0), 5);
    }
    EXPECT_FALSE(plate->isVisible());
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(20, 0));
    QTest::qWait(50); // frames drawn after the release report the resting pointer again
    EXPECT_FALSE(plate->isVisible()) << "until the pointer moves again";
    QTest::mouseMove(&window, from + QPoint(10, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return plate->isVisible(); }, 1000));
}

TEST_F(LeftPanelPinViews, PlateMovesToTheNextRowWhenTheListScrollsUnderAStillPointer)
{
    for (int n = 4; n <= 40; ++n) {
        fixture.library->pinned.append(pinnedItem(n));
    }
    fixture.library->notify();
    QQuickItem* layer = QmlHarness::findIn(host->item(), QStringLiteral("hoverPlateLayer"));
    QQuickItem* list = QmlHarness::findIn(host->item(), QStringLiteral("resultList"));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(6) != nullptr; }, 1000));
    QTest::mouseMove(&window, centre(part(row(2), "resultTitle")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->property("hoveredID") == "pinned:app:pin2"; }, 1000));

    // Rows are 40 points apart: scrolling by 80 brings the fourth row under the pointer.
    list->setProperty("contentY", list->property("contentY").toDouble() + 80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->property("hoveredID") == "pinned:app:pin4"; }, 1000))
        << layer->property("hoveredID").toString().toStdString();
}

TEST_F(LeftPanelPinViews, AVerticalDragScrollsTheListAndPinsNothing)
{
    for (int n = 4; n <= 40; ++n) {
        fixture.library->pinned.append(pinnedItem(n));
    }
    fixture.library->notify();
    QQuickItem* list = QmlHarness::findIn(host->item(), QStringLiteral("resultList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(6) != nullptr; }, 1000));
    const double before = list->property("contentY").toDouble();
    const QPoint from = centre(part(row(6), "resultTitle"));
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(&window, from + QPoint(step % 2 ? 3 : 0, -12 * step), 10);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -144), 10);
    EXPECT_GT(list->property("contentY").toDouble(), before + 50) << "the list scrolled";
    EXPECT_TRUE(fixture.library->unpins.isEmpty()) << "no row was unpinned";
    EXPECT_TRUE(opened.isEmpty()) << "and none was opened";
}

} // namespace
