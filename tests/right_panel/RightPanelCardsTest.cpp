#include "FakeCalendarCreator.h"
#include "RightPanelFixtures.h"

#include "io/calendar/CalendarRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brenlux::test {
namespace {

using namespace std::chrono_literals;

UsageRing detailedRing(const QString& name, double fraction = 0.4)
{
    UsageRing value = ring(name, fraction);
    value.details = AIUsageDetails {};
    value.details->serviceName = name;
    value.details->sessionTitle = "Session";
    value.details->weeklyTitle = "Weekly";
    value.details->lastUsed = "Last used now";
    return value;
}

// A presented panel with two rings with cards and a live activity day.
struct CardsRig : ModelRig {
    const QString a = QStringLiteral("live.ring.a");
    const QString b = QStringLiteral("live.ring.b");
    const QString dayID = QStringLiteral("day.0.1.2");
    int keyTaken = 0;
    int keyReturned = 0;

    CardsRig()
    {
        model->setLiveUsage(std::vector {detailedRing("a"), detailedRing("b")});
        model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 1, 2));
        model->takeKeyboardForPin = [this] { ++keyTaken; };
        model->returnKeyboardAfterPin = [this] { ++keyReturned; };
        present();
    }
    std::optional<QString> shown() const { return model->detailsSourceID(); }
};

TEST(RightPanelCards, RingAToRingBWithinAndAfterTheGap)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds gap;
        bool fadesOut;
    };
    for (const Case& c : {Case {"within 0.05 s", 40ms, false}, Case {"after 0.05 s", 60ms, true}}) {
        SCOPED_TRACE(c.name);
        CardsRig rig;
        rig.model->setDetailsHover(rig.a, true);
        rig.scheduler.advance(300ms);
        ASSERT_EQ(rig.shown(), rig.a);
        rig.model->setDetailsHover(rig.a, false);
        rig.scheduler.advance(c.gap);
        rig.model->setDetailsHover(rig.b, true);
        // 0.35 s after A was left: within the gap B's show (0.3 s after B) came first and made
        // A's hide stale; after it, A's hide came first.
        rig.scheduler.advance(350ms - c.gap);
        EXPECT_EQ(rig.shown(), c.fadesOut ? std::nullopt : std::optional(rig.b));
        if (!c.fadesOut) {
            EXPECT_EQ(rig.model->animation().kind, RightPanelAnimation::Kind::none) << "a direct switch does not fade";
        }
        rig.scheduler.advance(c.gap + 300ms - 350ms);
        EXPECT_EQ(rig.shown(), rig.b);
        if (c.fadesOut) {
            EXPECT_EQ(rig.model->animation().kind, RightPanelAnimation::Kind::easeOut);
        }
    }
}

TEST(RightPanelCards, ContentFollowsTheVisibilityAndTheMayShowRule)
{
    CardsRig rig;
    rig.model->setDetailsFocus(rig.a, true);
    ASSERT_TRUE(rig.model->aiUsageCardContent());
    EXPECT_EQ(rig.model->aiUsageCardContent()->cardHeight(), 183);
    EXPECT_FALSE(rig.model->activityDayCardContent());

    AIUsageDisplaySettings hidden;
    hidden.visibility = {false, false, true, true, false};
    rig.model->applyAIUsageDisplaySettings(hidden);
    EXPECT_FALSE(rig.model->aiUsageCardContent()) << "every part hidden: no card";
    EXPECT_FALSE(rig.model->hasDetails(rig.a));
    EXPECT_FALSE(rig.model->hideShownDetails()) << "Escape finds nothing shown";
    EXPECT_FALSE(rig.model->isDetailsSuppressed());

    rig.model->applyAIUsageDisplaySettings({});
    EXPECT_TRUE(rig.model->aiUsageCardContent());
    rig.model->setCustomizing(true);
    EXPECT_FALSE(rig.model->aiUsageCardContent()) << "withheld while customizing";
}

TEST(RightPanelCards, HeldPressWithholdsRingCardsUntilResumed)
{
    CardsRig rig;
    RightPanelWidgetPress press;
    press.start = QPointF(5, 5);
    rig.model->setPress(press);
    rig.model->setDetailsHover(rig.a, true);
    rig.scheduler.advance(1s);
    EXPECT_FALSE(rig.shown()) << "no ring card during a press";
    rig.model->setPress(std::nullopt);
    rig.model->resumeHoverDetails();
    rig.scheduler.advance(299ms);
    EXPECT_FALSE(rig.shown());
    rig.scheduler.advance(1ms);
    EXPECT_EQ(rig.shown(), rig.a);
}

