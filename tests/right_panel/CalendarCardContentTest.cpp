#include "right_panel/details/CalendarCardContent.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

CalendarEvent event(const QString& id, CalendarTime start, CalendarTime end)
{
    CalendarEvent value;
    value.id = id;
    value.title = "Event " + id;
    value.start = start;
    value.end = end;
    return value;
}

CalendarDay calendarDay(const QString& id, const QString& title, int events, bool today)
{
    CalendarDay day {id, title, today ? std::optional<QString>("March 11") : std::nullopt, today, {}};
    for (int index = 0; index < events; ++index) {
        day.events.push_back(event(QStringLiteral("%1.%2").arg(id).arg(index), {9 + index, 0}, {9 + index, 30}));
    }
    return day;
}

CalendarSummary summaryOf(int today, int tomorrow)
{
    CalendarSummary summary;
    summary.days = {calendarDay("today", "Today", today, true), calendarDay("tomorrow", "Tomorrow", tomorrow, false)};
    return summary;
}

TEST(CalendarTimeText, RangesOnBothClocks)
{
    struct Case {
        CalendarTime start;
        CalendarTime end;
        bool twentyFour;
        bool spaced;
        QString text;
    };
    const std::vector<Case> cases {
        {{9, 5}, {10, 30}, true, true, "09:05 - 10:30"},
        {{0, 5}, {0, 35}, true, false, "00:05-00:35"},
        {{9, 0}, {10, 30}, false, true, "9:00 - 10:30 AM"},
        {{11, 30}, {12, 15}, false, true, "11:30 AM - 12:15 PM"},
        {{12, 0}, {13, 0}, false, true, "12:00 - 1:00 PM"},
        {{0, 5}, {0, 35}, false, true, "12:05 - 12:35 AM"},
        {{12, 0}, {12, 45}, false, true, "12:00 - 12:45 PM"},
        {{23, 0}, {1, 0}, false, true, "11:00 PM - 1:00 AM"},
        {{23, 0}, {1, 0}, false, false, "11:00 PM-1:00 AM"},
        {{23, 0}, {1, 0}, true, false, "23:00-01:00"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(CalendarTime::rangeText(item.start, item.end, item.twentyFour, item.spaced), item.text) << item.text.toStdString();
    }
    EXPECT_LT((CalendarTime {9, 59}), (CalendarTime {10, 0}));
}

TEST(CalendarTimeText, Durations)
{
    const std::vector<std::pair<int, QString>> cases {{0, "0 min"}, {45, "45 min"}, {59, "59 min"}, {60, "1h"},
                                                      {61, "1h 1m"},  {90, "1h 30m"}, {120, "2h"}};
    for (const auto& [minutes, text] : cases) {
        EXPECT_EQ(calendarDurationText(minutes), text) << minutes;
    }
}

TEST(CalendarTimeText, TwentyFourHourClockHasNoDayPeriod)
{
    const std::vector<std::pair<QString, bool>> cases {
        {"HH:mm", true}, {"HH", true}, {"h a", false}, {"h:mm AP", false}, {"h:mm ap", false}, {"", true},
        {"HH 'Uhr'", true}, {"H.mm", true}};
    for (const auto& [format, twentyFour] : cases) {
        EXPECT_EQ(timeFormatUses24HourClock(format), twentyFour) << format.toStdString();
    }
}

TEST(CalendarAgendaContent, BudgetSpansDaysAndSkipsEmptyOnes)
{
    const auto limited = CalendarAgendaContent::make(summaryOf(2, 4), 3, true, true, true, false);
    ASSERT_TRUE(limited);
    ASSERT_EQ(limited->days.size(), 2u);
    EXPECT_EQ(limited->days[0].rows.size(), 2u);
    EXPECT_EQ(limited->days[1].rows.size(), 1u);
    EXPECT_EQ(limited->rowIDs(), (QStringList {"today.0", "today.1", "tomorrow.0"}));
    EXPECT_EQ(limited->days[0].date, QString("March 11"));

    const auto emptyToday = CalendarAgendaContent::make(summaryOf(0, 2), 4, true, true, true, false);
    ASSERT_EQ(emptyToday->days.size(), 1u);
    EXPECT_EQ(emptyToday->days[0].id, "tomorrow");

    for (const int limit : {0, -3}) {
        EXPECT_FALSE(CalendarAgendaContent::make(summaryOf(2, 2), limit, true, true, true, false));
        const auto creatable = CalendarAgendaContent::make(summaryOf(2, 2), limit, true, true, true, true);
        ASSERT_TRUE(creatable);
        EXPECT_TRUE(creatable->days.empty());
        EXPECT_EQ(creatable->contentHeight(), 40);
    }
}

TEST(CalendarAgendaContent, RowTextsAndHeights)
{
    auto summary = summaryOf(2, 5);
    auto& first = summary.days[0].events[0];
    first.title = "Standup";
    first.start = {9, 0};
    first.end = {9, 15};
    first.location = QString("Room 4");
    auto& second = summary.days[0].events[1];
    second.service = CalendarService {"Meet", std::nullopt, QSizeF(16, 16)};
    second.location = QString("Room 5");

    const auto content = CalendarAgendaContent::make(summary, 4, true, true, true, false);
    const auto& row = content->days[0].rows[0];
    EXPECT_EQ(row.time, "09:00-09:15");
    EXPECT_EQ(row.detail, QString("Room 4"));
    EXPECT_EQ(row.accessibilityLabel, "Standup, 09:00 to 09:15, Room 4, Today");
    EXPECT_EQ(content->days[0].rows[1].detail, QString("Meet"));
    EXPECT_EQ(content->contentHeight(), 256);
    EXPECT_EQ(CalendarAgendaContent::make(summary, 4, false, true, false, false)->days[0].rows[0].accessibilityLabel,
              "Standup, 9:00 to 9:15 AM, Today");
    EXPECT_EQ(CalendarAgendaContent::make(summary, 4, false, false, true, false)->days[0].rows[1].detail, std::nullopt);
    EXPECT_EQ(CalendarAgendaContent::make(summary, 4, true, false, true, false)->days[0].rows[1].detail, QString("Room 5"));
    EXPECT_EQ(CalendarAgendaContent::make(summaryOf(2, 0), 4, true, true, true, false)->contentHeight(), 134);
}

TEST(CalendarEventDetailsContent, HeightsDurationAndSpokenSummary)
{
    auto day = calendarDay("today", "Today", 0, true);
    auto value = event("e", {9, 0}, {9, 30});
    value.title = "Design review";
    CalendarPresentation bare {true, 4, false, false, false, CalendarTimeFormat::systemDefault};
    const auto plain = CalendarEventDetailsContent::make(day, value, bare, false);
    EXPECT_EQ(plain.contentHeight(), 130);
    EXPECT_EQ(plain.spokenSummary(), "Design review. Today, 9:00-9:30 AM");

    value.location = QString("Room 4");
    value.service = CalendarService {"Meet", std::nullopt, QSizeF(16, 16)};
    value.startsIn = QString("In 5 min");
    value.hasMeetingLink = true;
    value.meetingURL = QUrl("https://meet.example.com/abc");
    const auto full = CalendarEventDetailsContent::make(day, value, CalendarPresentation {}, false);
    EXPECT_EQ(full.duration, QString("30 min"));
    EXPECT_TRUE(full.showsJoin);
    EXPECT_TRUE(full.canJoin);
    value.meetingURL = QUrl("javascript:alert(1)");
    EXPECT_FALSE(CalendarEventDetailsContent::make(day, value, CalendarPresentation {}, false).canJoin);
    value.meetingURL = QUrl("https://meet.example.com/abc");
    EXPECT_EQ(full.contentHeight(), 269);
    EXPECT_EQ(full.spokenSummary(), "Design review. Today, 9:00-9:30 AM. 30 min. Meet. Room 4. In 5 min");

    // Past midnight the length wraps; ending at its start lasts 0 min.
    value.start = {23, 0};
    value.end = {1, 0};
    EXPECT_EQ(CalendarEventDetailsContent::make(day, value, CalendarPresentation {}, true).duration, QString("2h"));
    value.end = {23, 0};
    EXPECT_EQ(CalendarEventDetailsContent::make(day, value, CalendarPresentation {}, true).duration, QString("0 min"));
    EXPECT_EQ(RightPanelCalendarCard {RightPanelCalendarCard::NewEvent {}}.height(), 308);
}

TEST(CalendarSummary, TodayEventsLookupAndEquality)
{
    EXPECT_EQ(summaryOf(3, 1).todayEvents().size(), 2u);
    EXPECT_EQ(summaryOf(2, 1).todayEvents().size(), 2u);
    auto noToday = summaryOf(2, 1);
    noToday.days[0].isToday = false;
    EXPECT_TRUE(noToday.todayEvents().empty());

    const auto found = summaryOf(1, 2).dayAndEvent("tomorrow.1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first.id, "tomorrow");
    EXPECT_FALSE(summaryOf(1, 2).dayAndEvent("nope"));

    auto other = summaryOf(1, 1);
    other.days[0].events[0].startsIn = QString("Starting now");
    EXPECT_NE(other, summaryOf(1, 1));
    other = summaryOf(1, 1);
    other.days[0].events[0].meetingURL = QUrl("https://example.com");
    EXPECT_NE(other, summaryOf(1, 1));
}

TEST(CalendarPresentation, FromSettingsAndMeetingLinks)
{
    CalendarSettings settings;
    settings.showDetailOnClick = true;
    settings.upcomingEventCount = 3;
    settings.showEventLocation = true;
    settings.timeFormat = CalendarTimeFormat::twelveHour;
    EXPECT_EQ(calendarPresentation(settings), (CalendarPresentation {true, 3, true, false, false, CalendarTimeFormat::twelveHour}));

    const std::vector<std::pair<QString, bool>> links {
        {"https://meet.example.com/x", true}, {"HTTP://example.com", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},        {"zoommtg://zoom.us/join", false}, {"https://", false}};
    for (const auto& [text, openable] : links) {
        EXPECT_EQ(isOpenableMeetingURL(QUrl(text)), openable) << text.toStdString();
    }
    EXPECT_FALSE(isOpenableMeetingURL(std::nullopt));
}

} // namespace
} // namespace brenlux::test
