// The right side panel as the app makes it, on the test's X display, fed by the app's live
// services: the calendar wiring over a vdir folder (five of today's events, one across midnight
// and one with a meeting link; an all-day event that never shows) and the media wiring with the
// now-playing helper over a private session bus, where two MPRIS players serve (one playing over
// a light cover, one paused over a dark one), and the activity wiring over an activity store
// file holding twelve weeks of days; the six usage rings come from the app's usage readers, each
// over its tool's sign-in in a home of the test's own (Claude from its report file, the others
// from a loopback server standing in for their services; Kimi's service fails, so its ring is
// unknown). Drawn dark on a light and on a dark desktop, with the sections' heights, gaps and the
// panel's height as laid out. Screenshots go to <build>/screenshots/.
#include "../services/ActivityFakes.h"
#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/CursorFixture.h"
#include "ai_usage/UsageFolders.h"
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

#include "support/FixtureHome.h"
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

// Every AI tool signed in within a home of the test's own: the Claude, Codex and Cursor folders
// connected in the preferences, the command-line tools marked connected, and the services of the
// five that ask the network answered by a loopback server, each only for the credential its
// tool keeps (anything else is refused as the services refuse it). Kimi's service is down.
class ConnectedUsageTools {
public:
    explicit ConnectedUsageTools(PreferenceStore& store)
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const auto connectFolder = [&store](const char* key, const QString& folder) {
            ASSERT_TRUE(QDir().mkpath(folder));
            store.setObject(QString::fromLatin1(key), *makeFolderBookmark(folder));
        };
        // Claude Code's last status-line report: 42 % of the five hours, 17 % of the week.
        home.write(QStringLiteral(".claude/") + QLatin1String(ClaudeCodeSetup::kReportFile),
                   QStringLiteral(R"({"written_at": %1, "rate_limits": {"five_hour": {"used_percentage": 42, )"
                                  R"("resets_at": %2}, "seven_day": {"used_percentage": 17, "resets_at": %3}}})")
                       .arg(now)
                       .arg(now + 3 * 3600)
                       .arg(now + 4 * 86400)
                       .toUtf8());
        connectFolder(FolderBookmarkStore::kClaudeKey, home.path(".claude"));
        home.write(".codex/auth.json", R"({"tokens": {"access_token": ")" + kCodexToken + R"(", "account_id": "acct-7"}})");
        connectFolder(FolderBookmarkStore::kCodexKey, home.path(".codex"));
        const QString cursorFolder = home.path(".config/Cursor/User/globalStorage");
        writeStateDatabase(cursorFolder, QVariant(cursorToken()));
        connectFolder(FolderBookmarkStore::kCursorKey, cursorFolder);
        home.write(".grok/auth.json", R"({"https://auth.x.ai": {"key": ")" + kGrokToken + R"(", "user_id": "u-1"}})");
        home.write(".gemini/oauth_creds.json", R"({"access_token": ")" + kGeminiToken
                                                   + R"(", "refresh_token": "gemini-refresh", "expiry_date": )"
                                                   + QByteArray::number((now + 3600) * 1000) + "}");
        home.write(".kimi-code/credentials/kimi-code.json",
                   R"({"access_token": ")" + kKimiToken + R"(", "expires_at": )" + QByteArray::number(now + 3600) + "}");
        for (const AIService tool : {AIService::grok, AIService::gemini, AIService::kimi}) {
            store.setBool(CLIConnectedFlag::key(tool), true);
        }
        server.setHandler([this, now](const LoopbackHttpServer::Request& request) { return answer(request, now); });
    }

    // The readers' services on the loopback server; no tool folders are searched.
    AIUsageEndpoints endpoints() const
    {
        AIUsageEndpoints endpoints;
        endpoints.codexHost = server.origin();
        endpoints.cursorHost = server.origin();
        endpoints.commandLine.grokHost = server.origin();
        endpoints.commandLine.kimiHost = server.origin();
        endpoints.commandLine.gemini.token = server.url(QStringLiteral("/token"));
        endpoints.commandLine.gemini.codeAssist = server.origin();
        endpoints.commandLine.googleAuthorization = server.url(QStringLiteral("/o/oauth2/v2/auth"));
        endpoints.commandLine.toolFolders = QStringList();
        return endpoints;
    }

    // The paths the services were asked for, in order.
    QList<QByteArray> askedPaths() const
    {
        QList<QByteArray> paths;
        for (const auto& request : server.requests()) {
            paths.append(request.path());
        }
        return paths;
    }

    FixtureHome home;
    LoopbackHttpServer server;

