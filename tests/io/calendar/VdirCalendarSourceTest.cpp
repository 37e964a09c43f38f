#include "io/calendar/VdirCalendarSource.h"

#include "support/TestEnvironment.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brenlux;
using brenlux::test::waitUntil;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), kBerlin);
}

QByteArray calendarText(const QByteArray& body)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
    text.replace("\n", "\r\n");
    text.replace("\r\r\n", "\r\n");
    return text;
}

class VdirCalendarSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        source = std::make_unique<VdirCalendarSource>(access());
        source->setOnChange([this] { ++changes; });
        // Setting the handler starts the first read of the (still empty) folder on the worker
        // thread; the tests write their files after it, and count the changes from there.
        QCoro::waitFor(source->reload());
        changes = 0;
    }

    VdirCalendarSource::Access access()
    {
        VdirCalendarSource::Access access;
        access.folder = [this] { return folder; };
        access.storeFolder = [this](const QString& chosen) { folder = chosen; };
        access.chooseFolder = [this](const QString& start, std::function<void(std::optional<QString>)> answer) {
            chooserStart = start;
            answer(choice);
        };
        access.ownerAddresses = [this] { return owners; };
        access.localZone = [this] { return local; };
        return access;
    }

    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = QDir(root.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void reload() { QCoro::waitFor(source->reload()); }
    std::vector<CalendarEventRecord> events(const QDateTime& from, const QDateTime& to)
    {
        reload();
        return source->events(from, to);
    }
    static QStringList titlesAndStarts(const std::vector<CalendarEventRecord>& records)
    {
        QStringList list;
        for (const auto& r : records) {
            list << r.title + QLatin1Char('@') + r.start.toTimeZone(kBerlin).toString(Qt::ISODate);
        }
        list.sort();
        return list;
    }

    QTemporaryDir root;
    std::optional<QString> folder = root.path();
    std::optional<QString> choice;
    QString chooserStart;
    QStringList owners;
    QTimeZone local = kBerlin;
    int changes = 0;
    std::unique_ptr<VdirCalendarSource> source;
};

