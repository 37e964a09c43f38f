// The pin control, drag to pin, the context menu's mark and the hover plates of the left panel's
// result rows, app rows and window and tab rows, over the real model with a fake library, on the
// offscreen platform.
#include "LeftPanelTestSupport.h"

#include "../ui/QmlHarness.h"
#include "left_panel/views/LeftPanelViewData.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "left_panel/views/RowPinDrag.h"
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

// The panel's views in an offscreen window over the fixture's model, motion off.
class PinViewsFixture : public ::testing::Test {
protected:
    void show(LeftPanelSection section)
    {
        fixture.model->reduceMotion = [] { return true; };
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(engine);
        window.resize(317, 832);
        host = new PanelContentHost(&window);
        const auto error = host->load(engine, PanelContent(leftPanelViewUrl(), {{"leftPanelModel", fixture.model.get()}}));
        ASSERT_FALSE(error.has_value()) << qPrintable(*error);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        fixture.model->panelWillOpen();
        fixture.model->showSection(section);
        QTest::qWait(20);
    }

    void TearDown() override
    {
        if (host != nullptr) {
            host->clear();
        }
    }

    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* item = QmlHarness::findIn(host->item(), name);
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
    static QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

    // Presses on `grip`, moves sideways in steps and releases there.
    void drag(QQuickItem* grip, int dx, const std::function<void()>& beforeRelease = {})
    {
        const QPoint from = centre(grip);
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
    KitEngine engine;
    QQuickWindow window;
    PanelContentHost* host = nullptr;
};

class LeftPanelPinViews : public PinViewsFixture {
protected:
    void SetUp() override
    {
        fixture.model->openPinnedApp = [this](const QString& id) { opened << id; };
        for (int n = 1; n <= 3; ++n) {
            fixture.library->pinned.append(pinnedItem(n));
        }
        show(LeftPanelSection::pinned);
    }

    QQuickItem* row(int n) const { return shown(QStringLiteral("resultRow:pinned:app:pin%1").arg(n)); }
    void drag(QQuickItem* target, int dx, const std::function<void()>& beforeRelease = {})
    {
        PinViewsFixture::drag(part(target, "resultTitle"), dx, beforeRelease);
    }

    QStringList opened;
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

// ---- App rows and window and tab rows ---------------------------------------------------

const QString kNotesPin = QStringLiteral("app:org.example.Notes");
const QString kFirstTab = QStringLiteral("browser.org.example.Notes.1.1");
const QString kFirstTabPin = QStringLiteral("tab:notes.1");

class LeftPanelAppRowViews : public PinViewsFixture {
protected:
    void SetUp() override
    {
        AppListItem editor = runningRow(1, QStringLiteral("Editor"), QStringLiteral("org.example.Editor"));
        AppListItem notes = browserRow(2, QStringLiteral("Notes"), QStringLiteral("org.example.Notes"), 3);
        AppListItem terminal = runningRow(3, QStringLiteral("Terminal"), QStringLiteral("org.example.Terminal"));
        for (AppListItem* app : {&editor, &notes, &terminal}) {
            app->icon = AppListIcon {QStringLiteral("asset")};
        }
        for (int i = 0; i < notes.items.size(); ++i) {
            notes.items[i].pinID = QStringLiteral("tab:notes.%1").arg(i + 1);
        }
        fixture.deliver({editor, notes, terminal});
    }