TEST(RightPanelCards, PinUnpinAndTheKeyboard)
{
    CardsRig rig;
    rig.model->openActivityDetails();
    EXPECT_TRUE(rig.model->isActivityDetailsPinned());
    EXPECT_EQ(rig.shown(), rig.dayID);
    EXPECT_EQ(rig.keyTaken, 1);
    ASSERT_TRUE(rig.model->activityDayCardContent()) << "a pinned day shows with hover details off";

    rig.model->setDetailsHover(rig.a, true);
    rig.scheduler.advance(1s);
    EXPECT_EQ(rig.shown(), rig.dayID) << "rings show nothing while pinned";

    rig.model->dismissDetails();
    EXPECT_FALSE(rig.shown());
    EXPECT_EQ(rig.keyReturned, 0) << "the key goes back on the next turn";
    rig.scheduler.runDue();
    EXPECT_EQ(rig.keyReturned, 1);

    // A widget selected meanwhile keeps the key.
    rig.model->openActivityDetails();
    rig.model->dismissDetails();
    rig.model->setSelectedWidget(SettingsWidget::music);
    rig.scheduler.runDue();
    EXPECT_EQ(rig.keyReturned, 1);

    // Nothing pins while customizing or with the day out of view.
    rig.model->setSelectedWidget(std::nullopt);
    rig.model->setCustomizing(true);
    rig.model->openActivityDetails();
    EXPECT_FALSE(rig.model->isActivityDetailsPinned());
}

TEST(RightPanelCards, HoverSettingOffHidesAHoveredDayButNotAPinnedOne)
{
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "hovered");
        CardsRig rig;
        ActivityPanelSettings settings;
        settings.detailsOnHover = true;
        rig.model->applyActivityPanelSettings(settings);
        if (pinned) {
            rig.model->openActivityDetails();
        } else {
            rig.model->setActivityDayHovered(true);
            rig.scheduler.advance(300ms);
        }
        ASSERT_EQ(rig.shown(), rig.dayID);
        settings.detailsOnHover = false;
        settings.heatmap.showsProductivityStatus = false;
        rig.model->applyActivityPanelSettings(settings);
        EXPECT_EQ(rig.shown().has_value(), pinned);
        EXPECT_FALSE(rig.model->heatmapDisplay().showsProductivityStatus);
    }
}

TEST(RightPanelCards, ADayLaidOutOfViewLosesItsPinnedCard)
{
    CardsRig rig;
    rig.model->updateSectionsViewport(QRectF(0, 0, 340, 400));
    rig.model->layoutActivityDay(QRectF(20, 100, 300, 87));
    rig.model->openActivityDetails();
    ASSERT_TRUE(rig.model->isActivityDetailsPinned());
    rig.model->layoutActivityDay(QRectF(20, 380, 300, 87)); // the section moved down, past the view
    EXPECT_FALSE(rig.model->isActivityDayInView);
    EXPECT_FALSE(rig.model->isActivityDetailsPinned());
    EXPECT_FALSE(rig.shown());
}

TEST(RightPanelCards, ADayDrawnOutOfViewLosesItsCardOnlyWhenStillOutOnTheNextTurn)
{
    CardsRig rig;
    rig.model->updateSectionsViewport(QRectF(0, 0, 340, 400));
    rig.model->layoutActivityDay(QRectF(20, 100, 300, 87));
    rig.model->openActivityDetails();
    ASSERT_TRUE(rig.model->isActivityDetailsPinned());
    // Drawn past the view in one frame and back in the next, within the turn: the card stays.
    rig.model->layoutActivityDay(QRectF(20, 380, 300, 87), true);
    EXPECT_FALSE(rig.model->isActivityDayInView);
    EXPECT_TRUE(rig.model->isActivityDetailsPinned()) << "nothing goes before the next turn";
    rig.model->layoutActivityDay(QRectF(20, 100, 300, 87), true);
    rig.scheduler.advance(0ms);
    EXPECT_TRUE(rig.model->isActivityDetailsPinned());
    EXPECT_EQ(rig.shown(), rig.dayID);
    // Still out of view on the next turn: the card goes.
    rig.model->layoutActivityDay(QRectF(20, 380, 300, 87), true);
    EXPECT_EQ(rig.shown(), rig.dayID);
    rig.scheduler.advance(0ms);
    EXPECT_FALSE(rig.model->isActivityDetailsPinned());
    EXPECT_FALSE(rig.shown());
}

TEST(RightPanelCards, AMonthWhoseFirstWeekIsEmptyCountsSevenRows)
{
    ModelRig rig;
    ActivityMonth odd = month("jan", 3);
    odd.weeks.front().clear();
    rig.model->setLiveActivity(std::vector {odd}, day(0, 1, 2));
    rig.model->layoutActivityDay(QRectF(0, 100, 280, 87));
    const auto frame = rig.model->activityDayFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(std::isfinite(frame->top()) && std::isfinite(frame->height()));
    EXPECT_EQ(frame->height(), 9);
    EXPECT_EQ(frame->top(), 100 + 2 * 13);
}

CalendarSummary agendaSummary(int today, int tomorrow)
{
    CalendarSummary summary = calendar();
    for (const auto& [id, count] : {std::pair {QString("today"), today}, std::pair {QString("tomorrow"), tomorrow}}) {
        CalendarDay entry {id, id, std::nullopt, id == "today", {}};
        for (int index = 0; index < count; ++index) {
            CalendarEvent event;
            event.id = QStringLiteral("%1.%2").arg(id).arg(index);
            event.title = "Event";
            event.start = {10 + index, 0};
            event.end = {10 + index, 45};
            entry.events.push_back(event);
        }
        summary.days.push_back(entry);
    }
    return summary;
}

