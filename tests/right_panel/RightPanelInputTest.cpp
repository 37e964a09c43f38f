// The right panel's input items on the offscreen platform: the press tracker over a card and its
// controls, the edge scroller's steps and scrolling, and the reorder monitor's key table.
#include "RightPanelFixtures.h"

#include "right_panel/views/RightPanelInput.h"
#include "right_panel/views/RightPanelViews.h"
#include "ui/QmlHarness.h"

#include <QQmlContext>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;
using Phase = RightPanelWidgetPress::Phase;

// A card with a first-click button under a press tracker for the calendar widget.
constexpr auto kCard = R"(
import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel
Item {
    width: 300; height: 200
    property int clicks: 0
    Rectangle { anchors.fill: parent; color: "grey" }
    FirstClickButton {
        objectName: "cardButton"
        x: 10; y: 10; width: 60; height: 30
        Rectangle { width: 60; height: 30 }
        onActivated: parent.clicks += 1
    }
    RightPanelPressTracker { objectName: "tracker"; anchors.fill: parent; model: panelModel; widget: "calendar" }
}
)";

struct CardRig {
    SettingsRig rig;
    QmlHarness harness;
    QQuickItem* root = nullptr;

    CardRig()
    {
        prepareRightPanelViews(harness.engine());
        harness.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), rig.model.get());
        root = harness.load(QString::fromLatin1(kCard), QSize(300, 200));
    }
};

TEST(RightPanelPressTracker, ControlsBeneathKeepTheirClicksThePlainSurfaceStartsAPress)
{
    CardRig card;
    ASSERT_NE(card.root, nullptr) << card.harness.lastError().toStdString();
    QTest::mouseClick(card.harness.window(), Qt::LeftButton, {}, QPoint(40, 25));
    EXPECT_EQ(card.root->property("clicks").toInt(), 1);
    EXPECT_FALSE(card.rig.model->press()) << "the click went to the button, not to the tracker";

    QTest::mousePress(card.harness.window(), Qt::LeftButton, {}, QPoint(150, 120));
    ASSERT_TRUE(card.rig.model->press());
    EXPECT_EQ(card.rig.model->press()->widget, W::calendar);
    EXPECT_EQ(card.rig.model->press()->start, QPointF(150, 120));
    QTest::mouseRelease(card.harness.window(), Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_EQ(card.root->property("clicks").toInt(), 1);
}

TEST(RightPanelPressTracker, DragsMoveThePress)
{
    RightPanelWidgetPress holding;
    holding.phase = Phase::holding;
    RightPanelWidgetPress lifted = holding;
    lifted.phase = Phase::lifted;
    const QPointF start(100, 100);
    struct Case {
        const char* name;
        RightPanelWidgetPress press;
        QPointF to;
        Phase phase;
        double translation;
    };
    const Case cases[] = {
        {"holding, moved exactly 4", holding, {104, 100}, Phase::holding, 0},
        {"holding, moved 4.1", holding, {100, 104.1}, Phase::ignored, 0},
        {"lifted, dragged down", lifted, {100, 130}, Phase::lifted, 30},
        {"lifted, dragged up", lifted, {90, 60}, Phase::lifted, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moved = RightPanelPressTracker::moved(c.press, start, c.to);
        EXPECT_EQ(moved.phase, c.phase);
        EXPECT_DOUBLE_EQ(moved.translation, c.translation);
        EXPECT_EQ(moved.pointerInWindow, c.to);
    }
}

TEST(RightPanelPressTracker, RemovedMidPressDropsThePress)
{
    CardRig card;
    ASSERT_NE(card.root, nullptr) << card.harness.lastError().toStdString();
    QTest::mousePress(card.harness.window(), Qt::LeftButton, {}, QPoint(150, 120));
    ASSERT_TRUE(card.rig.model->press());
    delete card.harness.find("tracker");
    EXPECT_FALSE(card.rig.model->press());
}

TEST(RightPanelEdgeScroller, StepsByDistanceFromTheEdges)
{
    struct Case {
        const char* name;
        double fromTop;
        double fromBottom;
        double step;
    };
    const Case cases[] = {
        {"16 inside the bottom band", 300, 16, 4},
        {"at the bottom edge", 300, 0, 8},
        {"beyond the bottom edge", 330, -30, 8},
        {"at the top edge", 0, 300, -8},
        {"16 inside the top band", 16, 300, -4},
        {"near both: the bottom wins", 10, 10, 8 * 22.0 / 32},
        {"32 inside", 32, 32, 0},
        {"middle", 150, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(RightPanelEdgeScroller::step(c.fromTop, c.fromBottom), c.step);
    }
}

constexpr auto kScroll = R"(
import QtQuick
import Brenlux.RightPanel
Item {
    width: 300; height: 200
    Flickable {
        id: flick
        objectName: "flick"
        width: 300; height: 200
        contentHeight: contentTall
        Item { width: 300; height: contentTall }
    }
    RightPanelEdgeScroller { objectName: "scroller"; model: panelModel; flickable: flick }
}
)";

TEST(RightPanelEdgeScroller, ScrollsOnlyWhatIsLeftAndTellsTheModel)
{
    for (const double tall : {1000.0, 150.0}) {
        SCOPED_TRACE(tall);
        SettingsRig rig;
        QmlHarness harness;
        prepareRightPanelViews(harness.engine());
        harness.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), rig.model.get());
        harness.engine().rootContext()->setContextProperty(QStringLiteral("contentTall"), tall);
        QQuickItem* root = harness.load(QString::fromLatin1(kScroll), QSize(300, 200));
        ASSERT_NE(root, nullptr) << harness.lastError().toStdString();
        auto* scroller = qobject_cast<RightPanelEdgeScroller*>(harness.find("scroller"));
        QQuickItem* flick = harness.find("flick");
        ASSERT_TRUE(scroller && flick);
        EXPECT_TRUE(scroller->isTimerRunning());
        RightPanelWidgetPress press;
        press.widget = W::calendar;
        press.from = 2;
        press.items = rig.model->widgets();
        press.phase = Phase::lifted;
        press.pointerInWindow = QPointF(100, 199);
        rig.model->setPress(press);
        scroller->tick();
        if (tall < 200) {
            EXPECT_EQ(flick->property("contentY").toDouble(), 0) << "content that fits never scrolls";
            EXPECT_EQ(rig.model->press()->scrollDelta, 0);
            continue;
        }
        EXPECT_NEAR(flick->property("contentY").toDouble(), 8 * 31.0 / 32, 1e-9);
        flick->setProperty("contentY", 797.0);
        const double before = rig.model->press()->scrollDelta;
        scroller->tick();
        EXPECT_EQ(flick->property("contentY").toDouble(), 800);
        EXPECT_NEAR(rig.model->press()->scrollDelta - before, 3, 1e-9) << "only what was scrolled";
        scroller->tick();
        EXPECT_NEAR(rig.model->press()->scrollDelta - before, 3, 1e-9);
        press = *rig.model->press();
        press.pointerInWindow = QPointF(100, 0);
        rig.model->setPress(press);
        scroller->tick();
        EXPECT_EQ(flick->property("contentY").toDouble(), 792);
    }
}