    // Marks an item pinned in the library.
    void pinInLibrary(const QString& pinID, const QString& title, LeftPanelResultKind kind)
    {
        LeftPanelSearchItem item;
        item.id = QStringLiteral("pinned:") + pinID;
        item.pinID = pinID;
        item.title = title;
        item.kind = kind;
        item.icon = AppListIcon {QStringLiteral("asset")};
        fixture.library->pinned.append(item);
        fixture.library->notify();
        QTest::qWait(20);
    }
};

// The same pin control, drags and menu on an app row of the list and on a tab row under the
// expanded app.
TEST_F(LeftPanelAppRowViews, PinControlDragsAndMenuOnAppAndTabRows)
{
    struct Case {
        const char* name;
        QString row;
        const char* grip;
        QString pinID;
        QString title;
        LeftPanelResultKind kind;
        bool expand;
    };
    const Case cases[] = {
        {"app row", QStringLiteral("appRow:running.2"), "appName", kNotesPin, QStringLiteral("Notes"),
         LeftPanelResultKind::app, false},
        {"tab row", QStringLiteral("childRow:") + kFirstTab, "childTitle", kFirstTabPin, QStringLiteral("Tab 1"),
         LeftPanelResultKind::tab, true},
    };
    show(LeftPanelSection::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expand) {
            fixture.model->expandApp(QStringLiteral("running.2"));
        }
        QTest::qWait(20);
        const auto row = [&] { return shown(c.row); };
        ASSERT_NE(row(), nullptr);
        const std::optional<QString> expanded = fixture.model->expandedAppID();
        const QQuickItem* unpinnedControl = part(row(), "pinControl");
        EXPECT_TRUE(unpinnedControl == nullptr || !unpinnedControl->isVisible()) << "not pinned: no pin control";

        // Right 70 points pins it; the release and a click right after open nothing.
        drag(part(row(), c.grip), 70);
        ASSERT_EQ(fixture.library->pinRequests.size(), 1);
        EXPECT_EQ(fixture.library->pinRequests.first().pinID, c.pinID);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(part(row(), c.grip)));
        EXPECT_EQ(fixture.model->expandedAppID(), expanded) << "a click right after a drag does nothing";
        fixture.library->pinRequests.clear();

        pinInLibrary(c.pinID, c.title, c.kind);
        QQuickItem* control = part(row(), "pinControl");
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(accessibleName(control), QStringLiteral("Unpin ") + c.title);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(row())->state().checked);

        // Left 70 points makes the unpin pending.
        QTest::qWait(350);
        drag(part(row(), c.grip), -70);
        EXPECT_TRUE(fixture.library->isUnpinPending(c.pinID));
        EXPECT_EQ(part(row(), "pinControl")->property("marker").toString(), "pendingUnpin");

        // The menu beside the panel, with the row's mark while it is open: "Pin" restores it.
        QStringList titles;
        double markWhileOpen = -1;
        viewData()->menuRunner = [&](QMenu& menu, QPoint) {
            markWhileOpen = part(row(), "menuMark")->opacity();
            for (QAction* action : menu.actions()) {
                titles << action->text();
                if (action->text() == QStringLiteral("Pin")) {
                    action->trigger();
                }
            }
        };
        QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier, centre(part(row(), c.grip)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.isEmpty(); }, 1000));
        EXPECT_TRUE(titles.contains(QStringLiteral("Pin"))) << titles.join(", ").toStdString();
        EXPECT_DOUBLE_EQ(markWhileOpen, 1);
        EXPECT_FALSE(fixture.library->isUnpinPending(c.pinID)) << "restored";
        EXPECT_FALSE(fixture.model->menuTargetID());
        EXPECT_EQ(fixture.model->expandedAppID(), expanded);
    }
}

