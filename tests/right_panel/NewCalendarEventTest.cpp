#include "RightPanelFixtures.h"

#include "io/calendar/CalendarRecords.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

const QTimeZone kBerlin("Europe/Berlin");

TEST(NewCalendarEventDraft, DefaultsToTheNextFullHourOnItsOwnDay)
{
    struct Case {
        QTime now;
        QDate day;
        QTime start;
        QTime end;
    };
    const QDate today(2026, 3, 11);
    const QDate tomorrow = today.addDays(1);
    for (const Case& c : {Case {QTime(10, 15), today, QTime(11, 0), QTime(12, 0)},
                          Case {QTime(10, 0, 0), today, QTime(11, 0), QTime(12, 0)},
                          Case {QTime(21, 59), today, QTime(22, 0), QTime(23, 0)},
                          Case {QTime(22, 30), today, QTime(23, 0), QTime(23, 59)},
                          Case {QTime(23, 0), tomorrow, QTime(0, 0), QTime(1, 0)},
                          Case {QTime(23, 30), tomorrow, QTime(0, 0), QTime(1, 0)}}) {
        SCOPED_TRACE(c.now.toString().toStdString());
        ModelRig rig;
        rig.clock.setNow(QDateTime(today, c.now, Qt::LocalTime));
        auto draft = rig.model->newCalendarEventDraft();
        EXPECT_EQ(draft.day, c.day);
        EXPECT_EQ(draft.start, c.start);
        EXPECT_EQ(draft.end, c.end);
        EXPECT_TRUE(draft.title.isEmpty());
        EXPECT_FALSE(draft.isAllDay);
        draft.title = QStringLiteral("Call");
        draft.calendarID = QStringLiteral("work");
        const auto span = draft.interval(kBerlin);
        ASSERT_TRUE(span.has_value()) << "a titled default can always be added";
        EXPECT_GT(span->first, QDateTime(today, c.now, kBerlin)) << "and it lies ahead";
    }
}

TEST(NewCalendarEventDraft, StartMovesTheEndAndSavingNeedsATitleACalendarAndASpan)
{
    auto draft = NewCalendarEventDraft::make(QDateTime(QDate(2026, 3, 11), QTime(11, 20)), QString("work"));
    draft.end = QTime(12, 0);
    draft.setStart(QTime(12, 30));
    EXPECT_EQ(draft.end, QTime(13, 30));
    draft.setStart(QTime(9, 0));
    EXPECT_EQ(draft.end, QTime(13, 30)) << "an earlier start leaves the end";
    draft.setStart(QTime(23, 15));
    EXPECT_EQ(draft.end, QTime(23, 59)) << "the end stays on the draft's day";
    draft.setStart(QTime(9, 0));
    draft.end = QTime(13, 30);

    EXPECT_FALSE(draft.canSave(kBerlin)) << "no title";
    draft.title = "   \n";
    EXPECT_FALSE(draft.canSave(kBerlin));
    draft.title = "  Review ";
    EXPECT_TRUE(draft.canSave(kBerlin));
    EXPECT_EQ(draft.trimmedTitle(), "Review");
    draft.end = QTime(9, 0);
    EXPECT_FALSE(draft.canSave(kBerlin)) << "the end must be after the start";
    draft.isAllDay = true;
    EXPECT_TRUE(draft.canSave(kBerlin)) << "an all-day event ignores the times";
    draft.calendarID.reset();
    EXPECT_FALSE(draft.canSave(kBerlin));
}

TEST(NewCalendarEventDraft, DaylightSavingDaysInBerlin)
{
    NewCalendarEventDraft draft;
    draft.title = "Night shift";
    draft.calendarID = "work";
    // 29 March 2026: 02:00 becomes 03:00. A start in the gap is the first instant after it.
    draft.day = QDate(2026, 3, 29);
    draft.start = QTime(2, 30);
    draft.end = QTime(4, 0);
    auto span = draft.interval(kBerlin);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->first.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()));
    EXPECT_EQ(span->second.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(2, 0), QTimeZone::utc()));
    draft.isAllDay = true;
    span = draft.interval(kBerlin);
    EXPECT_EQ(span->first.secsTo(span->second), 23 * 3600) << "the short day";

    // 25 October 2026: 03:00 becomes 02:00 again. A repeated time is the earlier one.
    draft.isAllDay = false;
    draft.day = QDate(2026, 10, 25);
    draft.start = QTime(2, 30);
    draft.end = QTime(3, 30);
    span = draft.interval(kBerlin);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->first.toUTC(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc()));
    EXPECT_EQ(span->first.secsTo(span->second), 2 * 3600);
    draft.isAllDay = true;
    span = draft.interval(kBerlin);
    EXPECT_EQ(span->first.secsTo(span->second), 25 * 3600) << "the long day";
}