TEST_F(VdirCalendarSourceTest, WeeklyMeetingWithExceptionsAcrossTheChangeToSummerTime)
{
    write("work/team/weekly.ics", calendarText(R"(BEGIN:VEVENT
UID:weekly-1
SUMMARY:Weekly
DTSTART;TZID=Europe/Berlin:20260302T090000
DTEND;TZID=Europe/Berlin:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=6
EXDATE;TZID=Europe/Berlin:20260309T090000
END:VEVENT
BEGIN:VEVENT
UID:weekly-1
RECURRENCE-ID;TZID=Europe/Berlin:20260316T090000
SUMMARY:Weekly (moved)
DTSTART;TZID=Europe/Berlin:20260317T140000
DTEND;TZID=Europe/Berlin:20260317T150000
END:VEVENT
BEGIN:VEVENT
UID:weekly-1
RECURRENCE-ID;TZID=Europe/Berlin:20260323T090000
STATUS:CANCELLED
SUMMARY:Weekly
DTSTART;TZID=Europe/Berlin:20260323T090000
DTEND;TZID=Europe/Berlin:20260323T100000
END:VEVENT
)"));
    const auto records = events(at(3, 1, 0), at(5, 1, 0));
    EXPECT_EQ(titlesAndStarts(records),
              (QStringList {"Weekly (moved)@2026-03-17T14:00:00+01:00", "Weekly@2026-03-02T09:00:00+01:00",
                            "Weekly@2026-03-30T09:00:00+02:00", "Weekly@2026-04-06T09:00:00+02:00"}));
    ASSERT_EQ(records.size(), 4u);
    for (const auto& r : records) {
        EXPECT_TRUE(r.id.startsWith("work/team:weekly-1|")) << qPrintable(r.id);
        EXPECT_EQ(r.calendarID, "work/team");
        EXPECT_EQ(r.start.secsTo(r.end), 3600);
    }
    EXPECT_EQ(records[0].id, "work/team:weekly-1|" + calendarStartText(records[0].start));
    EXPECT_TRUE(calendarStartText(at(3, 2, 9)).endsWith(".0"));
    EXPECT_EQ(changes, 1);
}

// The occurrences of each series whose title starts with `prefix`, as "title@start in UTC".
QStringList startsInUtc(const std::vector<CalendarEventRecord>& records, const QString& prefix)
{
    QStringList list;
    for (const auto& r : records) {
        if (r.title.startsWith(prefix)) {
            list << r.title.mid(prefix.size()) + QLatin1Char('@') + r.start.toUTC().toString(Qt::ISODate);
        }
    }
    list.sort();
    return list;
}

// Series ends (UNTIL, written in UTC) and exclusions in every form are instants: they are
// compared with each occurrence as an instant of the event's own zone (its TZID, UTC, or the
// local zone for floating times), whatever the local zone is.
TEST_F(VdirCalendarSourceTest, SeriesEndsAndExclusionsAreInstantsInTheEventsOwnZone)
{
    struct Zone {
        QByteArray name;
        QStringList expected; // the floating series, which follow the local zone
    };
    const std::vector<Zone> zones {
        {"Europe/Berlin",
         {"floating ends@2026-03-02T09:00:00Z", "floating ends@2026-03-09T09:00:00Z", "floating ends@2026-03-16T09:00:00Z",
          "floating, UTC exclusion@2026-03-02T09:00:00Z", "floating, UTC exclusion@2026-03-16T09:00:00Z",
          "floating, date exclusion@2026-03-02T09:00:00Z", "floating, date exclusion@2026-03-16T09:00:00Z",
          "floating, wall time with Z exclusion@2026-03-02T09:00:00Z",
          "floating, wall time with Z exclusion@2026-03-16T09:00:00Z"}},
        {"America/New_York",
         {"floating ends@2026-03-02T15:00:00Z", "floating ends@2026-03-09T14:00:00Z",
          "floating, UTC exclusion@2026-03-02T15:00:00Z", "floating, UTC exclusion@2026-03-16T14:00:00Z",
          "floating, date exclusion@2026-03-02T15:00:00Z", "floating, date exclusion@2026-03-16T14:00:00Z",
          "floating, wall time with Z exclusion@2026-03-02T15:00:00Z",
          "floating, wall time with Z exclusion@2026-03-16T14:00:00Z"}},
        {"UTC",
         {"floating ends@2026-03-02T10:00:00Z", "floating ends@2026-03-09T10:00:00Z",
          "floating, UTC exclusion@2026-03-02T10:00:00Z", "floating, UTC exclusion@2026-03-16T10:00:00Z",
          "floating, date exclusion@2026-03-02T10:00:00Z", "floating, date exclusion@2026-03-16T10:00:00Z",
          "floating, wall time with Z exclusion@2026-03-02T10:00:00Z",
          "floating, wall time with Z exclusion@2026-03-16T10:00:00Z"}},
    };
    // Zoned series: the same instants under every local zone.
    write("home/zoned.ics", calendarText(R"(BEGIN:VEVENT
UID:berlin-until
SUMMARY:zoned Berlin ends
DTSTART;TZID=Europe/Berlin:20260302T100000
DTEND;TZID=Europe/Berlin:20260302T110000
RRULE:FREQ=WEEKLY;UNTIL=20260316T090000Z
END:VEVENT
BEGIN:VEVENT
UID:new-york-until
SUMMARY:zoned New York ends
DTSTART;TZID=America/New_York:20260302T100000
DTEND;TZID=America/New_York:20260302T110000
RRULE:FREQ=WEEKLY;UNTIL=20260316T120000Z
END:VEVENT
BEGIN:VEVENT
UID:utc-until
SUMMARY:zoned UTC ends
DTSTART:20260302T100000Z
RRULE:FREQ=WEEKLY;UNTIL=20260316T100000Z
END:VEVENT
BEGIN:VEVENT
UID:berlin-date-exclusion
SUMMARY:zoned Berlin, date exclusion
DTSTART;TZID=Europe/Berlin:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE;VALUE=DATE:20260309
END:VEVENT
BEGIN:VEVENT
UID:berlin-utc-exclusion
SUMMARY:zoned Berlin, UTC exclusion
DTSTART;TZID=Europe/Berlin:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE:20260309T090000Z
END:VEVENT
BEGIN:VEVENT
UID:berlin-other-zone-exclusion
SUMMARY:zoned Berlin, New York exclusion
DTSTART;TZID=Europe/Berlin:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE;TZID=America/New_York:20260309T050000
END:VEVENT
)"));
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const QTimeZone zone(zones[i].name);
        ASSERT_TRUE(zone.isValid());
        // An exclusion of the second floating occurrence written in UTC, as a program in that
        // zone writes it.
        const QByteArray exclusion
            = QDateTime(QDate(2026, 3, 9), QTime(10, 0), zone).toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1();
        const QByteArray n = QByteArray::number(qulonglong(i));
        write("home/floating-" + QString::number(i) + ".ics", calendarText(R"(BEGIN:VEVENT
UID:floating-until-)" + n + R"(
SUMMARY:)" + n + R"( floating ends
DTSTART:20260302T100000
RRULE:FREQ=WEEKLY;UNTIL=20260316T090000Z
END:VEVENT
BEGIN:VEVENT
UID:floating-utc-exclusion-)" + n + R"(
SUMMARY:)" + n + R"( floating, UTC exclusion
DTSTART:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE:)" + exclusion + R"(
END:VEVENT
BEGIN:VEVENT
UID:floating-wall-exclusion-)" + n + R"(
SUMMARY:)" + n + R"( floating, wall time with Z exclusion
DTSTART:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE:20260309T100000Z
END:VEVENT
BEGIN:VEVENT
UID:floating-date-exclusion-)" + n + R"(
SUMMARY:)" + n + R"( floating, date exclusion
DTSTART:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE;VALUE=DATE:20260309
END:VEVENT
)"));
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(zones[i].name.constData());
        local = QTimeZone(zones[i].name);
        const auto records = events(QDateTime(QDate(2026, 2, 1), QTime(0, 0), QTimeZone::utc()),
                                    QDateTime(QDate(2026, 5, 1), QTime(0, 0), QTimeZone::utc()));
        EXPECT_EQ(startsInUtc(records, QString::number(i) + QLatin1Char(' ')).join(" | ").toStdString(),
                  zones[i].expected.join(" | ").toStdString());
        EXPECT_EQ(startsInUtc(records, QStringLiteral("zoned ")).join(" | ").toStdString(),
                  (QStringList {"Berlin ends@2026-03-02T09:00:00Z", "Berlin ends@2026-03-09T09:00:00Z",
                                "Berlin ends@2026-03-16T09:00:00Z", "Berlin, New York exclusion@2026-03-02T09:00:00Z",
                                "Berlin, New York exclusion@2026-03-16T09:00:00Z",
                                "Berlin, UTC exclusion@2026-03-02T09:00:00Z", "Berlin, UTC exclusion@2026-03-16T09:00:00Z",
                                "Berlin, date exclusion@2026-03-02T09:00:00Z",
                                "Berlin, date exclusion@2026-03-16T09:00:00Z", "New York ends@2026-03-02T15:00:00Z",
                                "New York ends@2026-03-09T14:00:00Z", "UTC ends@2026-03-02T10:00:00Z",
                                "UTC ends@2026-03-09T10:00:00Z", "UTC ends@2026-03-16T10:00:00Z"})
                      .join(" | ")
                      .toStdString());
    }
    EXPECT_TRUE(source->unreadableFiles().isEmpty());
}

// A block that can't be read costs only its own event, and is said; a file of which nothing at
// all can be read is listed among the unreadable ones.
TEST_F(VdirCalendarSourceTest, ABrokenBlockCostsOnlyItsEvent)
{
    write("home/mixed.ics", calendarText(R"(BEGIN:VEVENT
UID:good-1
SUMMARY:Good one
DTSTART:20260310T090000Z
END:VEVENT
BEGIN:VEVENT
UID:broken
SUMMARY:Broken
DTSTART:2026-03-10 at nine
END:VEVENT
BEGIN:VEVENT
UID:good-2
SUMMARY:Good two
DTSTART:20260310T100000Z
END:VEVENT
)"));
    write("home/only-broken.ics", calendarText(R"(BEGIN:VEVENT
UID:no-start
SUMMARY:No start
END:VEVENT
BEGIN:VEVENT
UID:bad-start
SUMMARY:Bad start
DTSTART:tomorrow
END:VEVENT
)"));
    const auto records = events(at(3, 10, 0), at(3, 11, 0));
    EXPECT_EQ(titlesAndStarts(records),
              (QStringList {"Good one@2026-03-10T10:00:00+01:00", "Good two@2026-03-10T11:00:00+01:00"}));
    const QStringList bad = source->unreadableFiles();
    ASSERT_EQ(bad.size(), 1) << bad.join(" / ").toStdString();
    EXPECT_TRUE(bad[0].contains("only-broken.ics: ")) << bad[0].toStdString();
}

TEST_F(VdirCalendarSourceTest, AllDayFloatingAndZonedTimes)
{
    write("home/all-day.ics", calendarText(R"(BEGIN:VEVENT
UID:trip
SUMMARY:Trip
DTSTART;VALUE=DATE:20260328
DTEND;VALUE=DATE:20260330
END:VEVENT
)"));
    write("home/floating.ics", calendarText(R"(BEGIN:VEVENT
UID:floating
SUMMARY:Floating
DTSTART:20260310T080000
DURATION:PT30M
END:VEVENT
)"));
    write("home/new-york.ics", calendarText(R"(BEGIN:VEVENT
UID:ny
SUMMARY:New York
DTSTART;TZID=America/New_York:20260310T090000
DTEND;TZID=America/New_York:20260310T100000
END:VEVENT
)"));
    write("home/windows.ics", calendarText(R"(BEGIN:VEVENT
UID:windows
SUMMARY:Windows zone
DTSTART;TZID=W. Europe Standard Time:20260310T110000
DTEND;TZID=W. Europe Standard Time:20260310T113000
END:VEVENT
)"));
    write("home/custom.ics", calendarText(R"(BEGIN:VTIMEZONE
TZID:Custom Plus Three
BEGIN:STANDARD
DTSTART:19700101T000000
TZOFFSETFROM:+0300
TZOFFSETTO:+0300
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
UID:custom
SUMMARY:Custom zone
DTSTART;TZID=Custom Plus Three:20260310T090000
DTEND;TZID=Custom Plus Three:20260310T100000
END:VEVENT
)"));
    write("home/utc.ics", calendarText(R"(BEGIN:VEVENT
UID:utc
SUMMARY:UTC
DTSTART:20260310T120000Z
DTEND:20260310T123000Z
END:VEVENT
)"));
    EXPECT_EQ(titlesAndStarts(events(at(3, 10, 0), at(3, 11, 0))),
              (QStringList {"Custom zone@2026-03-10T07:00:00+01:00", "Floating@2026-03-10T08:00:00+01:00",
                            "New York@2026-03-10T14:00:00+01:00", "UTC@2026-03-10T13:00:00+01:00",
                            "Windows zone@2026-03-10T11:00:00+01:00"}));
    const auto trip = source->events(at(3, 29, 12), at(3, 29, 13));
    ASSERT_EQ(trip.size(), 1u);
    EXPECT_TRUE(trip[0].isAllDay);
    EXPECT_EQ(trip[0].start, at(3, 28, 0));
    EXPECT_EQ(trip[0].end, at(3, 30, 0));
    EXPECT_EQ(trip[0].start.secsTo(trip[0].end), 47 * 3600);
    // The exclusive end: nothing on the 30th.
    EXPECT_TRUE(source->events(at(3, 30, 0), at(3, 31, 0)).empty());
}

TEST_F(VdirCalendarSourceTest, DeclinedOnlyWhenTheOwnerDeclined)
{
    const QByteArray body = R"(BEGIN:VEVENT
UID:%1
SUMMARY:%1
DTSTART:20260310T120000Z
DTEND:20260310T123000Z
ATTENDEE;PARTSTAT=DECLINED:mailto:%2
ATTENDEE;PARTSTAT=ACCEPTED:mailto:someone@example.org
END:VEVENT
)";
    write("me@example.com/main/mine.ics", calendarText(QString::fromLatin1(body).arg("mine", "Me@Example.com").toUtf8()));
    write("me@example.com/main/other.ics",
          calendarText(QString::fromLatin1(body).arg("other", "else@example.org").toUtf8()));
    write("home/pref.ics", calendarText(QString::fromLatin1(body).arg("pref", "me@home.example").toUtf8()));
    auto declined = [&] {
        QStringList list;
        for (const auto& r : source->events(at(3, 10, 0), at(3, 11, 0))) {
            if (r.isDeclined) {
                list << r.title;
            }
        }
        list.sort();
        return list;
    };
    reload();
    EXPECT_EQ(declined(), QStringList {"mine"});
    owners = {QStringLiteral("ME@home.example")};
    EXPECT_EQ(declined(), (QStringList {"mine", "pref"}));
}

TEST_F(VdirCalendarSourceTest, BadFilesAreListedAndLeftAloneWhileTheRestShows)
{
    write("home/good.ics", calendarText("BEGIN:VEVENT\nUID:good\nSUMMARY:Good\nDTSTART:20260310T120000Z\nEND:VEVENT\n"));
    write("home/garbage.ics", "this is not a calendar");
    write("home/huge.ics", QByteArray(5 * 1024 * 1024, 'x'));
    const QString fifo = QDir(root.path()).filePath("home/pipe.ics");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QDir(root.path()).filePath("home/good.ics"), QDir(root.path()).filePath("home/link.ics")));
    const auto records = events(at(3, 10, 0), at(3, 11, 0));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Good");
    QStringList bad = source->unreadableFiles();
    bad.sort();
    ASSERT_EQ(bad.size(), 4);
    EXPECT_TRUE(bad[0].contains("garbage.ics: "));
    EXPECT_TRUE(bad[1].contains("huge.ics: larger than"));
    EXPECT_TRUE(bad[2].contains("link.ics: "));
    EXPECT_TRUE(bad[3].contains("pipe.ics: not a regular file"));
    QFile garbage(QDir(root.path()).filePath("home/garbage.ics"));
    ASSERT_TRUE(garbage.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage.readAll(), "this is not a calendar");
}

TEST_F(VdirCalendarSourceTest, RulesWithoutEndAreExpandedOnlyNearTheWindowAndWithinBounds)
{
    write("home/daily.ics", calendarText(R"(BEGIN:VEVENT
UID:daily
SUMMARY:Daily since 2000
DTSTART;TZID=Europe/Berlin:20000101T070000
DTEND;TZID=Europe/Berlin:20000101T071500
RRULE:FREQ=DAILY
END:VEVENT
)"));
    write("home/secondly.ics", calendarText(R"(BEGIN:VEVENT
UID:secondly
SUMMARY:Every second
DTSTART:20260310T000000Z
RRULE:FREQ=SECONDLY
END:VEVENT
)"));
    write("home/counted.ics", calendarText(R"(BEGIN:VEVENT
UID:counted
SUMMARY:Counted
DTSTART:20000101T000000Z
RRULE:FREQ=MINUTELY;COUNT=100000000
END:VEVENT
)"));
    const auto records = events(at(3, 10, 0), at(3, 11, 0));
    int daily = 0;
    int secondly = 0;
    for (const auto& r : records) {
        daily += r.title == "Daily since 2000";
        secondly += r.title == "Every second";
    }
    EXPECT_EQ(daily, 1);
    EXPECT_EQ(secondly, ics::kMaxOccurrences);
}

// Rules that repeat within a day and began long before the window: their occurrences near the
// window keep to the rule's own grid, counted from DTSTART, whatever the interval.
TEST_F(VdirCalendarSourceTest, RulesWithinADayKeepTheirIntervalNearTheWindow)
{
    struct Row {
        const char* rule;
        const char* dtstart;
        QDateTime from;
        QDateTime to;
        QStringList starts;
    };
    const auto utc = [](int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), QTimeZone::utc());
    };
    const Row rows[] = {
        {"FREQ=MINUTELY;INTERVAL=7", "20260101T000000Z", utc(10, 10, 31), utc(10, 11, 1),
         {"10:33:00", "10:40:00", "10:47:00", "10:54:00"}},
        {"FREQ=HOURLY;INTERVAL=5", "20260101T000000Z", utc(10, 10, 0), utc(10, 20, 0), {"13:00:00", "18:00:00"}},
        {"FREQ=SECONDLY;INTERVAL=7", "20260309T000000Z", utc(10, 10, 0), utc(10, 10, 0, 30),
         {"10:00:02", "10:00:09", "10:00:16", "10:00:23"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        write("home/grid.ics", calendarText(QByteArray("BEGIN:VEVENT\nUID:grid\nSUMMARY:Grid\nDTSTART:") + row.dtstart
                                            + "\nRRULE:" + row.rule + "\nEND:VEVENT\n"));
        QStringList starts;
        for (const auto& record : events(row.from, row.to)) {
            starts << record.start.toUTC().time().toString(Qt::ISODate);
        }
        EXPECT_EQ(starts.join(QLatin1Char(' ')).toStdString(), row.starts.join(QLatin1Char(' ')).toStdString());
    }
}

// Endless rules that repeat within a day and began before yesterday, each given the steps one
// series gets in a busy look: today's occurrences are reached whatever the rule's parts, its
// exclusions, its zone, or a clock change in the window.
TEST(IcsExpansionTest, EndlessRulesWithinADayReachTheWindowWithinALooksSteps)
{
    struct Row {
        const char* name;
        QByteArray event; // the lines between UID and END:VEVENT
        QDateTime from;
        const char* firstStart; // in Berlin
        int kept;
    };
    const QDateTime morning(QDate(2026, 3, 11), QTime(10, 30, 40), kBerlin);
    // Five minutes before the clocks go back.
    const QDateTime beforeAutumn(QDate(2026, 10, 24), QTime(23, 55, 40), QTimeZone::utc());
    const int all = VdirCalendarSource::kLookOccurrences;
    const Row rows[] = {
        {"every minute", "DTSTART;TZID=Europe/Berlin:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n", morning,
         "2026-03-11T10:31:00+01:00", all},
        {"an hour long every minute", "DTSTART;TZID=Europe/Berlin:20260301T000000\nDURATION:PT1H\nRRULE:FREQ=MINUTELY\n",
         morning, "2026-03-11T09:31:00+01:00", all},
        {"every minute until next year",
         "DTSTART;TZID=Europe/Berlin:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY;UNTIL=20270101T000000Z\n",
         morning, "2026-03-11T10:31:00+01:00", all},
        {"every minute since yesterday noon",
         "DTSTART;TZID=Europe/Berlin:20260310T120000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n", morning,
         "2026-03-11T10:31:00+01:00", all},
        {"every minute of three hours",
         "DTSTART;TZID=Europe/Berlin:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY;BYHOUR=10,11,12\n", morning,
         "2026-03-11T10:31:00+01:00", all},
        {"every two minutes but one",
         "DTSTART;TZID=Europe/Berlin:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY;INTERVAL=2\n"
         "EXDATE;TZID=Europe/Berlin:20260311T103200\n",
         morning, "2026-03-11T10:34:00+01:00", all - 1},
        {"hourly at minutes and seconds",
         "DTSTART;TZID=Europe/Berlin:20260301T000000\nDURATION:PT5S\n"
         "RRULE:FREQ=HOURLY;BYMINUTE=0,10,20,30,40,50;BYSECOND=0,15,30,45\n",
         morning, "2026-03-11T10:30:45+01:00", all},
        {"every ten seconds", "DTSTART;TZID=Europe/Berlin:20260301T000005\nDURATION:PT1S\nRRULE:FREQ=SECONDLY;INTERVAL=10\n",
         morning, "2026-03-11T10:30:45+01:00", all},
        {"every minute in New York", "DTSTART;TZID=America/New_York:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n",
         morning, "2026-03-11T10:31:00+01:00", all},
        {"every minute in a zone of the file's own", "DTSTART;TZID=Own Zone:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n",
         morning, "2026-03-11T10:31:00+01:00", all},
        {"every minute, floating", "DTSTART:20260301T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n", morning,
         "2026-03-11T10:31:00+01:00", all},
        {"every minute in UTC", "DTSTART:20260301T000000Z\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n", morning,
         "2026-03-11T10:31:00+01:00", all},
        {"every minute as the clocks go back",
         "DTSTART;TZID=Europe/Berlin:20261001T000000\nDURATION:PT30S\nRRULE:FREQ=MINUTELY\n", beforeAutumn,
         "2026-10-25T01:56:00+02:00", all},
    };
    const QByteArray ownZone = "BEGIN:VTIMEZONE\nTZID:Own Zone\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                               "TZOFFSETFROM:+0530\nTZOFFSETTO:+0530\nTZNAME:OWN\nEND:STANDARD\nEND:VTIMEZONE\n";
    const ics::ExpansionLimits busyLook {VdirCalendarSource::kLookOccurrences, VdirCalendarSource::kMinSeriesSteps};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ics::ZoneRegistry zones;
        const auto parsed = ics::parse(calendarText(ownZone + "BEGIN:VEVENT\nUID:tick\nSUMMARY:Tick\n" + row.event
                                                    + "END:VEVENT\n"),
                                       zones);
        ASSERT_EQ(parsed.series.size(), 1u);
        const QDateTime to = row.from.toTimeZone(kBerlin).date().addDays(2).startOfDay(kBerlin);
        const auto occurrences = ics::expand(parsed.series.front(), row.from, to, kBerlin, busyLook);
        const std::string first = occurrences.empty()
            ? std::string("none")
            : occurrences.front().start.toTimeZone(kBerlin).toString(Qt::ISODate).toStdString();
        EXPECT_EQ(first, row.firstStart);
        EXPECT_EQ(static_cast<int>(occurrences.size()), row.kept);
    }
}

TEST_F(VdirCalendarSourceTest, AFileReplacedWhileRunningIsReadAgain)
{
    const auto text = [](const char* title) {
        return calendarText(QByteArray("BEGIN:VEVENT\nUID:x\nSUMMARY:") + title + "\nDTSTART:20260310T120000Z\nEND:VEVENT\n");
    };
    write("home/event.ics", text("Before"));
    ASSERT_EQ(events(at(3, 10, 0), at(3, 11, 0)).at(0).title, "Before");
    reload();
    const int before = changes;
    write("home/.event.tmp", text("After"));
    ASSERT_TRUE(QFile::remove(QDir(root.path()).filePath("home/event.ics")));
    ASSERT_TRUE(QFile::rename(QDir(root.path()).filePath("home/.event.tmp"), QDir(root.path()).filePath("home/event.ics")));
    // The watcher reads it again by itself (a change reported for the first write may come
    // first, so the test waits for the new title itself).
    EXPECT_TRUE(waitUntil([&] {
        const auto found = source->events(at(3, 10, 0), at(3, 11, 0));
        return !found.empty() && found.at(0).title == "After";
    }));
    EXPECT_GT(changes, before);
}

TEST_F(VdirCalendarSourceTest, CalendarsByAccountWithNamesAndColours)
{
    write("loose.ics", calendarText("BEGIN:VEVENT\nUID:l\nDTSTART:20260310T120000Z\nEND:VEVENT\n"));
    write("Home/event.ics", calendarText("BEGIN:VEVENT\nUID:h\nDTSTART:20260310T120000Z\nEND:VEVENT\n"));
    write("work/cal10/displayname", "Team 10\n");
    write("work/cal2/displayname", "Team 2");
    write("work/cal2/color", "#FF8000\n");
    write("work/.hidden/x.ics", "");
    reload();
    const auto groups = source->calendarGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, "local");
    EXPECT_EQ(groups[0].title, "On This Computer");
    ASSERT_EQ(groups[0].calendars.size(), 2u);
    EXPECT_EQ(groups[1], (CalendarAccountGroup {"work", "work",
                                                 {{"work/cal2", "Team 2", std::vector {1.0, 128 / 255.0, 0.0}},
                                                  {"work/cal10", "Team 10", std::nullopt}}}));
    // Loose files are read-only.
    const auto writable = source->writableCalendars();
    ASSERT_EQ(writable.size(), 3u);
    for (const auto& choice : writable) {
        EXPECT_NE(choice.id, ".");
    }
    EXPECT_EQ(source->defaultCalendarID(), writable.front().id);
}

TEST_F(VdirCalendarSourceTest, SavedEventsAreNewFilesThatReadBack)
{
    write("work/team/displayname", "Team");
    write("loose.ics", calendarText("BEGIN:VEVENT\nUID:l\nDTSTART:20260310T120000Z\nEND:VEVENT\n"));
    reload();
    const QString title = QStringLiteral("Plan\r\nSUMMARY:Injected\rDone");
    EXPECT_FALSE(source->saveEvent(title, at(3, 12, 9), at(3, 12, 10), false, "work/team"));
    EXPECT_FALSE(source->saveEvent("Away", at(3, 13, 0), at(3, 14, 0), true, "work/team"));
    const QStringList files = QDir(QDir(root.path()).filePath("work/team")).entryList({"*.ics"}, QDir::Files);
    ASSERT_EQ(files.size(), 2);
    int summaries = 0;
    for (const QString& name : files) {
        QFile file(QDir(root.path()).filePath("work/team/" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        summaries += file.readAll().count("\nSUMMARY");
    }
    EXPECT_EQ(summaries, 2);
    auto records = events(at(3, 12, 0), at(3, 14, 0));
    ASSERT_EQ(records.size(), 2u);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    EXPECT_EQ(records[0].title, "Plan\nSUMMARY:Injected\nDone");
    EXPECT_EQ(records[0].start, at(3, 12, 9));
    EXPECT_EQ(records[0].end, at(3, 12, 10));
    EXPECT_FALSE(records[0].isAllDay);
    EXPECT_EQ(records[1].title, "Away");
    EXPECT_TRUE(records[1].isAllDay);
    EXPECT_EQ(records[1].start, at(3, 13, 0));
    EXPECT_EQ(records[1].end, at(3, 14, 0));

    // Only enumerated, writable calendars; ids are never paths.
    for (const char* id : {".", "work/../work/team", "../outside", "work/missing", ""}) {
        const auto failure = source->saveEvent("x", at(3, 12, 9), at(3, 12, 10), false, QString::fromLatin1(id));
        ASSERT_TRUE(failure) << id;
        EXPECT_EQ(failure->kind, CalendarSaveError::Kind::calendarUnavailable);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath("../outside")));
}

// A new event names a zone (TZID) only beside that zone's rules (VTIMEZONE) in its file, as
// iCalendar requires; in UTC, or in a zone without rules to write, its times are UTC times ("Z").
TEST_F(VdirCalendarSourceTest, SavedTimesNameOnlyZonesTheFileDefines)
{
    struct Row {
        const char* name;
        QTimeZone zone;
        bool utcTimes;
    };
    const Row rows[] = {
        {"UTC", QTimeZone::utc(), true},
        {"UTC by name", QTimeZone("UTC"), true},
        {"Etc/UTC", QTimeZone("Etc/UTC"), true},
        {"a fixed offset", QTimeZone(3600), true},
        {"Berlin", kBerlin, false},
        {"New York", QTimeZone("America/New_York"), false},
    };
    write("work/team/displayname", "Team");
    reload();
    const QDir calendar(QDir(root.path()).filePath("work/team"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.zone.isValid());
        local = row.zone;
        const QStringList before = calendar.entryList({"*.ics"}, QDir::Files);
        const QDateTime start = at(3, 12, 9, 15);
        ASSERT_FALSE(source->saveEvent(QString::fromLatin1(row.name), start, start.addSecs(1800), false, "work/team"));
        QStringList added = calendar.entryList({"*.ics"}, QDir::Files);
        for (const QString& name : before) {
            added.removeAll(name);
        }
        ASSERT_EQ(added.size(), 1);
        QFile file(calendar.filePath(added.front()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Unfolded lines.
        const QStringList lines = QString::fromUtf8(file.readAll())
                                      .replace(QStringLiteral("\r\n "), QString())
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList defined;
        QStringList named;
        QStringList times;
        bool inZone = false;
        for (const QString& line : lines) {
            if (line == QStringLiteral("BEGIN:VTIMEZONE") || line == QStringLiteral("END:VTIMEZONE")) {
                inZone = line.startsWith(QStringLiteral("BEGIN"));
            } else if (inZone && line.startsWith(QStringLiteral("TZID:"))) {
                defined << line.mid(5);
            } else if (line.startsWith(QStringLiteral("DTSTART")) || line.startsWith(QStringLiteral("DTEND"))) {
                if (!inZone) {
                    times << line;
                }
                static const QRegularExpression tzid(QStringLiteral(";TZID=([^;:]+)"));
                if (const auto match = tzid.match(line); match.hasMatch()) {
                    named << match.captured(1);
                }
            }
        }
        for (const QString& zone : named) {
            EXPECT_TRUE(defined.contains(zone)) << "TZID " << zone.toStdString() << " without its VTIMEZONE in\n"
                                                << lines.join(QLatin1Char('\n')).toStdString();
        }
        if (row.utcTimes) {
            EXPECT_EQ(times, QStringList({"DTSTART:20260312T081500Z", "DTEND:20260312T084500Z"}));
        } else {
            ASSERT_EQ(times.size(), 2);
            for (const QString& time : times) {
                EXPECT_TRUE(time.contains(QStringLiteral(";TZID=") + QString::fromUtf8(row.zone.id()) + u':'))
                    << time.toStdString();
            }
        }
        const auto records = events(start, start.addSecs(1800));
        const auto saved = std::find_if(records.begin(), records.end(),
                                        [&](const auto& r) { return r.title == QString::fromLatin1(row.name); });
        ASSERT_NE(saved, records.end());
        EXPECT_EQ(saved->start, start);
        EXPECT_EQ(saved->end, start.addSecs(1800));
    }
}

TEST_F(VdirCalendarSourceTest, AccessFollowsTheChosenFolder)
{
    folder.reset();
    source = std::make_unique<VdirCalendarSource>(access());
    EXPECT_EQ(source->authorizationStatus(), CalendarAuthorization::notDetermined);
    EXPECT_TRUE(source->events(at(3, 1, 0), at(4, 1, 0)).empty());

    std::optional<bool> granted;
    source->requestAccess([&](bool answer) { granted = answer; });
    EXPECT_EQ(granted, false);
    EXPECT_EQ(chooserStart, QDir::homePath());
    choice = root.path();
    source->requestAccess([&](bool answer) { granted = answer; });
    EXPECT_EQ(granted, true);
    EXPECT_EQ(folder, root.path());
    EXPECT_EQ(source->authorizationStatus(), CalendarAuthorization::allowed);

    folder = QDir(root.path()).filePath("missing");
    EXPECT_EQ(source->authorizationStatus(), CalendarAuthorization::denied);
    EXPECT_TRUE(source->calendarGroups().empty());
}

} // namespace