TEST(RightPanelReorderMonitor, KeyTable)
{
    SettingsRig rig;
    RightPanelReorderMonitor monitor;
    monitor.setModel(rig.model.get());
    int closes = 0;
    int lefts = 0;
    rig.model->closeOnEscape = [&closes] { ++closes; };
    rig.model->moveToLeftPanel = [&lefts] { ++lefts; };

    // Escape reaches the model first, even with modifiers down; only a plain one closes the panel.
    rig.model->setCalendarScreen(RightPanelCalendarScreen::agenda);
    EXPECT_TRUE(monitor.handleKey(Qt::Key_Escape, Qt::ShiftModifier));
    EXPECT_FALSE(rig.model->calendarScreen());
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Escape, Qt::ShiftModifier));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(monitor.handleKey(Qt::Key_Escape, Qt::KeypadModifier));
    EXPECT_EQ(closes, 1);

    EXPECT_TRUE(monitor.handleKey(Qt::Key_Left, Qt::NoModifier));
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Left, Qt::ControlModifier));
    EXPECT_EQ(lefts, 1);

    // Alt+Down moves the selected widget; Alt+Shift+Down and Down alone do nothing.
    rig.model->setSelectedWidget(W::aiUsage);
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(rig.model->widgets().front(), W::aiUsage);
    EXPECT_TRUE(monitor.handleKey(Qt::Key_Down, Qt::AltModifier | Qt::KeypadModifier));
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::activity, W::aiUsage, W::calendar, W::music}));
    EXPECT_TRUE(monitor.handleKey(Qt::Key_Up, Qt::AltModifier));
    EXPECT_EQ(rig.model->widgets().front(), W::aiUsage);
    // While customizing Alt+Down does nothing.
    rig.model->beginCustomizing();
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Down, Qt::AltModifier));
    EXPECT_EQ(rig.model->widgets().front(), W::aiUsage);

    // Return, Space and Enter with a modifier pass on.
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Space, Qt::MetaModifier));
    EXPECT_FALSE(monitor.handleKey(Qt::Key_Enter, Qt::ShiftModifier));

    // Without a model every key passes on.
    RightPanelReorderMonitor lone;
    EXPECT_FALSE(lone.handleKey(Qt::Key_Escape, Qt::NoModifier));
}

} // namespace
} // namespace brenlux::test