// Pinning moves the dragged row to the top, so another row slides under the pointer: a click
// right after the release does not open that row either, and one 0.31 s later does.
TEST_F(LeftPanelAppRowViews, AClickRightAfterAPinDoesNotOpenTheRowThatMovedUnderThePointer)
{
    ManualClock clock;
    RowPinDrag::useClock(&clock, &fixture.scheduler);
    show(LeftPanelSection::all);
    const QPoint grip = centre(part(shown(QStringLiteral("appRow:running.3")), "appName"));

    drag(part(shown(QStringLiteral("appRow:running.3")), "appName"), 70);
    ASSERT_EQ(fixture.library->pinRequests.size(), 1);
    pinInLibrary(QStringLiteral("app:org.example.Terminal"), QStringLiteral("Terminal"), LeftPanelResultKind::app);
    const QList<AppListItem> apps = fixture.model->content().apps;
    fixture.deliver(apps);
    QTest::qWait(20);
    QQuickItem* under = nullptr;
    for (const char* id : {"appRow:running.1", "appRow:running.2"}) {
        QQuickItem* row = shown(QLatin1String(id));
        if (row != nullptr && sceneRect(row).contains(grip)) {
            under = row;
        }
    }
    ASSERT_NE(under, nullptr) << "another row moved under the pointer";
    ASSERT_EQ(under->objectName(), QStringLiteral("appRow:running.2"));

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(fixture.model->expandedAppID(), std::nullopt) << "the click right after the drag does nothing";

    clock.advance(std::chrono::milliseconds(310));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(fixture.model->expandedAppID(), QStringLiteral("running.2")) << "0.31 s later it opens the row";
    RowPinDrag::useClock(nullptr, nullptr);
}

// The indicator settles for the model's time on every kind of row that drags to pin: each row's
// slide and readiness animations (made when a short drag first moves them) last as long as the
// model says.
TEST_F(LeftPanelAppRowViews, EveryDraggableRowSettlesForTheModelsTime)
{
    fixture.model->pinDragSettleDuration = 0.45;
    fixture.library->pinned.append(pinnedItem(1));
    show(LeftPanelSection::all);
    fixture.model->reduceMotion = [] { return false; };
    const auto settleAnimations = [](QQuickItem* row) {
        int count = 0;
        for (QObject* behavior : row->findChildren<QObject*>()) {
            const QObject* animation = QByteArray(behavior->metaObject()->className()) == "QQuickBehavior"
                ? behavior->property("animation").value<QObject*>()
                : nullptr;
            if (animation != nullptr && animation->property("duration").toInt() == 450) {
                ++count;
            }
        }
        return count;
    };
    const struct {
        const char* name;
        std::function<QQuickItem*()> row;
        const char* grip;
    } cases[] = {
        {"app row", [&] { return shown(QStringLiteral("appRow:running.2")); }, "appName"},
        {"tab row",
         [&] {
             fixture.model->expandApp(QStringLiteral("running.2"));
             QTest::qWait(20);
             return shown(QStringLiteral("childRow:") + kFirstTab);
         },
         "childTitle"},
        {"result row",
         [&] {
             fixture.model->showSection(LeftPanelSection::pinned);
             QTest::qWait(20);
             return shown(QStringLiteral("resultRow:pinned:app:pin1"));
         },
         "resultTitle"},
    };
    for (const auto& c : cases) {
        QQuickItem* row = c.row();
        ASSERT_NE(row, nullptr) << c.name;
        drag(part(row, c.grip), 20);
        EXPECT_EQ(settleAnimations(row), 2) << c.name << ": slide and readiness";
    }
    EXPECT_TRUE(fixture.library->pinRequests.isEmpty()) << "the short drags pinned nothing";
}

