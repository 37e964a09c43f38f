// The right side panel as the app makes it, on the test's X display, fed by the app's live
// services: the calendar wiring over a vdir folder (five of today's events, one across midnight
// and one with a meeting link; an all-day event that never shows) and the media wiring with the
// now-playing helper over a private session bus, where two MPRIS players serve (one playing over
// a light cover, one paused over a dark one), and the activity wiring over an activity store
// file holding twelve weeks of days. Six usage rings (the last one unknown) go to the model. Drawn dark on a light and on a dark desktop, with the
// sections' heights, gaps and the panel's height as laid out. Screenshots go to
// <build>/screenshots/.
#include "../services/ActivityFakes.h"
#include "app/ActivityWiring.h"
#include "app/CalendarWiring.h"
#include "app/MediaWiring.h"
#include "app/RecordingPresenter.h"
#include "app/RightPanelWiring.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/LoopbackHttpServer.h"
#include "panels/PanelMorph.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "persistence/ActivityStore.h"
#include "platform/x11/X11WindowShaper.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelFixtures.h"
#include "right_panel/RightPanelModel.h"
#include "services/FakeMprisPlayer.h"

#include "support/KitEngine.h"
#include "support/SessionBusSuite.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"
#include "ui/QmlHarness.h"
#include "ui/Theme.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;

// Thursday 17 December 2026, 22:30 in UTC, on a US English calendar.
const QDateTime kNow(QDate(2026, 12, 17), QTime(22, 30), QTimeZone::utc());

UserCalendar utcCalendar()
{
    UserCalendar calendar;
    calendar.zone = QTimeZone::utc();
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return calendar;
}

// One event file of the "work/team" calendar; `when` holds its DTSTART and DTEND lines.
void writeEvent(const QTemporaryDir& root, const char* uid, const char* title, const char* when, const char* more = "")
{
    QDir().mkpath(root.filePath(QStringLiteral("work/team")));
    QFile file(root.filePath(QStringLiteral("work/team/%1.ics").arg(QLatin1String(uid))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:") + uid
               + "\r\nSUMMARY:" + title + "\r\n" + when + more + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// A player's metadata with a local cover.
QVariantMap withCover(QVariantMap metadata, const QString& cover)
{
    metadata.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(cover).toString());
    return metadata;
}

// The players and the now-playing helper meet on the suite's own session bus.
class RightPanelFilledX11 : public SessionBusSuite<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus->isRunning());
        writeEvent(calendars, "sync", "Team sync", "DTSTART:20261217T224000Z\r\nDTEND:20261217T231000Z\r\n",
                   "LOCATION:https://meet.google.com/abc-defg-hij\r\n");
        writeEvent(calendars, "night", "Release night watch", "DTSTART:20261217T230000Z\r\nDTEND:20261218T010000Z\r\n");
        writeEvent(calendars, "deploy", "Deploy check", "DTSTART:20261217T231500Z\r\nDTEND:20261217T233000Z\r\n");
        writeEvent(calendars, "notes", "Notes for tomorrow", "DTSTART:20261217T233000Z\r\nDTEND:20261217T234500Z\r\n");
        writeEvent(calendars, "wrap", "Wrap-up", "DTSTART:20261217T234500Z\r\nDTEND:20261217T235500Z\r\n");
        writeEvent(calendars, "holiday", "Company holiday", "DTSTART;VALUE=DATE:20261217\r\nDTEND;VALUE=DATE:20261218\r\n");
        lightCover = covers.filePath(QStringLiteral("light.png"));
        darkCover = covers.filePath(QStringLiteral("dark.png"));
        ASSERT_TRUE(coverImage(QColor(250, 230, 200), QColor(240, 190, 150)).save(lightCover));
        ASSERT_TRUE(coverImage(QColor(30, 40, 90), QColor(10, 10, 30)).save(darkCover));

        // Twelve weeks of days up to today, a few idle ones among them: one to three apps a day
        // for 10 minutes to over four hours in all, so that every level shows.
        ActivityStore store(StoreLocation::file(activityFolder.filePath(QLatin1String(ActivityStore::fileName))));
        ActivityDays days;
        for (int back = 0; back < 84; ++back) {
            if (back % 9 == 4) {
                continue;
            }
            QMap<QString, AppDayUsage> apps;
            for (int a = 0; a <= back % 3; ++a) {
                const double minutes = 10 + (back * 53 + a * 29) % 110;
                apps.insert(QStringLiteral("app%1").arg(a), {QStringLiteral("App %1").arg(a), 60 * minutes});
            }
            days.insert(activityDayKey(kNow.date().addDays(-back)), apps);
        }
        ASSERT_TRUE(store.save(days));
        recordedDays = days;
    }

    QTemporaryDir calendars;
    QTemporaryDir covers;
    QTemporaryDir applications;
    QTemporaryDir activityFolder;
    ActivityDays recordedDays;
    QString lightCover;
    QString darkCover;
};

