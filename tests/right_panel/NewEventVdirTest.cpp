#include "RightPanelFixtures.h"

#include "io/calendar/VdirCalendarSource.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brenlux::test {
namespace {

const QTimeZone kBerlin("Europe/Berlin");

// The right panel model saving through the app's own calendar source into a temporary vdir
// folder with a writable calendar "work/team" and a read-only loose file beside it.
class NewEventVdirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("work/team"));
        write(QStringLiteral("work/team/displayname"), "Team");
        VdirCalendarSource::Access access;
        access.folder = [this]() -> std::optional<QString> { return root.path(); };
        access.storeFolder = [](const QString&) {};
        access.chooseFolder = [](const QString&, std::function<void(std::optional<QString>)> answer) { answer(std::nullopt); };
        access.ownerAddresses = [] { return QStringList(); };
        access.localZone = [] { return kBerlin; };
        source = std::make_shared<VdirCalendarSource>(access);
        QCoro::waitFor(source->reload());

        CalendarSummary summary = calendar();
        summary.days.push_back(CalendarDay {"today", "Today", std::nullopt, true, {}});
        rig.model->setLiveCalendar(summary);
        rig.model->calendarCreator = source;
        CalendarPresentation presentation;
        presentation.opensOnClick = true;
        rig.model->applyCalendarPresentation(presentation);
        rig.present();
        rig.model->openCalendarAgenda();
        rig.model->openCalendarNewEvent(rig.model->calendarSession());
        ASSERT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::newEvent);
    }

    void write(const QString& relative, const QByteArray& text)
    {
        QFile file(QDir(root.path()).filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QStringList icsFiles() const
    {
        return QDir(QDir(root.path()).filePath(QStringLiteral("work/team"))).entryList({QStringLiteral("*.ics")}, QDir::Files);
    }
    NewCalendarEventDraft draft() const
    {
        NewCalendarEventDraft value = rig.model->newCalendarEventDraft();
        value.title = QStringLiteral("  Plan; sync, \\ review  ");
        value.day = QDate(2026, 3, 12);
        value.start = QTime(9, 30);
        value.end = QTime(10, 15);
        return value;
    }
    // The saved file's one VEVENT, parsed by libical; the caller frees the calendar.
    icalcomponent* parsedEvent(icalcomponent** calendarOut) const
    {
        QFile file(QDir(root.path()).filePath(QStringLiteral("work/team/") + icsFiles().front()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        *calendarOut = icalparser_parse_string(text.constData());
        return *calendarOut ? icalcomponent_get_first_component(*calendarOut, ICAL_VEVENT_COMPONENT) : nullptr;
    }

    QTemporaryDir root;
    ModelRig rig;
    std::shared_ptr<VdirCalendarSource> source;
};

TEST_F(NewEventVdirTest, TimedEventIsOneNewFileWithZonedTimesAndTheTrimmedTitle)
{
    ASSERT_EQ(rig.model->newCalendarEventDraft().calendarID, QString("work/team"));
    rig.model->saveCalendarNewEvent(draft(), rig.model->calendarSession(), kBerlin);
    EXPECT_FALSE(rig.model->newEventError());
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    const QStringList files = icsFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files.front().contains(QStringLiteral("Plan"))) << "the name is made by the app, not the title";

    icalcomponent* parsed = nullptr;
    icalcomponent* event = parsedEvent(&parsed);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(icalcomponent_get_summary(event), "Plan; sync, \\ review");
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    ASSERT_NE(start, nullptr);
    icalparameter* zone = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER);
    ASSERT_NE(zone, nullptr);
    EXPECT_STREQ(icalparameter_get_tzid(zone), "Europe/Berlin");
    const icaltimetype startTime = icalproperty_get_dtstart(start);
    EXPECT_EQ(startTime.hour, 9);
    EXPECT_EQ(startTime.minute, 30);
    EXPECT_EQ(icalcomponent_get_dtend(event).minute, 15);
    icalcomponent_free(parsed);

    QCoro::waitFor(source->reload());
    const auto records = source->events(QDateTime(QDate(2026, 3, 12), QTime(0, 0), kBerlin),
                                        QDateTime(QDate(2026, 3, 13), QTime(0, 0), kBerlin));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Plan; sync, \\ review");
    EXPECT_EQ(records[0].start, QDateTime(QDate(2026, 3, 12), QTime(9, 30), kBerlin));
    EXPECT_EQ(records[0].end, QDateTime(QDate(2026, 3, 12), QTime(10, 15), kBerlin));
}

TEST_F(NewEventVdirTest, AllDayEventIsADateWithTheNextDayAsItsEnd)
{
    auto value = draft();
    value.isAllDay = true;
    rig.model->saveCalendarNewEvent(value, rig.model->calendarSession(), kBerlin);
    ASSERT_EQ(icsFiles().size(), 1);
    icalcomponent* parsed = nullptr;
    icalcomponent* event = parsedEvent(&parsed);
    ASSERT_NE(event, nullptr);
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const icaltimetype end = icalcomponent_get_dtend(event);
    EXPECT_TRUE(start.is_date);
    EXPECT_EQ(start.day, 12);
    EXPECT_TRUE(end.is_date);
    EXPECT_EQ(end.day, 13) << "the end is exclusive";
    icalcomponent_free(parsed);
}

TEST_F(NewEventVdirTest, ReadOnlyCalendarAndUnwritableFolderShowTheirErrorsAndWriteNothing)
{
    // A loose file in the chosen folder makes the read-only "local" calendar.
    write(QStringLiteral("loose.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nEND:VCALENDAR\r\n");
    QCoro::waitFor(source->reload());
    auto value = draft();
    value.calendarID = QStringLiteral(".");
    rig.model->saveCalendarNewEvent(value, rig.model->calendarSession(), kBerlin);
    EXPECT_EQ(rig.model->newEventError(), QString("That calendar can't take new events."));
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1) << "only the loose file";

    // The calendar's folder stops taking files: read-only, or (with rights that write into any
    // folder) swapped for a plain file after the calendars were read.
    const QString team = QDir(root.path()).filePath(QStringLiteral("work/team"));
    const QByteArray path = QFile::encodeName(team);
    ASSERT_EQ(::chmod(path.constData(), 0555), 0);
    const bool swapped = ::access(path.constData(), W_OK) == 0;
    if (swapped) {
        ASSERT_TRUE(QDir(team).removeRecursively());
        write(QStringLiteral("work/team"), "not a folder");
    }
    rig.model->saveCalendarNewEvent(draft(), rig.model->calendarSession(), kBerlin);
    if (!swapped) {
        ::chmod(path.constData(), 0755);
    }
    ASSERT_TRUE(rig.model->newEventError());
    EXPECT_NE(rig.model->newEventError(), QString("That calendar can't take new events."));
    EXPECT_FALSE(rig.model->newEventError()->isEmpty()) << "the system's reason";
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::newEvent);
    if (!swapped) {
        EXPECT_TRUE(icsFiles().isEmpty());
        EXPECT_TRUE(QDir(team).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).isEmpty());
    }
}

} // namespace
} // namespace brenlux::test
