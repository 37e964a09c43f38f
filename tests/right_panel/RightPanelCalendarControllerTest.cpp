#include "RightPanelFixtures.h"

#include "fakes/FakeKeySystem.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "support/KitEngine.h"
#include "right_panel/details/RightPanelCalendarController.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using C = RightPanelCalendarController;

TEST(RightPanelCalendarController, CardHangsFourPointsAboveTheWidget)
{
    const QRectF panel(1570, 100, 340, 800); // y-up: top edge at 900
    struct Case {
        const char* name;
        QRectF panelFrame;
        QRectF bounds;
        double card;
        double stable;
        C::Assembly assembly;
    };
    const std::vector<Case> cases {
        {"agenda under a taller details card", panel, {0, 0, 1920, 1050}, 256, 308,
         {{1351, 196, 211, 308}, {1351, 248, 211, 256}, std::nullopt}},
        {"a card taller than the area is cut to it", panel, {0, 0, 1920, 200}, 256, 308,
         {{1351, 0, 211, 200}, {1351, 0, 211, 200}, 200.0}},
        {"no room on the left: the card overlaps the panel", {100, 100, 340, 800}, {0, 0, 1920, 1050}, 130, 130,
         {{0, 374, 211, 130}, {0, 374, 211, 130}, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C::assemble({c.panelFrame, c.bounds, std::nullopt}, 400, c.card, c.stable), c.assembly);
    }
}

CalendarSummary twoEvents()
{
    CalendarSummary summary = calendar();
    CalendarDay today {"today", "Today", std::nullopt, true, {}};
    for (const char* id : {"a", "b"}) {
        CalendarEvent event;
        event.id = id;
        event.title = id;
        event.start = {9, 0};
        event.end = {10, 0};
        today.events.push_back(event);
    }
    summary.days.push_back(today);
    return summary;
}

TEST(RightPanelCalendarController, KeysActOnTheFocusedControl)
{
    ModelRig rig;
    rig.model->setLiveCalendar(twoEvents());
    CalendarPresentation presentation;
    presentation.opensOnClick = true;
    rig.model->applyCalendarPresentation(presentation);
    rig.present();
    C controller(rig.model.get(),
                 std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                 nullptr, rig.scheduler);
    rig.model->openCalendarAgenda();
    ASSERT_EQ(controller.kind(), "agenda");
    EXPECT_EQ(controller.agenda()["days"].toList().size(), 1);
    // A change elsewhere in the panel leaves the card's view alone (its rows keep their focus).
    int changes = 0;
    QObject::connect(&controller, &C::changed, [&] { ++changes; });
    rig.model->setLiveUsage(std::vector {ring("claude", 0.5)});
    EXPECT_EQ(changes, 0);

    EXPECT_FALSE(controller.handleKey(Qt::Key_Return, Qt::NoModifier)) << "nothing focused";
    controller.setFocus("event", "b");
    EXPECT_FALSE(controller.handleKey(Qt::Key_Return, Qt::ShiftModifier)) << "Shift+Return is not the card's";
    EXPECT_TRUE(controller.handleKey(Qt::Key_Enter, Qt::NoModifier));
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::details("b"));
    EXPECT_TRUE(controller.focusesBackOnAppear()) << "opened by key: the back control takes the focus";
    EXPECT_EQ(controller.details()["title"].toString(), "b");

    controller.setFocus("back", "");
    EXPECT_TRUE(controller.handleKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    EXPECT_EQ(controller.returnFocus(), "b");
    EXPECT_FALSE(controller.handleKey(Qt::Key_A, Qt::NoModifier));
    EXPECT_TRUE(controller.handleKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(rig.model->calendarScreen());
    EXPECT_FALSE(controller.handleKey(Qt::Key_Escape, Qt::NoModifier)) << "nothing left to close";
    EXPECT_EQ(controller.kind(), "");
    EXPECT_FALSE(controller.cardFrame()) << "no frame while hidden";
}

TEST(RightPanelCalendarController, JoinOpensOnlyWebAddresses)
{
    ModelRig rig;
    CalendarSummary summary = twoEvents();
    summary.days[0].events[0].hasMeetingLink = true;
    summary.days[0].events[0].meetingURL = QUrl("https://meet.example.com/abc");
    summary.days[0].events[1].hasMeetingLink = true;
    summary.days[0].events[1].meetingURL = QUrl("file:///etc/passwd");
    rig.model->setLiveCalendar(summary);
    CalendarPresentation presentation;
    presentation.opensOnClick = true;
    rig.model->applyCalendarPresentation(presentation);
    rig.present();
    std::vector<QUrl> opened;
    rig.model->openMeeting = [&](const QUrl& url) { opened.push_back(url); };
    C controller(rig.model.get(),
                 std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                 nullptr, rig.scheduler);
    rig.model->openCalendarAgenda();
    for (const char* id : {"a", "b"}) {
        rig.model->setCalendarScreen(RightPanelCalendarScreen::details(id));
        EXPECT_TRUE(controller.details()["showsJoin"].toBool());
        controller.join();
    }
    EXPECT_EQ(opened, (std::vector {QUrl("https://meet.example.com/abc")}));
    EXPECT_FALSE(controller.details()["canJoin"].toBool()) << "the file link leaves Join disabled";
}

TEST(RightPanelCalendarController, FlowsOnTheNextTurnAndOrdersOutAfterTheClosingDelay)
{
    using namespace std::chrono_literals;
    ModelRig rig;
    rig.model->setLiveCalendar(twoEvents());
    CalendarPresentation presentation;
    presentation.opensOnClick = true;
    rig.model->applyCalendarPresentation(presentation);
    KitEngine engine;
    PanelPresentation panelPresentation;
    SidePanelController panel(PanelSide::right, true, &panelPresentation, &engine, QUrl(), SidePanelController::kRightSize);
    rig.model->attach(panel);
    FakeKeySystem keys;
    QWindow editor;
    C controller(rig.model.get(),
                 std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                 &keys, rig.scheduler);
    keys.visible = {&editor, controller.window()};
    keys.key = &editor;
    controller.attach(&panel);
    panel.showImmediately();
    rig.present();
    ASSERT_TRUE(panel.panel()->isVisible());

    // Open and closed again within one turn: only the last flow runs, nothing shows.
    rig.model->openCalendarAgenda();
    rig.model->closeCalendarScreen();
    rig.scheduler.runDue();
    EXPECT_FALSE(controller.window()->isVisible());

    rig.model->openCalendarAgenda();
    EXPECT_FALSE(controller.window()->isVisible()) << "the flow waits for the next turn";
    rig.scheduler.runDue();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(keys.key, controller.window()) << "the card takes the keyboard";

    // Closed and opened again within the closing delay: the window stays.
    rig.model->calendarGoBack();
    rig.scheduler.runDue();
    EXPECT_EQ(keys.key, &editor) << "the keyboard goes back at once";
    rig.scheduler.advance(400ms);
    EXPECT_TRUE(controller.window()->isVisible()) << "on screen for the closing animation";
    rig.model->openCalendarAgenda();
    rig.scheduler.advance(1s);
    EXPECT_TRUE(controller.window()->isVisible());

    rig.model->calendarGoBack();
    rig.scheduler.runDue();
    rig.scheduler.advance(449ms);
    EXPECT_TRUE(controller.window()->isVisible());
    rig.scheduler.advance(1ms);
    EXPECT_FALSE(controller.window()->isVisible()) << "gone 0.45 s after the close";
}

} // namespace
} // namespace brenlux::test
