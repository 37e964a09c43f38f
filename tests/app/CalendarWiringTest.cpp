#include "app/CalendarWiring.h"

#include "app/RightPanelWiring.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/FakeInstance.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "io/calendar/VdirCalendarSource.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "io/xdg/MimeAppsList.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/LiveCalendar.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::InMemoryPreferenceStore;
using brenlux::test::waitUntil;

namespace {

UserCalendar utcCalendar()
{
    UserCalendar calendar;
    calendar.zone = QTimeZone::utc();
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return calendar;
}

class CalendarWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(root.filePath("work/team"));
        QFile file(root.filePath("work/team/standup.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Standup\r\n"
                   "DTSTART:20260311T150000Z\r\nDTEND:20260311T151500Z\r\nATTENDEE;PARTSTAT=DECLINED:mailto:me@example.com\r\n"
                   "END:VEVENT\r\nEND:VCALENDAR\r\n");
        file.close();
        panelWiring.makeModel();
    }
    void make()
    {
        wiring = std::make_unique<CalendarWiring>(
            store,
            [this](const QString& start, std::function<void(std::optional<QString>)> answer) {
                chooserStart = start;
                answer(root.path());
            },
            clock, scheduler, &utcCalendar);
        QObject::connect(&wiring->live(), &LiveCalendar::summaryChanged, [this] { ++refreshes; });
        wiring->wire(settings, &panelWiring);
        wiring->followSettings(settings);
    }
    RightPanelModel& panel() { return *panelWiring.model(); }
    QStringList todayTitles()
    {
        QStringList titles;
        if (panel().liveCalendar()) {
            for (const auto& event : panel().liveCalendar()->days.at(0).events) {
                titles << event.title;
            }
        }
        return titles;
    }

    QTemporaryDir root;
    InMemoryPreferenceStore store;
    ManualClock clock {QDateTime(QDate(2026, 3, 11), QTime(10, 0), QTimeZone::utc())};
    ManualScheduler scheduler {&clock};
    SettingsModel settings;
    RightPanelWiring panelWiring {settings, clock, scheduler};
    std::unique_ptr<CalendarWiring> wiring;
    QString chooserStart;
    int refreshes = 0;
};

TEST_F(CalendarWiringTest, AccessIsAskedThroughTheFolderChooserAndTheFolderFeedsPanelAndSettings)
{
    make();
    EXPECT_EQ(settings.calendar().accessStatus, CalendarAccessStatus::notRequested);
    EXPECT_FALSE(panel().liveCalendar());
    ASSERT_TRUE(settings.requestCalendarAccess);
    settings.requestCalendarAccess();
    EXPECT_EQ(chooserStart, QDir::homePath());
    EXPECT_EQ(store.values.value(CalendarWiring::kFolderKey), root.path());
    EXPECT_EQ(settings.calendar().accessStatus, CalendarAccessStatus::allowed);
    ASSERT_TRUE(waitUntil([&] { return todayTitles() == QStringList {"Standup"}; }));
    EXPECT_EQ(settings.calendarGroups().size(), 1u);
    EXPECT_EQ(settings.calendarGroups().at(0).id, "work");
    EXPECT_TRUE(panel().calendarCreator);
    EXPECT_EQ(panel().calendarCreator->defaultCalendarID(), QStringLiteral("work/team"));
}