TEST_F(LeftPanelAppRowViews, ChildRowFocusModes)
{
    const QString withAction = QStringLiteral("browser.org.example.Notes.1.2");
    QStringList opened;
    fixture.model->browserTabAction = [&](const QString& id) -> std::function<void()> {
        if (id != withAction) {
            return {};
        }
        return [&opened, id] { opened << id; };
    };
    struct Case {
        AppChildRowFocusMode mode;
        QString child;
        bool clickFocuses;
        bool opens;
    };
    const Case cases[] = {
        {AppChildRowFocusMode::keyboardOnlyFocusable, kFirstTab, false, false},
        {AppChildRowFocusMode::buttonFallback, kFirstTab, true, false},
        {AppChildRowFocusMode::keyboardOnlyFocusable, withAction, false, true},
    };
    show(LeftPanelSection::all);
    fixture.model->expandApp(QStringLiteral("running.2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child.toStdString() + (c.mode == AppChildRowFocusMode::buttonFallback ? " fallback" : ""));
        fixture.model->childRowFocusMode = c.mode;
        fixture.model->collapseExpandedApp();
        fixture.model->expandApp(QStringLiteral("running.2"));
        QTest::qWait(20);
        QQuickItem* row = shown(QStringLiteral("childRow:") + c.child);
        ASSERT_NE(row, nullptr);
        opened.clear();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(part(row, "childTitle")));
        EXPECT_EQ(row->hasActiveFocus(), c.clickFocuses);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        QTest::mouseMove(&window, QPoint(window.width() / 2, window.height() - 2));

        // From the keyboard every child row takes the focus, and the model learns of it.
        row->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_EQ(fixture.model->focusedChildID(), c.child);
        EXPECT_DOUBLE_EQ(part(row, "closeButton")->opacity(), 0.5) << "the close button shows while focused";
        EXPECT_EQ(accessibleName(part(row, "closeButton")), "Close tab (not available yet)");
        host->item()->forceActiveFocus();
        EXPECT_FALSE(fixture.model->focusedChildID());
        EXPECT_DOUBLE_EQ(part(row, "closeButton")->opacity(), 0);
    }
}

TEST_F(LeftPanelAppRowViews, AppsScreenPlateOnRowsHeaderAndStripIcons)
{
    pinInLibrary(kNotesPin, QStringLiteral("Notes"), LeftPanelResultKind::app);
    show(LeftPanelSection::all);
    QQuickItem* plate = QmlHarness::findIn(host->item(), QStringLiteral("appsHoverPlate"));
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->isVisible());
    const auto plateRadius = [&] { return plate->childItems().first()->property("radius").toDouble(); };

    // A row: 8 points beyond it at the sides and 6 above and below, radius 12; the pin on it is
    // drawn for the plate.
    QQuickItem* notes = shown(QStringLiteral("appRow:running.2"));
    ASSERT_NE(notes, nullptr);
    QTest::mouseMove(&window, centre(part(notes, "appName")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plate->isVisible(); }, 1000));
    const QRectF rowRect = sceneRect(notes);
    EXPECT_EQ(sceneRect(plate), rowRect.adjusted(-8, -6, 8, 6));
    EXPECT_DOUBLE_EQ(plateRadius(), 12);
    EXPECT_TRUE(part(notes, "pinControl")->property("onPlate").toBool());

    // Not presented: no plate.
    fixture.model->panelPhaseChanged(SidePanelController::Phase::closing, false);
    QTest::qWait(20);
    EXPECT_FALSE(plate->isVisible());
    fixture.model->panelPhaseChanged(SidePanelController::Phase::opened, false);
    QTest::mouseMove(&window, centre(part(notes, "appName")) + QPoint(1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plate->isVisible(); }, 1000));

    // Expanded: the header's band, and the strip icons with 4 points around them, radius 10.
    fixture.model->expandApp(QStringLiteral("running.2"));
    QTest::qWait(20);
    EXPECT_DOUBLE_EQ(part(shown(QStringLiteral("appRow:running.2")), "pinControl")->opacity(), 0)
        << "the list's chrome is hidden under the expanded view";
    QQuickItem* header = shown(QStringLiteral("expandedHeader"));
    ASSERT_NE(header, nullptr);
    QTest::mouseMove(&window, centre(part(header, "appName")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plate->isVisible() && sceneRect(plate).top() < sceneRect(header).top(); }, 1000));
    EXPECT_EQ(sceneRect(plate).top(), sceneRect(header).top() - 6);

    QQuickItem* slot = shown(QStringLiteral("stripIcon:running.3"));
    ASSERT_NE(slot, nullptr);
    QTest::mouseMove(&window, centre(slot));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(sceneRect(plate).width() - 32) < 0.01; }, 1000))
        << sceneRect(plate).width();
    EXPECT_EQ(sceneRect(plate), sceneRect(slot).adjusted(-4, -4, 4, 4));
    EXPECT_DOUBLE_EQ(plateRadius(), 10);
}

} // namespace
