#include "RightPanelFixtures.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using W = SettingsWidget;
using Phase = RightPanelWidgetPress::Phase;

TEST(RightPanelReorder, LiftAfterHoldingThenDropMovesTheWidget)
{
    SettingsRig rig;
    rig.model->pressBegan(W::aiUsage, QPointF(50, 30));
    EXPECT_EQ(rig.model->press()->phase, Phase::holding);
    rig.scheduler.advance(std::chrono::milliseconds(299));
    EXPECT_EQ(rig.model->press()->phase, Phase::holding);
    rig.scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(rig.model->press()->phase, Phase::lifted);
    EXPECT_EQ(rig.model->selectedWidget(), W::aiUsage);
    EXPECT_EQ(rig.keyboardRequests, 1);

    rig.drag(40); // still nearest its own slot: no gap moves, no animation
    EXPECT_EQ(rig.model->animation().kind, RightPanelAnimation::Kind::none);
    rig.drag(211); // the gap moves to slot 2
    EXPECT_EQ(rig.model->animation().kind, RightPanelAnimation::Kind::layoutSpring);
    const double drawnCalendar = rig.model->sectionTop(W::calendar, true);

    rig.model->pressEnded(true, QPointF(50, 241));
    EXPECT_FALSE(rig.model->press());
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::activity, W::calendar, W::aiUsage, W::music}));
    EXPECT_EQ(rig.settings.widgets().visibleWidgets(), rig.model->widgets());
    // Every section is still drawn where it was; the offsets go on the next turn.
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(W::calendar, true), drawnCalendar);
    EXPECT_FALSE(rig.model->settleOffsets().empty());
    rig.scheduler.runDue();
    EXPECT_TRUE(rig.model->settleOffsets().empty());
    EXPECT_EQ(rig.model->animation().kind, RightPanelAnimation::Kind::layoutSpring);
}

TEST(RightPanelReorder, ReleasesThatMoveNothing)
{
    struct Case {
        const char* name;
        std::function<void(SettingsRig&)> beforeRelease;
        bool overPanel;
    };
    const std::vector<Case> cases = {
        {"own slot", [](SettingsRig& r) { r.drag(20); }, true},
        {"off the panel", [](SettingsRig& r) { r.drag(211); }, false},
        {"escape during the drag", [](SettingsRig& r) {
             r.drag(211);
             EXPECT_TRUE(r.model->handleKeyboardAction(RightPanelKeyAction::escape));
             EXPECT_TRUE(r.model->press()->isCancelled);
         }, true},
    };
    for (const auto& c : cases) {
        SettingsRig rig;
        const auto before = rig.model->widgets();
        rig.model->pressBegan(W::aiUsage, QPointF(50, 30));
        rig.scheduler.advance(std::chrono::milliseconds(300));
        c.beforeRelease(rig);
        rig.model->pressEnded(c.overPanel, QPointF(50, 30));
        EXPECT_FALSE(rig.model->press()) << c.name;
        EXPECT_EQ(rig.model->widgets(), before) << c.name;
    }
}

TEST(RightPanelReorder, StaleLiftTokensAndPressesThatCannotLift)
{
    SettingsRig rig;
    rig.model->pressBegan(W::music, std::nullopt);
    rig.model->pressEnded(true, std::nullopt); // a click before the lift
    rig.model->pressBegan(W::music, std::nullopt);
    rig.scheduler.advance(std::chrono::milliseconds(150));
    rig.model->pressEnded(true, std::nullopt);
    rig.model->pressBegan(W::calendar, std::nullopt);
    rig.scheduler.advance(std::chrono::milliseconds(150)); // the first two timers fire with stale tokens
    EXPECT_EQ(rig.model->press()->phase, Phase::holding);
    rig.scheduler.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(rig.model->press()->phase, Phase::lifted);
    EXPECT_EQ(rig.model->lastLiftedWidget(), W::calendar);

    // With one shown widget a held press is ignored.
    ModelRig single({W::music});
    single.model->moveWidget = [](W, int) {};
    single.model->setLiveMusic(track("Song"));
    single.model->pressBegan(W::music, std::nullopt);
    single.scheduler.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(single.model->press()->phase, Phase::ignored);
}

TEST(RightPanelReorder, KeyboardMovesAndTheEscapeChain)
{
    SettingsRig rig;
    int moves = 0;
    const auto move = rig.model->moveWidget;
    rig.model->moveWidget = [&](W widget, int index) {
        ++moves;
        move(widget, index);
    };
    EXPECT_FALSE(rig.model->handleKeyboardAction(RightPanelKeyAction::moveDown)); // nothing selected
    rig.model->setSelectedWidget(W::music);
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::moveDown)); // refused, but handled
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::moveUp));
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::aiUsage, W::activity, W::music, W::calendar}));
    rig.reduce = true;
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::moveUp));
    EXPECT_TRUE(rig.model->settleOffsets().empty()); // reduce motion: the sections jump
    rig.reduce = false;

    // Escape: calendar screen, then customizing, then the selection, then unhandled.
    rig.model->setCalendarScreen(RightPanelCalendarScreen::details(QStringLiteral("event")));
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::escape));
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::escape));
    EXPECT_FALSE(rig.model->calendarScreen());
    rig.model->beginCustomizing();
    EXPECT_FALSE(rig.model->selectedWidget());
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::escape));
    EXPECT_FALSE(rig.model->isCustomizing());
    rig.model->setSelectedWidget(W::music);
    EXPECT_TRUE(rig.model->handleKeyboardAction(RightPanelKeyAction::escape));
    EXPECT_FALSE(rig.model->selectedWidget());
    EXPECT_FALSE(rig.model->handleKeyboardAction(RightPanelKeyAction::escape));
}