private:
    static inline const QByteArray kCodexToken = "codex-fixture-token";
    static inline const QByteArray kCursorToken = "cursor-fixture-session";
    static inline const QByteArray kGrokToken = "grok-fixture-token";
    static inline const QByteArray kGeminiToken = "gemini-fixture-token";
    static inline const QByteArray kKimiToken = "kimi-fixture-token";

    // The editor's sign-in: a token whose subject names the user "user_FIXTURE".
    static QString cursorToken() { return jwt(R"({"sub": "auth0|user_FIXTURE"})"); }

    LoopbackHttpServer::Response answer(const LoopbackHttpServer::Request& request, qint64 now) const
    {
        using Response = LoopbackHttpServer::Response;
        const QByteArray path = request.path();
        const QByteArray bearer = request.header("Authorization");
        const auto signedWith = [&bearer](const QByteArray& token) { return bearer == "Bearer " + token; };
        const QByteArray later = QByteArray::number(now + 2 * 3600);
        if (path == "/backend-api/wham/usage") {
            if (!signedWith(kCodexToken) || request.header("ChatGPT-Account-Id") != "acct-7") {
                return Response::json("{}", 401);
            }
            // 18 % of the five hours, 35 % of the week.
            return Response::json(R"({"plan_type": "plus", "rate_limit": {"primary_window": {"used_percent": 18, )"
                                  R"("limit_window_seconds": 18000, "reset_at": )" + later + R"(}, "secondary_window": )"
                                  R"({"used_percent": 35, "limit_window_seconds": 604800, "reset_at": )" + later + "}}}");
        }
        if (path == "/api/usage") {
            const QByteArray cookie = "WorkosCursorSessionToken=user_FIXTURE%3A%3A" + cursorToken().toUtf8();
            if (request.target != "/api/usage?user=user_FIXTURE" || request.header("Cookie") != cookie) {
                return Response::json("{}", 401);
            }
            // 120 of 500 requests this month.
            return Response::json(R"({"gpt-4": {"numRequests": 120, "maxRequestUsage": 500}, )"
                                  R"("startOfMonth": "2026-12-01T00:00:00.000Z"})");
        }
        if (path == "/v1/billing") {
            if (!signedWith(kGrokToken) || request.header("x-userid") != "u-1") {
                return Response::json("{}", 401);
            }
            // 77 % of the week's credits.
            return Response::json(R"({"creditUsagePercent": 77, "subscriptionTier": "SuperGrok"})");
        }
        if (path == "/v1internal:loadCodeAssist" || path == "/v1internal:retrieveUserQuota") {
            if (!signedWith(kGeminiToken)) {
                return Response::json("{}", 401);
            }
            if (path == "/v1internal:loadCodeAssist") {
                return Response::json(R"({"cloudaicompanionProject": "fixture-project"})");
            }
            // The busiest model has 35 % of its quota left: 65 % used.
            return Response::json(R"({"buckets": [{"remainingFraction": 0.9, "resetTime": "2026-12-18T00:00:00Z", )"
                                  R"("modelId": "gemini-2.5-flash"}, {"remainingFraction": 0.35, )"
                                  R"("resetTime": "2026-12-18T00:00:00Z", "modelId": "gemini-2.5-pro"}]})");
        }
        if (path == "/coding/v1/usages") {
            return Response::json(R"({"error": "temporarily unavailable"})", 503);
        }
        return Response::json("{}", 404);
    }
};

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

    // The usage readers the app makes, over the tools' sign-ins and their services here; the
    // percentage used shows under each ring.
    settings.setAIUsage(AIUsageSettings::standard());
    ASSERT_EQ(model.ringDisplay(), (AIUsageRingDisplay {UsagePercentageMode::used, true}));
    ConnectedUsageTools tools(store);
    QObject usageOwner;
    wiring.makeUsageControllers(store, [](const QUrl&) {}, &usageOwner, tools.endpoints());
    const AIUsageControllers readers = wiring.usageControllers();
    const auto cliKind = [&readers](AIService tool) { return readers.cli.at(tool)->reading().kind; };
    using CLIKind = CLIUsageReading::Kind;
    ASSERT_TRUE(waitUntil([&] {
        return readers.claude->reading().kind == ClaudeUsageReading::Kind::reported
            && readers.codex->reading().kind == CodexUsageReading::Kind::reported
            && readers.cursor->reading().kind == CursorUsageReading::Kind::reported
            && cliKind(AIService::grok) == CLIKind::reported && cliKind(AIService::gemini) == CLIKind::reported
            && cliKind(AIService::kimi) == CLIKind::unavailable;
    })) << "asked: " << tools.askedPaths().join(' ').toStdString();
    model.setRingFillWithoutAnimation(1);
    const auto playingTitle = [&model] { return model.liveMusic() ? model.liveMusic()->title : QString(); };
    ASSERT_TRUE(waitUntil([&] { return playingTitle() == QStringLiteral("Morning Light") && model.liveMusic()->artwork; }))
        << playingTitle().toStdString();
    ASSERT_TRUE(waitUntil([&] { return model.liveCalendar().has_value() && !model.liveCalendar()->days.empty(); }));

    wiring.showViews(panel, engine);
    EXPECT_EQ(panel.contentItem(), nullptr) << "the views are made when the panel first opens";
    panel.showImmediately();
    ASSERT_NE(panel.contentItem(), nullptr);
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

    // One ring per tool in the settings' order, each as its reader read it: the percentage
    // used of the session window (Grok has only the week's credits), Cursor's requests of its
    // limit, and Kimi, whose service failed, unknown.
    struct Ring {
        const char* id;
        double fraction;
        RingAccent accent;
        const char* label;
        bool unknown;
    };
    const Ring rings[] = {{"live.ring.claude", 0.42, RingAccent::orange, "42%", false},
                          {"live.ring.grok", 0.77, RingAccent::blue, "77%", false},
                          {"live.ring.codex", 0.18, RingAccent::yellow, "18%", false},
                          {"live.ring.cursor", 0.24, RingAccent::violet, "24%", false},
                          {"live.ring.gemini", 0.65, RingAccent::cyan, "65%", false},
                          {"live.ring.kimi", 0, RingAccent::violet, "\u2014", true}};
    ASSERT_TRUE(model.liveUsage());
    ASSERT_EQ(model.liveUsage()->size(), std::size(rings));
    for (size_t i = 0; i < std::size(rings); ++i) {
        const Ring& expected = rings[i];
        SCOPED_TRACE(expected.id);
        const UsageRing& read = model.liveUsage()->at(i);
        EXPECT_EQ(read.id, QLatin1String(expected.id));
        EXPECT_NEAR(read.fraction, expected.fraction, 1e-9);
        EXPECT_EQ(read.accent, expected.accent);
        EXPECT_EQ(read.isUnknown, expected.unknown);
        QQuickItem* host = find(qPrintable(QStringLiteral("ringHost-%1").arg(i)));
        ASSERT_NE(host, nullptr);
        QQuickItem* view = QmlHarness::findIn(host, QStringLiteral("usageRing"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->property("ringID").toString(), QLatin1String(expected.id));
        EXPECT_NEAR(view->property("fraction").toDouble(), expected.fraction, 1e-9);
        EXPECT_EQ(view->property("label").toString(), QString::fromUtf8(expected.label));
    }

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
