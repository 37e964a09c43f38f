#include "FakeMprisPlayer.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "platform/dbus/MprisPlayerControl.h"
#include "platform/dbus/MprisSpotifyWatcher.h"
#include "services/LiveNowPlaying.h"
#include "services/PlayerNotifications.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

class MprisTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()); }

    PrivateBus bus;
    QDBusConnection app = bus.connect(QStringLiteral("app"));
};

} // namespace

TEST_F(MprisTest, ControlResults)
{
    QStringList lines;
    MprisPlayerControl control(app, 400ms);
    control.diagnostics = [&](const QString& line) { lines << line; };
    // No owner: not running, and nothing is started. Music has no player here.
    EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::next, MusicPlayer::spotify)), PlayerControlResult::notRunning());
    EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::next, MusicPlayer::music)), PlayerControlResult::notRunning());

    auto spotify = std::make_unique<FakeMprisPlayer>(bus.address(), MprisPlayerControl::kSpotifyName);
    spotify->metadata = trackMetadata("Song", {"A"}, 100'000'000, "/com/spotify/track/abc123");
    const std::pair<PlayerCommand, const char*> commands[] = {
        {PlayerCommand::previous, "Previous"}, {PlayerCommand::playPause, "PlayPause"}, {PlayerCommand::next, "Next"}};
    for (const auto& [command, call] : commands) {
        EXPECT_EQ(QCoro::waitFor(control.send(command, MusicPlayer::spotify)), PlayerControlResult::sent());
        EXPECT_EQ(spotify->calls.last(), call);
    }
    EXPECT_EQ(QCoro::waitFor(control.seek(83.25, MusicPlayer::spotify)), PlayerControlResult::sent());
    EXPECT_EQ(spotify->calls.last(), "SetPosition /com/spotify/track/abc123 83250000");
    EXPECT_EQ(QCoro::waitFor(control.seek(-4, MusicPlayer::spotify)), PlayerControlResult::sent());
    EXPECT_EQ(spotify->calls.last(), "SetPosition /com/spotify/track/abc123 0");

    struct Case {
        const char* error;
        PlayerControlResult result;
    };
    const Case errors[] = {
        {"org.freedesktop.DBus.Error.AccessDenied", PlayerControlResult::notPermitted()},
        {"org.freedesktop.DBus.Error.Failed", PlayerControlResult::failed(-1)},
        {"org.example.Whatever", PlayerControlResult::failed(-1)},
    };
    for (const auto& c : errors) {
        spotify->errorName = c.error;
        EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::next, MusicPlayer::spotify)), c.result) << c.error;
    }
    EXPECT_TRUE(lines.last().startsWith("Next failed: org.example.Whatever")) << lines.last().toStdString();
    spotify->errorName.clear();

    // No answer within the time limit.
    spotify->silent = true;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::playPause, MusicPlayer::spotify)),
              PlayerControlResult::timedOut());
    EXPECT_GE(timer.elapsed(), 350);
    spotify->silent = false;

    // The owner leaving during the call.
    spotify->vanishOnCommand = true;
    EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::next, MusicPlayer::spotify)), PlayerControlResult::notRunning());
    // Gone: no call reaches anyone.
    const auto calls = spotify->calls.size();
    EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::next, MusicPlayer::spotify)), PlayerControlResult::notRunning());
    EXPECT_EQ(spotify->calls.size(), calls);
}

TEST_F(MprisTest, SpotifyReportsReachTheNowPlayingModel)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    LocalPlayerNotifications center;
    LiveNowPlaying model(center, nullptr, nullptr, clock, scheduler);
    QList<QVariantMap> posted;
    MprisSpotifyWatcher watcher(
        [&](const QVariantMap& info) {
            posted << info;
            center.post(LiveNowPlaying::kSpotifyNotification, info);
        },
        app);

    FakeMprisPlayer spotify(bus.address(), MprisPlayerControl::kSpotifyName);
    spotify.status = QStringLiteral("Playing");
    spotify.metadata = trackMetadata("Song", {"A", "B"}, 200'000'000, "/com/spotify/track/abc123");
    spotify.position = 30'000'000;
    watcher.start();
    ASSERT_TRUE(waitUntil([&] { return model.nowPlaying().has_value(); }));
    EXPECT_EQ(model.nowPlaying()->title, "Song");
    EXPECT_EQ(model.nowPlaying()->artist, "A, B");
    EXPECT_EQ(model.nowPlaying()->elapsed, "0:30");
    EXPECT_EQ(model.nowPlaying()->remaining, "-2:50");
    EXPECT_EQ(model.reports().at(MusicPlayer::spotify).trackID, "spotify:track:abc123");

    // Another peer's signals do not count.
    QDBusConnection forger = bus.connect(QStringLiteral("forger"));
    sendPropertiesChanged(forger, {{"PlaybackStatus", "Paused"}});
    spotify.setStatus("Paused");
    ASSERT_TRUE(waitUntil([&] { return !model.nowPlaying()->isPlaying; }));
    spotify.setMetadata(trackMetadata("Next song", {"A"}, 100'000'000, "/com/spotify/track/def"));
    ASSERT_TRUE(waitUntil([&] { return model.nowPlaying()->title == "Next song"; }));
    for (const QVariantMap& info : posted) {
        EXPECT_NE(info.value("Name").toString(), "Forged");
    }
    const auto before = posted.size();
    sendPropertiesChanged(forger, {{"Metadata", trackMetadata("Forged", {"X"}, 1)}});
    spotify.setStatus("Playing");
    ASSERT_TRUE(waitUntil([&] { return model.nowPlaying()->isPlaying; }));
    for (qsizetype i = before; i < posted.size(); ++i) {
        EXPECT_NE(posted[i].value("Name").toString(), "Forged");
    }

    // The player leaving stops its report.
    spotify.vanish();
    ASSERT_TRUE(waitUntil([&] { return !model.nowPlaying().has_value(); }));
    EXPECT_EQ(posted.last().value("Player State").toString(), "Stopped");
}