struct CalendarRig : ModelRig {
    CalendarRig()
    {
        model->setLiveCalendar(agendaSummary(2, 5));
        CalendarPresentation presentation;
        presentation.opensOnClick = true;
        model->applyCalendarPresentation(presentation);
        present();
    }
};

TEST(RightPanelCards, AgendaOpensEventsAndIgnoresStaleSessions)
{
    CalendarRig rig;
    rig.model->openCalendarAgenda();
    ASSERT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    const int session = rig.model->calendarSession();
    EXPECT_EQ(rig.model->calendarCard()->height(), 256);
    EXPECT_EQ(rig.model->tallestCalendarCardHeight(), 256);

    rig.model->openCalendarEvent("today.1", session - 1, false);
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda) << "a replaced card's click";
    rig.model->openCalendarEvent("tomorrow.4", session, false);
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda) << "not in the agenda";
    rig.model->openCalendarEvent("today.1", session, true);
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::details("today.1"));
    EXPECT_TRUE(rig.model->calendarFocusesBackOnAppear);
    const auto card = rig.model->calendarCard();
    ASSERT_TRUE(card);
    const auto* details = std::get_if<CalendarEventDetailsContent>(&card->content);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->duration, QString("45 min"));

    rig.model->calendarBackAction(session);
    EXPECT_TRUE(rig.model->calendarScreen()->isDetails()) << "stale back";
    EXPECT_TRUE(rig.model->calendarGoBack());
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    EXPECT_EQ(rig.model->calendarReturnFocus, QString("today.1"));
    EXPECT_TRUE(rig.model->calendarGoBack());
    EXPECT_FALSE(rig.model->calendarScreen());
    EXPECT_FALSE(rig.model->calendarReturnFocus);
}

TEST(RightPanelCards, SettingsChangesCloseOrReturnToTheAgenda)
{
    CalendarRig rig;
    rig.model->openCalendarAgenda();
    rig.model->openCalendarEvent("tomorrow.1", rig.model->calendarSession(), false);
    ASSERT_TRUE(rig.model->calendarScreen()->isDetails());
    CalendarPresentation lowered = rig.model->calendarPresentation();
    lowered.eventLimit = 3;
    rig.model->applyCalendarPresentation(lowered);
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda) << "the event left the agenda";
    lowered.opensOnClick = false;
    rig.model->applyCalendarPresentation(lowered);
    EXPECT_FALSE(rig.model->calendarScreen());
    rig.model->openCalendarAgenda();
    EXPECT_FALSE(rig.model->calendarScreen()) << "clicks no longer open it";
}

TEST(RightPanelCards, NewEventsNeedAWritableCalendarAndTheWidgetMustBeInView)
{
    CalendarRig rig;
    auto creator = std::make_shared<FakeCreator>();
    rig.model->calendarCreator = creator;
    EXPECT_EQ(rig.model->tallestCalendarCardHeight(), 308);
    rig.model->openCalendarAgenda();
    rig.model->setCalendarScreen(RightPanelCalendarScreen::newEvent);
    EXPECT_TRUE(std::holds_alternative<RightPanelCalendarCard::NewEvent>(rig.model->calendarCard()->content));
    creator->access = CalendarAuthorization::denied;
    EXPECT_TRUE(std::holds_alternative<CalendarAgendaContent>(rig.model->calendarCard()->content));
    creator->access = CalendarAuthorization::writeOnly;
    creator->calendars.clear();
    EXPECT_FALSE(rig.model->canCreateCalendarEvents());

    // A stored "twelve hour" format wins over the system's clock.
    rig.model->systemUses24Hour = [] { return true; };
    EXPECT_TRUE(rig.model->calendarUses24Hour());
    auto presentation = rig.model->calendarPresentation();
    presentation.timeFormat = CalendarTimeFormat::twelveHour;
    rig.model->applyCalendarPresentation(presentation);
    EXPECT_FALSE(rig.model->calendarUses24Hour());

    // The widget scrolled out of view closes the card.
    rig.model->sectionsContainerFrame = QRectF(0, 40, 300, 800);
    rig.model->calendarDrawnTop = 300;
    rig.model->updateCalendarWidgetFrame();
    rig.model->updateSectionsViewport(QRectF(0, 40, 300, 400));
    EXPECT_TRUE(rig.model->calendarScreen());
    rig.model->updateSectionsViewport(QRectF(0, 500, 300, 400));
    EXPECT_FALSE(rig.model->isCalendarInView);
    EXPECT_FALSE(rig.model->calendarScreen());
    rig.model->openCalendarAgenda();
    EXPECT_FALSE(rig.model->calendarScreen());
}

} // namespace
} // namespace brenlux::test
