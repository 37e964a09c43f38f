#include "app/MediaWiring.h"
#include "app/RightPanelWiring.h"
#include "app/WindowCoordinator.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/LoopbackHttpServer.h"
#include "platform/dbus/MprisPlayerControl.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/FakeMprisPlayer.h"
#include "services/LiveNowPlaying.h"
#include "services/SystemNowPlayingStream.h"
#include "support/SessionBusSuite.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

class RecordingPresenter final : public AppWindowPresenting {
public:
    void showWindow(AppWindow window) override { calls << QStringLiteral("show ") + toText(window); }
    void focusWindow(AppWindow window) override { calls << QStringLiteral("focus ") + toText(window); }
    QStringList calls;
};

// The right panel and the app's windows around the media wiring, on a private session bus (one for
// all tests: the process keeps its first session-bus connection).
class MediaWiringTest : public SessionBusSuite<> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus->isRunning());
        settings.setWidgets(WidgetSettings::normalized({SettingsWidget::music}, {SettingsWidget::music}));
        rightPanel.makeModel();
    }

    RightPanelModel& model() { return *rightPanel.model(); }
    // Covers are looked up on a local server only.
    ArtworkEndpoints artwork() const { return {"127.0.0.1", "127.0.0.1", "http", covers.port()}; }

    ManualClock clock;
    ManualScheduler scheduler {&clock};
    SettingsModel settings;
    RightPanelWiring rightPanel {settings, clock, scheduler};
    RecordingPresenter presenter;
    WindowCoordinator windows {presenter, nullptr};
    QTemporaryDir applications;
    DesktopEntryIndex entries {QStringList {applications.path()}};
    LoopbackHttpServer covers;
};

} // namespace

TEST_F(MediaWiringTest, SpotifyReachesTheRightPanelAndTheMusicActionsWork)
{
    MediaWiring media(model(), settings, windows, entries, clock, scheduler, artwork());
    media.start();
    // No helper beside the test: no stream. The panel hears "nothing playing" at once.
    EXPECT_FALSE(media.systemNowPlaying());
    RightPanelModel& model = this->model();
    EXPECT_TRUE(model.liveMusicActive());
    EXPECT_FALSE(model.liveMusic());
    ASSERT_TRUE(model.musicCommand && model.musicSeek && model.musicOutput && model.musicAllowControl);

    FakeMprisPlayer spotify(bus->address(), MprisPlayerControl::kSpotifyName);
    spotify.status = QStringLiteral("Playing");
    spotify.metadata = trackMetadata("Song", {"Band"}, 180'000'000, "/com/spotify/track/abc");
    ASSERT_TRUE(waitUntil([&] { return model.liveMusic() && model.liveMusic()->title == "Song"; }));
    EXPECT_TRUE(model.liveMusic()->isPlaying);
    ASSERT_TRUE(waitUntil([&] { return covers.requestCount() > 0; }));
    EXPECT_EQ(covers.requests().first().path(), "/oembed");

    model.musicCommand(PlayerCommand::next);
    ASSERT_TRUE(waitUntil([&] { return spotify.calls.contains("Next"); }));
    model.musicSeek(0.5);
    ASSERT_TRUE(waitUntil([&] { return spotify.calls.contains("SetPosition /com/spotify/track/abc 90000000"); }));
    EXPECT_EQ(model.liveMusic()->elapsed, "1:30");

    model.musicAllowControl();
    EXPECT_EQ(settings.selectedPage(), SettingsPage::appsAndPermissions);
    EXPECT_EQ(presenter.calls.last(), "show settings");

    spotify.vanish();
    ASSERT_TRUE(waitUntil([&] { return !model.liveMusic(); }));
    media.stop();
}

TEST_F(MediaWiringTest, TheHelperStreamsToTheRightPanelAndEndsAtQuit)
{
    FakeMprisPlayer vlc(bus->address(), QStringLiteral("org.mpris.MediaPlayer2.vlc"), QStringLiteral("vlc"));
    vlc.status = QStringLiteral("Playing");
    vlc.metadata = trackMetadata("Tune", {"Band"}, 120'000'000);
    MediaWiring media(model(), settings, windows, entries, clock, scheduler, artwork(),
                      MediaRemoteAdapterFiles {QStringLiteral(BRENLUX_NOW_PLAYING_HELPER)});
    media.start();
    SystemNowPlayingStream* stream = media.systemNowPlaying();
    ASSERT_TRUE(stream);
    ASSERT_TRUE(waitUntil([&] { return model().liveMusic() && model().liveMusic()->title == "Tune"; }));
    const qint64 helper = stream->processId();
    ASSERT_GT(helper, 0);

    // At quit the helper ends, and nothing starts it again.
    media.stop();
    EXPECT_TRUE(stream->isStopped());
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(helper)); }));
    scheduler.advance(std::chrono::seconds(20));
    EXPECT_FALSE(stream->isRunning());
    EXPECT_EQ(stream->restarts(), 0);
}
