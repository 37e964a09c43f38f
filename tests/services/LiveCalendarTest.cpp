#include "services/LiveCalendar.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

UserCalendar berlin()
{
    UserCalendar calendar;
    calendar.zone = kBerlin;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return calendar;
}

QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), kBerlin);
}

CalendarEventRecord record(const QString& title, const QDateTime& start, const QDateTime& end,
                           const QString& calendar = QStringLiteral("work/team"))
{
    return {calendar + QLatin1Char(':') + title + QLatin1Char('|') + calendarStartText(start),
            title, start, end, false, false, std::nullopt, std::nullopt, std::nullopt, calendar};
}

class FakeSource final : public CalendarEventSource, public CalendarListing {
public:
    CalendarAuthorization status = CalendarAuthorization::allowed;
    std::vector<CalendarEventRecord> records;
    std::vector<CalendarAccountGroup> groups {{"local", "On This Computer", {{"home", "Home", std::nullopt}}}};
    std::function<void()> onChange;
    std::function<void(bool)> pendingAccess;
    int queries = 0;
    std::pair<QDateTime, QDateTime> lastRange;

    CalendarAuthorization authorizationStatus() const override { return status; }
    void requestAccess(std::function<void(bool)> completion) override { pendingAccess = std::move(completion); }
    std::vector<CalendarEventRecord> events(const QDateTime& from, const QDateTime& to) override
    {
        ++queries;
        lastRange = {from, to};
        return records;
    }
    void setOnChange(std::function<void()> change) override { onChange = std::move(change); }
    std::vector<CalendarAccountGroup> calendarGroups() const override { return groups; }
};

class LiveCalendarTest : public ::testing::Test {
protected:
    LiveCalendar make()
    {
        return LiveCalendar(source, [this] { return now; }, berlin);
    }
    QStringList titles(const LiveCalendar& live, int day)
    {
        QStringList list;
        for (const auto& event : live.summary()->days.at(static_cast<std::size_t>(day)).events) {
            list << event.title;
        }
        return list;
    }

    FakeSource source;
    QDateTime now = at(11, 10, 0);
};

TEST_F(LiveCalendarTest, WithoutAccessThereIsNoSummaryAndNoGroups)
{
    for (const auto status : {CalendarAuthorization::denied, CalendarAuthorization::restricted,
                              CalendarAuthorization::writeOnly, CalendarAuthorization::notDetermined}) {
        source.status = status;
        LiveCalendar live(source, [this] { return now; }, berlin);
        EXPECT_FALSE(live.summary());
        EXPECT_TRUE(live.calendarGroups().empty());
        EXPECT_EQ(live.authorization(), status);
        EXPECT_EQ(source.queries, 0);
        // Access granted outside the app shows at the next refresh.
        source.status = CalendarAuthorization::allowed;
        live.refresh();
        EXPECT_TRUE(live.summary());
        EXPECT_EQ(live.calendarGroups().size(), 1u);
        source.queries = 0;
    }
}

TEST_F(LiveCalendarTest, TodayAndTomorrowWithTheirRules)
{
    CalendarEventRecord allDay = record("Holiday", at(11, 0, 0), at(12, 0, 0));
    allDay.isAllDay = true;
    CalendarEventRecord declined = record("Declined", at(11, 15, 0), at(11, 16, 0));
    declined.isDeclined = true;
    source.records = {
        record("running", at(11, 9, 50), at(11, 10, 20)),
        record("over", at(11, 8, 0), at(11, 9, 0)),
        record("later", at(11, 13, 0), at(11, 14, 0)),
        record("Zeta", at(11, 12, 0), at(11, 12, 30)),
        record("alpha", at(11, 12, 0), at(11, 12, 30)),
        record("Beta", at(11, 12, 0), at(11, 12, 30)),
        record("to midnight", at(11, 23, 0), at(12, 0, 0)),
        record("from midnight", at(12, 0, 0), at(12, 1, 0)),
        record("day after", at(13, 0, 0), at(13, 1, 0)),
        record("excluded", at(11, 18, 0), at(11, 19, 0), QStringLiteral("other")),
        allDay,
        declined,
    };
    LiveCalendar live = make();
    EXPECT_EQ(source.lastRange, std::pair(at(11, 0, 0), at(13, 0, 0)));
    EXPECT_EQ(titles(live, 0), (QStringList {"running", "Beta", "Zeta", "alpha", "later", "excluded", "to midnight"}));
    EXPECT_EQ(titles(live, 1), (QStringList {"from midnight"}));
    // Only the next event of today has a countdown.
    const auto& today = live.summary()->days[0];
    EXPECT_FALSE(today.events[0].startsIn);
    EXPECT_EQ(today.events[1].startsIn, QStringLiteral("Starts in 2h"));
    EXPECT_FALSE(today.events[2].startsIn);
    EXPECT_FALSE(live.summary()->days[1].events[0].startsIn);
    EXPECT_EQ(today.events[0].start, (CalendarTime {9, 50}));
    EXPECT_EQ(today.id, "live.day.today");
    EXPECT_EQ(today.title, "Today");
    EXPECT_EQ(today.date, QStringLiteral("11 March"));
    EXPECT_EQ(live.summary()->days[1].title, "Tomorrow");
    EXPECT_FALSE(live.summary()->days[1].date);
    EXPECT_EQ(live.summary()->weekday, "Wednesday");
    EXPECT_EQ(live.summary()->dateTitle, "11 Mar");
    EXPECT_EQ(live.summary()->month, 3);

    int summaries = 0;
    QObject::connect(&live, &LiveCalendar::summaryChanged, [&] { ++summaries; });
    live.setIncludesDeclined(true);
    EXPECT_TRUE(titles(live, 0).contains("Declined"));
    live.setIncludesDeclined(true);
    EXPECT_EQ(summaries, 1);
    live.setExcludedCalendarIDs({QStringLiteral("other")});
    EXPECT_FALSE(titles(live, 0).contains("excluded"));
    live.setExcludedCalendarIDs({});
    EXPECT_TRUE(titles(live, 0).contains("excluded"));
    EXPECT_EQ(summaries, 3);
}