TEST_P(RightPanelFilledX11, DrawnDarkWithItsSectionsLaidOut)
{
    Theme::instance().setSystemAppearance(GetParam() ? Appearance::dark : Appearance::light);
    KitEngine engine;
    registerPanelQmlTypes();
    PanelPresentation presentation;
    SidePanelController panel(PanelSide::right, true, &presentation, &engine, QUrl(), SidePanelController::kRightSize);
    panel.setWindowShaping(std::make_shared<X11WindowShaper>());
    ManualClock clock {kNow};
    ManualScheduler scheduler {&clock};
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({W::aiUsage, W::activity, W::calendar, W::music}, {}));
    RightPanelWiring wiring(settings);
    wiring.makeModel();
    wiring.attachPanel(panel, [] { return true; });
    RightPanelModel& model = *wiring.model();

    // The calendar folder the user chose, read by the app's calendar wiring.
    InMemoryPreferenceStore store;
    store.setObject(CalendarWiring::kFolderKey, calendars.path());
    CalendarWiring calendar(
        store, [](const QString&, std::function<void(std::optional<QString>)> answer) { answer(std::nullopt); }, clock,
        scheduler, &utcCalendar);
    calendar.wire(settings, &wiring);
    model.setCalendarPresentation(CalendarPresentation {false, 4, true, true, true, CalendarTimeFormat::twelveHour});

    // Two players on the session bus; the helper shows the one playing.
    FakeMprisPlayer bright(bus->address(), QStringLiteral("org.mpris.MediaPlayer2.vlc"), QStringLiteral("vlc"));
    bright.status = QStringLiteral("Playing");
    bright.metadata = withCover(trackMetadata(QStringLiteral("Morning Light"), {QStringLiteral("The Quiet Hours")},
                                              232'000'000, QStringLiteral("/org/example/track/1")),
                                lightCover);
    bright.position = 72'000'000;
    FakeMprisPlayer night(bus->address(), QStringLiteral("org.mpris.MediaPlayer2.rhythmbox"), QStringLiteral("rhythmbox"));
    night.status = QStringLiteral("Paused");
    night.metadata = withCover(trackMetadata(QStringLiteral("Night Drive"), {QStringLiteral("Low Beams")}, 201'000'000,
                                             QStringLiteral("/org/example/track/2")),
                               darkCover);
    night.position = 40'000'000;
    ASSERT_TRUE(bright.isRegistered() && night.isRegistered());
    RecordingPresenter presenter;
    WindowCoordinator windows {presenter, nullptr};
    DesktopEntryIndex entries {QStringList {applications.path()}};
    LoopbackHttpServer artwork; // covers are never looked up beyond this machine
    // The players stamp their positions with the real time: the media runs on the real clock.
    SystemClock realClock;
    QtScheduler realScheduler;
    MediaWiring media(model, settings, windows, entries, realClock, realScheduler,
                      ArtworkEndpoints {"127.0.0.1", "127.0.0.1", "http", artwork.port()},
                      MediaRemoteAdapterFiles {QStringLiteral(BRENLUX_NOW_PLAYING_HELPER)});
    media.start();

    // The activity recorder over the store file (nothing in front: it records nothing more),
    // counted with the usual activity settings.
    settings.setActivity(ActivitySettings::standard());
    auto machine = std::make_unique<FakeActivitySystem>();
    machine->front.reset();
    ActivityWiring activity(std::make_unique<ActivityStore>(StoreLocation::file(
                                activityFolder.filePath(QLatin1String(ActivityStore::fileName)))),
                            std::move(machine), clock, scheduler, QStringLiteral("brenlux"), &utcCalendar);
    activity.connect(settings, &model, nullptr);
    activity.start();
    ASSERT_TRUE(model.liveActivity());
    ASSERT_TRUE(model.activityDayForDate);
    for (const int back : {1, 30, 60}) {
        const QString key = activityDayKey(kNow.date().addDays(-back));
        double seconds = 0;
        for (const AppDayUsage& app : recordedDays.value(key)) {
            seconds += app.seconds;
        }
        const auto recorded = model.activityDayForDate(key);
        ASSERT_TRUE(recorded) << key.toStdString();
        EXPECT_EQ(recorded->detail.activeMinutes, int(seconds / 60)) << key.toStdString();
    }

    fillRings(model);
    model.setRingDisplay({UsagePercentageMode::used, true}); // the percentage under each ring
    model.setRingFillWithoutAnimation(1);
    const auto playingTitle = [&model] { return model.liveMusic() ? model.liveMusic()->title : QString(); };
    ASSERT_TRUE(waitUntil([&] { return playingTitle() == QStringLiteral("Morning Light") && model.liveMusic()->artwork; }))
        << playingTitle().toStdString();
    ASSERT_TRUE(waitUntil([&] { return model.liveCalendar().has_value() && !model.liveCalendar()->days.empty(); }));

    wiring.showViews(panel, engine);
    ASSERT_NE(panel.contentItem(), nullptr);
    panel.showImmediately();
    waitUntil([] { return false; }, 800);

    QQuickItem* root = panel.contentItem();
    const auto find = [root](const char* name) { return QmlHarness::findIn(root, QString::fromLatin1(name)); };
    const auto text = [&find](const char* name) { return find(name) ? find(name)->property("text").toString() : QString(); };
    EXPECT_DOUBLE_EQ(model.preferredPanelHeight(), 655);
    EXPECT_DOUBLE_EQ(find("rightPanelSurface")->height(), 655);
    struct Row {
        const char* name;
        double top;
        double height;
    };
    // The rings 12 under the title, then 18 between the widgets.
    for (const Row& row : {Row {"row-aiUsage", 12, 67}, Row {"row-activity", 97, 108}, Row {"row-calendar", 223, 120},
                           Row {"row-music", 361, 86}}) {
        SCOPED_TRACE(row.name);
        QQuickItem* item = find(row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->y(), row.top);
        EXPECT_DOUBLE_EQ(item->height(), row.height);
    }
    EXPECT_NEAR(find("ringHost-1")->x() - find("ringHost-0")->x(), 48.2, 1e-9);

    // Today's five events (the all-day one left out), the first two listed: the meeting, then
    // the one across midnight.
    EXPECT_EQ(text("dateTitle"), QStringLiteral("Dec 17"));
    EXPECT_EQ(text("eventCount"), QStringLiteral("5 events"));
    QQuickItem* first = find("eventRow-0");
    QQuickItem* second = find("eventRow-1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QmlHarness::findIn(first, QStringLiteral("eventTitle"))->property("text").toString(), "Team sync");
    EXPECT_EQ(QmlHarness::findIn(second, QStringLiteral("eventTitle"))->property("text").toString(), "Release night watch");
    EXPECT_EQ(QmlHarness::findIn(second, QStringLiteral("eventTime"))->property("text").toString(), "11:00 PM - 1:00 AM");
    ASSERT_TRUE(model.liveCalendar());
    const auto& today = model.liveCalendar()->days.front().events;
    ASSERT_EQ(today.size(), 5u);
    EXPECT_TRUE(today.front().hasMeetingLink);

    const QRect frame = panel.panel()->geometry();
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const auto picture = [&](const QString& name) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(frame);
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + (GetParam() ? "-dark" : "-light") + ".png"));
        return shot;
    };

    // Playing over the light cover: dark text.
    EXPECT_EQ(text("trackTitle"), QStringLiteral("Morning Light"));
    EXPECT_TRUE(find("mediaPlayerCard")->property("dark").toBool());
    const QImage playing = picture(QStringLiteral("right-panel-filled"));
    // The surface left of the heatmap is dark on either desktop.
    const QColor surface = playing.pixelColor(8, int(frame.height() / 2));
    EXPECT_LT(surface.lightness(), 80) << qPrintable(surface.name());

    // The playing player quits: the paused one shows, over its dark cover, with light text.
    bright.vanish();
    ASSERT_TRUE(waitUntil([&] { return playingTitle() == QStringLiteral("Night Drive") && model.liveMusic()->artwork; }))
        << playingTitle().toStdString();
    EXPECT_FALSE(model.liveMusic()->isPlaying);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(text("trackTitle"), QStringLiteral("Night Drive"));
    EXPECT_FALSE(find("mediaPlayerCard")->property("dark").toBool());
    EXPECT_DOUBLE_EQ(find("row-music")->height(), 86);
    picture(QStringLiteral("right-panel-filled-paused"));

    media.stop();
    activity.stop();
    panel.hideImmediately();
    Theme::instance().followSystem();
}

INSTANTIATE_TEST_SUITE_P(Desktop, RightPanelFilledX11, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace brenlux::test