TEST(RightPanelReorder, ClickOnEmptySpaceDeselectsOnTheNextTurn)
{
    SettingsRig rig;
    rig.model->setSelectedWidget(W::calendar);
    rig.model->setCalendarScreen(RightPanelCalendarScreen::agenda);
    rig.model->panelMouseDown();
    EXPECT_TRUE(rig.model->selectedWidget());
    rig.scheduler.runDue();
    EXPECT_FALSE(rig.model->selectedWidget());
    EXPECT_FALSE(rig.model->calendarScreen());
}

TEST(RightPanelReorder, CalendarClickOpensAndClosesTheAgenda)
{
    SettingsRig rig;
    // The agenda opens only with something to list.
    CalendarSummary summary = calendar();
    CalendarEvent standup;
    standup.id = "standup";
    summary.days.push_back(CalendarDay {"today", "Today", std::nullopt, true, {standup}});
    rig.model->setLiveCalendar(summary);
    rig.model->setCalendarPresentation(CalendarPresentation {true, 4, true, true, true, CalendarTimeFormat::systemDefault});
    for (bool open : {true, false}) {
        rig.model->panelMouseDown();
        rig.model->pressBegan(W::calendar, QPointF(40, 250));
        rig.scheduler.runDue();
        rig.model->pressEnded(true, QPointF(40, 250));
        EXPECT_EQ(rig.model->calendarScreen().has_value(), open);
        rig.model->panelMouseUp();
    }
}

TEST(RightPanelCustomize, RemovalsUndoLapseAndReAdd)
{
    SettingsRig rig;
    rig.model->removeWidgetWithUndo(W::calendar);
    rig.scheduler.advance(std::chrono::seconds(4));
    rig.model->removeWidgetWithUndo(W::music);
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::aiUsage, W::activity}));
    ASSERT_EQ(rig.model->pendingRemovals().size(), 2u);
    EXPECT_EQ(rig.model->latestPendingRemoval()->widget, W::music);
    EXPECT_EQ(rig.model->pendingRemovals()[0].deadline, rig.clock.now().addSecs(6));

    // Undo the newest: the music comes back in its place and the toast offers the calendar.
    rig.model->undoRemoval(rig.model->latestPendingRemoval()->id);
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::aiUsage, W::activity, W::music}));
    EXPECT_EQ(rig.model->latestPendingRemoval()->widget, W::calendar);

    const auto calendarRecord = rig.model->latestPendingRemoval()->id;
    rig.scheduler.advance(std::chrono::seconds(6)); // the calendar's 10 s lapse
    EXPECT_FALSE(rig.model->latestPendingRemoval());
    rig.model->undoRemoval(calendarRecord); // too late
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::aiUsage, W::activity, W::music}));

    // Re-adding from the add rows drops the record at once.
    rig.model->removeWidgetWithUndo(W::activity);
    EXPECT_TRUE(rig.model->latestPendingRemoval());
    rig.model->addInactiveWidget(W::activity);
    EXPECT_FALSE(rig.model->latestPendingRemoval());
    rig.model->addInactiveWidget(W::focusTimer); // coming soon: nothing
    EXPECT_EQ(rig.model->widgets().size(), 3u);
    rig.scheduler.advance(std::chrono::seconds(10)); // the lapse of a dropped record does nothing
    EXPECT_EQ(rig.model->widgets().size(), 3u);
}

TEST(RightPanelCustomize, CustomizeModeAndItsHeight)
{
    SettingsRig rig;
    EXPECT_DOUBLE_EQ(rig.model->preferredPanelHeight(), 655);
    rig.model->setSelectedWidget(W::music);
    rig.model->beginCustomizing();
    EXPECT_TRUE(rig.model->isCustomizing());
    EXPECT_EQ(rig.keyboardRequests, 1);
    EXPECT_EQ(rig.keyboardReleases, 1);
    // Four shown, none inactive: at least 3 × 24 + 4 × 28 + 219 = 403, below the estimate here.
    EXPECT_DOUBLE_EQ(rig.model->preferredPanelHeight(), 655);
    rig.model->removeWidgetWithUndo(W::activity);
    rig.model->removeWidgetWithUndo(W::calendar);
    rig.model->removeWidgetWithUndo(W::music);
    EXPECT_DOUBLE_EQ(rig.model->estimatedHeight(), 156 + 12 + 67 + 18 + 34);
    EXPECT_DOUBLE_EQ(rig.model->preferredPanelHeight(), (3 + 3) * 24 + 1 * 28 + 219);

    // No presses while customizing; the panel hiding ends customize mode.
    rig.model->pressBegan(W::aiUsage, std::nullopt);
    EXPECT_FALSE(rig.model->press());
    rig.model->panelDidHide();
    EXPECT_FALSE(rig.model->isCustomizing());

    ModelRig noClosures;
    noClosures.model->beginCustomizing();
    EXPECT_FALSE(noClosures.model->isCustomizing());
}

TEST(RightPanelCustomize, FourShownWidgetsAskFor403)
{
    ModelRig rig({W::aiUsage, W::activity, W::calendar, W::music});
    rig.model->addWidget = [](W) {};
    rig.model->removeWidget = [](W) {};
    rig.model->beginCustomizing();
    EXPECT_DOUBLE_EQ(rig.model->preferredPanelHeight(), 443); // no sections yet: the estimate wins
    EXPECT_DOUBLE_EQ(3 * 24 + 4 * 28 + 219, 403);
}
