#include "io/calendar/VdirCalendarSource.h"
#include "services/LiveCalendar.h"

#include "support/TestEnvironment.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace brenlux;
using brenlux::test::waitUntil;

namespace {

const QTimeZone kBerlin("Europe/Berlin");
const QDateTime kTenThirty(QDate(2026, 3, 11), QTime(10, 30), kBerlin);

UserCalendar berlin()
{
    UserCalendar calendar;
    calendar.zone = kBerlin;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return calendar;
}

// The live calendar over a real calendar folder, counting the summaries it publishes.
class LiveCalendarVdirTest : public ::testing::Test {
protected:
    void write(const QString& relative, const QByteArray& events)
    {
        const QString path = QDir(root.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n" + events + "END:VCALENDAR\n";
        file.write(text.replace("\n", "\r\n"));
    }
    // Reads the folder, then starts the live calendar and waits until it lists an event today.
    void start()
    {
        VdirCalendarSource::Access access;
        access.folder = [this]() -> std::optional<QString> { return root.path(); };
        access.ownerAddresses = [] { return QStringList {QStringLiteral("me@example.com")}; };
        access.localZone = [] { return kBerlin; };
        source = std::make_unique<VdirCalendarSource>(access);
        QCoro::waitFor(source->reload());
        live = std::make_unique<LiveCalendar>(*source, [this] { return now; }, berlin);
        EXPECT_TRUE(live->summary().has_value());
        QObject::connect(live.get(), &LiveCalendar::summaryChanged, [this] { ++published; });
        ASSERT_TRUE(waitUntil([this] { return !live->summary()->days.at(0).events.empty(); }, 60000));
    }

    QTemporaryDir root;
    std::unique_ptr<VdirCalendarSource> source;
    std::unique_ptr<LiveCalendar> live;
    QDateTime now = kTenThirty;
    int published = 0;
};

TEST_F(LiveCalendarVdirTest, AnOrdinaryCalendarGivesTheSummaryOfItsTwoDays)
{
    write("work/team/standup.ics", R"(BEGIN:VEVENT
UID:standup
SUMMARY:Standup
DTSTART;TZID=Europe/Berlin:20260302T093000
DTEND;TZID=Europe/Berlin:20260302T094500
RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR
EXDATE;TZID=Europe/Berlin:20260312T093000
END:VEVENT
BEGIN:VEVENT
UID:standup
RECURRENCE-ID;TZID=Europe/Berlin:20260311T093000
SUMMARY:Standup (moved)
DTSTART;TZID=Europe/Berlin:20260311T110000
DTEND;TZID=Europe/Berlin:20260311T111500
END:VEVENT
)");
    write("work/team/review.ics", R"(BEGIN:VEVENT
UID:review
SUMMARY:Review
LOCATION:https://zoom.us/j/1
DTSTART:20260311T080000Z
DTEND:20260311T100000Z
END:VEVENT
)");
    write("work/team/declined.ics", R"(BEGIN:VEVENT
UID:declined
SUMMARY:Declined
DTSTART;TZID=Europe/Berlin:20260312T150000
DTEND;TZID=Europe/Berlin:20260312T160000
ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.com
END:VEVENT
)");
    write("home/holiday.ics", R"(BEGIN:VEVENT
UID:holiday
SUMMARY:Holiday
DTSTART;VALUE=DATE:20260312
DTEND;VALUE=DATE:20260313
END:VEVENT
BEGIN:VEVENT
UID:earlier
SUMMARY:Earlier today
DTSTART;TZID=Europe/Berlin:20260311T070000
DTEND;TZID=Europe/Berlin:20260311T080000
END:VEVENT
BEGIN:VEVENT
UID:dinner
SUMMARY:Dinner
DTSTART;TZID=Europe/Berlin:20260312T190000
DTEND;TZID=Europe/Berlin:20260312T210000
END:VEVENT
)");
    start();
    for (const bool declined : {false, true}) {
        SCOPED_TRACE(declined);
        live->setIncludesDeclined(declined);
        const UserCalendar calendar = berlin();
        const QDateTime today = calendar.startOfDay(now.date());
        const CalendarSummary expected
            = makeCalendarSummary(source->events(today, today.addDays(2)), now, calendar, declined);
        // Declined events are looked for again once they are asked for.
        EXPECT_TRUE(waitUntil([&] { return *live->summary() == expected; }, 20000));
        QStringList titles;
        for (const auto& day : live->summary()->days) {
            for (const auto& event : day.events) {
                titles << event.title;
            }
            titles << QStringLiteral("|");
        }
        EXPECT_EQ(titles, declined ? QStringList({"Review", "Standup (moved)", "|", "Declined", "Dinner", "|"})
                                   : QStringList({"Review", "Standup (moved)", "|", "Dinner", "|"}));
    }
}

// Three hundred series that repeat every second without end: each minute's refresh leaves the
// main thread alone, looks only at what the panel shows, keeps to one look's bounds and
// publishes only the latest of refreshes that come in a row.
TEST_F(LiveCalendarVdirTest, EndlessPerSecondSeriesAreMadeAwayFromTheMainThreadWithinBounds)
{
    for (int i = 0; i < 300; ++i) {
        write(QStringLiteral("work/ticks/tick-%1.ics").arg(i),
              "BEGIN:VEVENT\nUID:tick-" + QByteArray::number(i) + "\nSUMMARY:Tick\n"
                  "DTSTART;TZID=Europe/Berlin:20260311T1025" + QByteArray::number(10 + i % 50)
                  + "\nDURATION:PT1S\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n");
    }
    start();
    const auto& today = live->summary()->days.at(0).events;
    ASSERT_EQ(today.size(), static_cast<std::size_t>(VdirCalendarSource::kLookOccurrences));
    EXPECT_EQ(today.front().start, (CalendarTime {10, 30}));
    EXPECT_EQ(today.back().start, (CalendarTime {10, 30}));
    // Tomorrow keeps its own earliest occurrences.
    const auto& tomorrow = live->summary()->days.at(1).events;
    ASSERT_EQ(tomorrow.size(), static_cast<std::size_t>(VdirCalendarSource::kLookOccurrences));
    EXPECT_EQ(tomorrow.front().start, (CalendarTime {0, 0}));

    // Three refreshes in a row, a minute apart: each publishes at once from the last look, and
    // only the look of the last one is made and published.
    const int before = published;
    for (int minute = 1; minute <= 3; ++minute) {
        now = kTenThirty.addSecs(60 * minute);
        live->refresh();
    }
    EXPECT_EQ(published, before + 3);
    ASSERT_TRUE(waitUntil([&] { return published > before + 3; }, 60000));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(published, before + 4);
    ASSERT_EQ(live->summary()->days.at(0).events.size(), static_cast<std::size_t>(VdirCalendarSource::kLookOccurrences));
    EXPECT_EQ(live->summary()->days.at(0).events.front().start, (CalendarTime {10, 33}));
}

// An excluded calendar full of endless series beside a shown calendar with one meeting: the
// look leaves the excluded calendar out before it keeps the earliest occurrences, so the
// meeting is listed however busy the excluded calendar is.
struct ExcludedBusyCase {
    const char* name;
    int busySeries;
    QByteArray busyRule;
    // The busy series' first day and time down to the minute; the seconds differ per series.
    QByteArray busyStart;
    QByteArray meetingStart;
    QByteArray meetingRule;
};

void PrintTo(const ExcludedBusyCase& row, std::ostream* out)
{
    *out << row.name;
}

class LiveCalendarExcludedBusyTest : public LiveCalendarVdirTest,
                                     public ::testing::WithParamInterface<ExcludedBusyCase> {
};

TEST_P(LiveCalendarExcludedBusyTest, TheShownCalendarsMeetingIsListed)
{
    const ExcludedBusyCase& row = GetParam();
    for (int i = 0; i < row.busySeries; ++i) {
        write(QStringLiteral("busy/ticks/tick-%1.ics").arg(i),
              "BEGIN:VEVENT\nUID:tick-" + QByteArray::number(i) + "\nSUMMARY:Tick\n"
                  "DTSTART;TZID=Europe/Berlin:" + row.busyStart + QByteArray::number(10 + i % 50)
                  + "\nDURATION:PT1S\nRRULE:FREQ=" + row.busyRule + "\nEND:VEVENT\n");
    }
    write("work/team/planning.ics", "BEGIN:VEVENT\nUID:planning\nSUMMARY:Planning\n"
                                    "DTSTART;TZID=Europe/Berlin:" + row.meetingStart + "T140000\n"
                                    "DURATION:PT1H\n" + row.meetingRule + "END:VEVENT\n");
    start();
    live->setExcludedCalendarIDs({QStringLiteral("busy/ticks")});
    const auto todayTitles = [&] {
        QStringList titles;
        for (const auto& event : live->summary()->days.at(0).events) {
            titles << event.title;
        }
        return titles;
    };
    EXPECT_TRUE(waitUntil([&] { return todayTitles() == QStringList {QStringLiteral("Planning")}; }, 20000))
        << todayTitles().join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LiveCalendarExcludedBusyTest,
    ::testing::Values(ExcludedBusyCase {"OneEndlessSeriesEveryMinuteAndASingleMeeting", 1, "MINUTELY", "20260304T0000", "20260311", {}},
                      ExcludedBusyCase {"ManyEndlessSeriesEverySecondAndADailyMeeting", 300, "SECONDLY", "20260311T1025", "20260211", "RRULE:FREQ=DAILY\n"}),
    [](const ::testing::TestParamInfo<ExcludedBusyCase>& info) { return std::string(info.param.name); });

// Occurrences the summary never lists beside a shown meeting: an endless series the user
// declined, and more all-day events than a look keeps. The look leaves them out before it keeps
// the earliest occurrences, so the meeting is listed; declined ones come back when asked for.
struct HiddenBusyCase {
    const char* name;
    int busySeries;
    QByteArray busyEvent; // the lines between SUMMARY and END:VEVENT
    bool declined;
};

void PrintTo(const HiddenBusyCase& row, std::ostream* out)
{
    *out << row.name;
}

class LiveCalendarHiddenBusyTest : public LiveCalendarVdirTest, public ::testing::WithParamInterface<HiddenBusyCase> {
};

TEST_P(LiveCalendarHiddenBusyTest, TheMeetingIsListed)
{
    const HiddenBusyCase& row = GetParam();
    for (int i = 0; i < row.busySeries; ++i) {
        write(QStringLiteral("work/busy/busy-%1.ics").arg(i),
              "BEGIN:VEVENT\nUID:busy-" + QByteArray::number(i) + "\nSUMMARY:Busy\n" + row.busyEvent + "END:VEVENT\n");
    }
    write("work/team/planning.ics", "BEGIN:VEVENT\nUID:planning\nSUMMARY:Planning\n"
                                    "DTSTART;TZID=Europe/Berlin:20260311T140000\nDURATION:PT1H\nEND:VEVENT\n");
    start();
    const auto todayTitles = [&] {
        QStringList titles;
        for (const auto& event : live->summary()->days.at(0).events) {
            titles << event.title;
        }
        return titles;
    };
    EXPECT_EQ(todayTitles(), QStringList {QStringLiteral("Planning")});
    if (row.declined) {
        live->setIncludesDeclined(true);
        // The earliest occurrences of the series, and the meeting beside them.
        EXPECT_TRUE(waitUntil([&] { return todayTitles().size() == VdirCalendarSource::kLookOccurrences + 1; }, 20000));
        EXPECT_EQ(todayTitles().front(), QStringLiteral("Busy"));
        EXPECT_TRUE(todayTitles().contains(QStringLiteral("Planning")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LiveCalendarHiddenBusyTest,
    ::testing::Values(HiddenBusyCase {"AnEndlessDeclinedSeriesEveryMinute", 1,
                                      "DTSTART;TZID=Europe/Berlin:20260304T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n"
                                      "ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.com\n",
                                      true},
                      HiddenBusyCase {"MoreAllDayEventsThanALookKeeps", 250,
                                      "DTSTART;VALUE=DATE:20260311\nDTEND;VALUE=DATE:20260312\n", false}),
    [](const ::testing::TestParamInfo<HiddenBusyCase>& info) { return std::string(info.param.name); });


// A busy calendar beside the user's own events: what the look keeps for each day is chosen the way
// the summary shows it, so neither many single events under way nor endless repeating series push
// out a meeting later today or tomorrow's event, and today's count is its events.
struct BusyDayCase {
    const char* name;
    int busy;
    // The busy event number i, the lines between SUMMARY and END:VEVENT.
    std::function<QByteArray(int)> busyEvent;
    bool withMeeting;
    std::size_t todayCount;
    std::size_t tomorrowCount;
};

void PrintTo(const BusyDayCase& row, std::ostream* out)
{
    *out << row.name;
}

class LiveCalendarBusyDayTest : public LiveCalendarVdirTest, public ::testing::WithParamInterface<BusyDayCase> {};

TEST_P(LiveCalendarBusyDayTest, TheUsersOwnEventsAreListedAndCounted)
{
    const BusyDayCase& row = GetParam();
    for (int i = 0; i < row.busy; ++i) {
        write(QStringLiteral("shared/busy/busy-%1.ics").arg(i),
              "BEGIN:VEVENT\nUID:busy-" + QByteArray::number(i) + "\nSUMMARY:Busy " + QByteArray::number(i) + "\n"
                  + row.busyEvent(i) + "END:VEVENT\n");
    }
    if (row.withMeeting) {
        write("work/me/board.ics",
              "BEGIN:VEVENT\nUID:board\nSUMMARY:Board meeting\n"
              "DTSTART;TZID=Europe/Berlin:20260311T123000\nDURATION:PT1H\nEND:VEVENT\n");
    }
    write("work/me/dentist.ics",
          "BEGIN:VEVENT\nUID:dentist\nSUMMARY:Dentist\n"
          "DTSTART;TZID=Europe/Berlin:20260312T090000\nDURATION:PT30M\nEND:VEVENT\n");
    start();
    const auto titles = [&](int day) {
        QStringList list;
        for (const auto& event : live->summary()->days.at(day).events) {
            list << event.title;
        }
        return list;
    };
    // The look that follows the first published summary may still be under way.
    waitUntil([&] { return titles(1).contains(QStringLiteral("Dentist")); }, 20000);
    for (int day : {0, 1}) {
        const QStringList kept = titles(day);
        std::cout << row.name << (day == 0 ? " today" : " tomorrow") << ": " << kept.size()
                  << " events: " << kept.join(QStringLiteral(", ")).toStdString() << "\n";
    }
    EXPECT_EQ(titles(0).contains(QStringLiteral("Board meeting")), row.withMeeting);
    EXPECT_TRUE(titles(1).contains(QStringLiteral("Dentist")));
    EXPECT_EQ(live->summary()->days.at(0).events.size(), row.todayCount);
    EXPECT_EQ(live->summary()->days.at(1).events.size(), row.tomorrowCount);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LiveCalendarBusyDayTest,
    ::testing::Values(
        // Shifts that began this morning and end tonight, each a second later than the one before.
        BusyDayCase {"SingleEventsUnderWay", 250,
                     [](int i) {
                         return "DTSTART;TZID=Europe/Berlin:20260311T0800" + QByteArray::number(10 + i % 50)
                             + "\nDTEND;TZID=Europe/Berlin:20260311T2000" + QByteArray::number(10 + i % 50) + "\n";
                     },
                     true, 251, 1},
        // Endless series every second that began days ago: the day holds the earliest occurrences
        // that a look keeps of repeating series, besides the single events.
        BusyDayCase {"EndlessSecondlySeries", 300,
                     [](int i) {
                         return "DTSTART;TZID=Europe/Berlin:20260308T0000" + QByteArray::number(10 + i % 50)
                             + "\nDURATION:PT1S\nRRULE:FREQ=SECONDLY\n";
                     },
                     true, 1 + VdirCalendarSource::kLookOccurrences, 1 + VdirCalendarSource::kLookOccurrences},
        // As many events later today as a look once kept in all.
        BusyDayCase {"ADayAsFullAsALook", 200,
                     [](int i) {
                         return "DTSTART;TZID=Europe/Berlin:20260311T1400" + QByteArray::number(10 + i % 50)
                             + "\nDURATION:PT1H\n";
                     },
                     false, 200, 1}),
    [](const ::testing::TestParamInfo<BusyDayCase>& info) { return std::string(info.param.name); });

} // namespace