TEST_F(CalendarWiringTest, SettingsFiltersAndClockChangesRefresh)
{
    store.setObject(CalendarWiring::kFolderKey, root.path());
    store.setObject(CalendarWiring::kOwnerAddressesKey, QVariantList {QStringLiteral("me@example.com")});
    make();
    EXPECT_EQ(settings.calendar().accessStatus, CalendarAccessStatus::allowed);
    // Declined by the user: shown only with declined events.
    ASSERT_TRUE(waitUntil([&] { return panel().liveCalendar().has_value() && !settings.calendarGroups().empty(); }));
    EXPECT_TRUE(todayTitles().isEmpty());
    CalendarSettings calendar = settings.calendar();
    calendar.showDeclinedEvents = true;
    const int before = refreshes;
    settings.setCalendar(calendar);
    EXPECT_EQ(refreshes, before + 1);
    // Declined events are looked for on the calendar queue once they are asked for.
    EXPECT_TRUE(waitUntil([&] { return todayTitles() == QStringList {"Standup"}; }));
    // The same settings again: no refresh.
    const int looked = refreshes;
    settings.setCalendar(calendar);
    EXPECT_EQ(refreshes, looked);
    calendar.excludedCalendarIDs = {QStringLiteral("work/team")};
    settings.setCalendar(calendar);
    EXPECT_TRUE(todayTitles().isEmpty());

    // Ten seconds without a jump: nothing; a clock set forward: a refresh; a minute: a refresh.
    const int settled = refreshes;
    scheduler.advance(10s);
    EXPECT_EQ(refreshes, settled);
    clock.setNow(clock.now().addSecs(3600));
    scheduler.advance(10s);
    EXPECT_EQ(refreshes, settled + 1);
    scheduler.advance(40s);
    EXPECT_EQ(refreshes, settled + 2);
    // The countdown follows the refreshes.
    calendar.excludedCalendarIDs.clear();
    settings.setCalendar(calendar);
    // A calendar shown again is looked for on the calendar queue.
    ASSERT_TRUE(waitUntil([&] { return panel().liveCalendar()->days.at(0).events.size() == 1u; }));
    EXPECT_EQ(panel().liveCalendar()->days.at(0).events[0].startsIn, QStringLiteral("Starts in 3h 59m"));
}

TEST_F(CalendarWiringTest, OpenInCalendarBringsThePreferredCalendarAppForwardOrLaunchesIt)
{
    QTemporaryDir xdg;
    const QString apps = xdg.filePath("applications");
    const QString config = xdg.filePath("config");
    const auto write = [](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write(apps + "/org.example.Agenda.desktop",
          "[Desktop Entry]\nType=Application\nName=Agenda\nExec=/opt/agenda/agenda %u\nMimeType=text/calendar;\n");
    write(apps + "/zcal.desktop",
          "[Desktop Entry]\nType=Application\nName=Zcal\nExec=/opt/zcal/zcal --new\nMimeType=text/calendar;\n");
    write(config + "/mimeapps.list", "[Default Applications]\ntext/calendar=zcal.desktop\n");
    const DesktopEntryIndex index({apps});
    QStringList started;
    auto launcher = std::make_shared<DesktopEntryAppLauncher>(
        index, [&](const QString& program, const QStringList& arguments, const QString&, QString*) {
            started << (QStringList {program} + arguments).join(' ');
            return true;
        });
    std::shared_ptr<test::FakeInstance> running;
    CalendarWiring::wireCalendarApp(
        &panelWiring, index,
        [&](const QString& id) -> RunningAppInstancePtr {
            return running && running->bundle == id ? running : nullptr;
        },
        launcher, mimeAppsListFiles({config}, {apps}, {}));
    ASSERT_TRUE(panel().openCalendarApp);

    panel().openCalendarApp();
    EXPECT_EQ(started, QStringList {"/opt/zcal/zcal --new"});

    // A running calendar app comes to the front rather than starting again.
    running = test::makeApp(42, "zcal");
    panel().openCalendarApp();
    EXPECT_EQ(running->activations, 1);
    EXPECT_EQ(started.size(), 1);

    // A change of the user's choice counts at the next use.
    write(config + "/mimeapps.list", "[Default Applications]\ntext/calendar=org.example.Agenda.desktop\n");
    panel().openCalendarApp();
    EXPECT_EQ(started, (QStringList {"/opt/zcal/zcal --new", "/opt/agenda/agenda"}));

    // Without any app for calendar files there is no action (the card dims "Open in Calendar");
    // one installed later brings it.
    const QString later = xdg.filePath("later");
    QDir().mkpath(later);
    const DesktopEntryIndex none({later});
    CalendarWiring::wireCalendarApp(&panelWiring, none, {}, launcher, mimeAppsListFiles({config}, {}, {}));
    EXPECT_FALSE(panel().openCalendarApp);
    int changes = 0;
    QObject::connect(&panel(), &RightPanelModel::changed, [&changes] { ++changes; });
    write(later + "/zcal.desktop",
          "[Desktop Entry]\nType=Application\nName=Zcal\nExec=/opt/zcal/zcal --new\nMimeType=text/calendar;\n");
    ASSERT_TRUE(waitUntil([&] { return bool(panel().openCalendarApp); })) << "the index sees the new app";
    EXPECT_GT(changes, 0) << "the card is told";
    panel().openCalendarApp();
    EXPECT_EQ(started.size(), 3);
}

} // namespace