TEST_F(LiveCalendarTest, CountdownTexts)
{
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{30, "Starting now"},       {60, "Starting now"},    {61, "Starts in 2m"},
                 {59 * 60, "Starts in 59m"}, {3600, "Starts in 1h"},  {3660, "Starts in 1h 1m"},
                 {5400, "Starts in 1h 30m"}};
    for (const auto& c : cases) {
        EXPECT_EQ(countdownText(now, now.addSecs(c.seconds)), QString::fromLatin1(c.text)) << c.seconds;
    }
}

TEST_F(LiveCalendarTest, MeetingLinksLocationsTitlesAndMarkers)
{
    const struct {
        const char* name;
        std::optional<QUrl> url;
        std::optional<QString> location;
        std::optional<QString> notes;
        std::optional<QString> link;
        std::optional<QString> service;
        std::optional<QString> shownLocation;
    } cases[] = {
        {"notes link after another host's URL", QUrl("https://example.com/x"), std::nullopt,
         QString("Join: https://us02web.zoom.us/j/123?pwd=a."), QString("https://us02web.zoom.us/j/123?pwd=a"),
         QString("Zoom"), std::nullopt},
        {"link in the location drops the location", std::nullopt,
         QString("Room 4, 1 Main St; https://meet.google.com/abc-defg-hij"), std::nullopt,
         QString("https://meet.google.com/abc-defg-hij"), QString("Google Meet"), std::nullopt},
        {"a capital scheme is no link", std::nullopt, QString("HTTPS://zoom.us/j/1"), std::nullopt, std::nullopt,
         std::nullopt, QString("HTTPS://zoom.us/j/1")},
        {"letters without the dot are another host", QUrl("https://notzoom.us/j/1"), QString("  Room 1 "),
         std::nullopt, std::nullopt, std::nullopt, QString("  Room 1 ")},
        {"teams for personal accounts", QUrl("https://teams.live.com/meet/9"), QString(" \n "), std::nullopt,
         QString("https://teams.live.com/meet/9"), QString("Microsoft Teams"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarEventRecord r = record("", at(11, 11, 0), at(11, 12, 0));
        r.url = c.url;
        r.location = c.location;
        r.notes = c.notes;
        source.records = {r};
        LiveCalendar live = make();
        const CalendarEvent& event = live.summary()->days[0].events.at(0);
        EXPECT_EQ(event.title, "Untitled event");
        EXPECT_EQ(event.hasMeetingLink, c.link.has_value());
        EXPECT_EQ(event.meetingURL, c.link ? std::optional(QUrl(*c.link)) : std::nullopt);
        EXPECT_EQ(event.service ? std::optional(event.service->name) : std::nullopt, c.service);
        EXPECT_EQ(event.location, c.shownLocation);
    }
    EXPECT_EQ(calendarMarker(""), EventMarker::blue);
    EXPECT_EQ(calendarMarker("abc"), EventMarker::magenta);
    EXPECT_EQ(calendarMarker("work/team"), calendarMarker(QStringLiteral("work/team")));
}

TEST_F(LiveCalendarTest, AccessIsAskedOnlyWhileNotDeterminedAndTheSourceRefreshesIt)
{
    source.status = CalendarAuthorization::notDetermined;
    LiveCalendar live = make();
    bool done = false;
    live.requestAccess([&] { done = true; });
    ASSERT_TRUE(source.pendingAccess);
    EXPECT_FALSE(done);
    source.status = CalendarAuthorization::allowed;
    source.pendingAccess(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(live.authorization(), CalendarAuthorization::allowed);
    EXPECT_TRUE(live.summary());

    source.pendingAccess = nullptr;
    done = false;
    live.requestAccess([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(source.pendingAccess);

    // The source's change callback refreshes.
    source.records = {record("new", at(11, 11, 0), at(11, 12, 0))};
    ASSERT_TRUE(source.onChange);
    source.onChange();
    EXPECT_EQ(titles(live, 0), QStringList {"new"});
}

} // namespace