// Records what it was asked to save; `result` answers.
struct RecordingCreator final : CalendarEventCreating {
    std::vector<CalendarChoice> calendars {{"work", "Work"}, {"home", "Home"}};
    std::optional<QString> defaultID;
    std::optional<CalendarSaveError> result;
    struct Saved {
        QString title;
        QDateTime start;
        QDateTime end;
        bool allDay;
        QString calendarID;
    };
    std::vector<Saved> saved;

    CalendarAuthorization authorization() const override { return CalendarAuthorization::allowed; }
    std::vector<CalendarChoice> writableCalendars() const override { return calendars; }
    std::optional<QString> defaultCalendarID() const override { return defaultID; }
    std::optional<CalendarSaveError> saveEvent(const QString& title, const QDateTime& start, const QDateTime& end,
                                               bool allDay, const QString& calendarID) override
    {
        saved.push_back({title, start, end, allDay, calendarID});
        return result;
    }
};

struct SheetRig : ModelRig {
    std::shared_ptr<RecordingCreator> creator = std::make_shared<RecordingCreator>();

    SheetRig()
    {
        CalendarSummary summary = calendar();
        summary.days.push_back(CalendarDay {"today", "Today", std::nullopt, true, {}});
        model->setLiveCalendar(summary);
        model->calendarCreator = creator;
        CalendarPresentation presentation;
        presentation.opensOnClick = true;
        model->applyCalendarPresentation(presentation);
        present();
        model->openCalendarAgenda();
    }
    NewCalendarEventDraft draft(const QString& calendarID)
    {
        NewCalendarEventDraft value = NewCalendarEventDraft::make(QDateTime(QDate(2026, 3, 11), QTime(10, 15)), calendarID);
        value.title = "  Plan; sync, \\ review  ";
        return value;
    }
};

TEST(NewCalendarEventSheet, OpensOnceCancelsOnceAndPreselectsTheDefault)
{
    SheetRig rig;
    ASSERT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda) << "an empty agenda opens when events can be made";
    EXPECT_EQ(rig.model->calendarCard()->height(), 40);
    EXPECT_EQ(rig.model->newCalendarEventDraft().calendarID, QString("work")) << "the first choice without a default";
    rig.creator->defaultID = "readonly";
    EXPECT_EQ(rig.model->newCalendarEventDraft().calendarID, QString("readonly"));

    const int session = rig.model->calendarSession();
    rig.model->openCalendarNewEvent(session);
    rig.model->openCalendarNewEvent(session);
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::newEvent);
    EXPECT_EQ(rig.model->calendarSession(), session + 1);
    EXPECT_EQ(rig.model->calendarCard()->height(), 308);
    rig.model->cancelCalendarNewEvent(session + 1);
    rig.model->cancelCalendarNewEvent(session + 1);
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    EXPECT_EQ(rig.model->calendarSession(), session + 2);
}

TEST(NewCalendarEventSheet, SavesOnlyIntoAListedCalendar)
{
    SheetRig rig;
    rig.model->openCalendarNewEvent(rig.model->calendarSession());
    const int session = rig.model->calendarSession();

    for (const QString& id : {QString("readonly"), QString("../../etc"), QString()}) {
        rig.model->saveCalendarNewEvent(rig.draft(id), session, kBerlin);
        EXPECT_EQ(rig.model->newEventError(), QString("That calendar can't take new events.")) << id.toStdString();
    }
    EXPECT_TRUE(rig.creator->saved.empty()) << "nothing is written for an id that was not offered";

    rig.creator->result = CalendarSaveError {CalendarSaveError::Kind::saveFailed, "Permission denied"};
    rig.model->saveCalendarNewEvent(rig.draft("home"), session, kBerlin);
    EXPECT_EQ(rig.model->newEventError(), QString("Permission denied"));
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::newEvent) << "the sheet stays";

    rig.creator->result.reset();
    rig.model->saveCalendarNewEvent(rig.draft("home"), session - 1, kBerlin);
    EXPECT_EQ(rig.creator->saved.size(), 1u) << "a replaced sheet cannot save";
    rig.model->saveCalendarNewEvent(rig.draft("home"), session, kBerlin);
    ASSERT_EQ(rig.creator->saved.size(), 2u);
    EXPECT_EQ(rig.creator->saved.back().title, "Plan; sync, \\ review");
    EXPECT_EQ(rig.creator->saved.back().calendarID, "home");
    EXPECT_EQ(rig.creator->saved.back().start, QDateTime(QDate(2026, 3, 11), QTime(11, 0), kBerlin));
    EXPECT_FALSE(rig.model->newEventError());
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
}

} // namespace
} // namespace brenlux::test
