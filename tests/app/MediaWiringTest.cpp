#include "app/MediaWiring.h"
#include "app/RightPanelWiring.h"
#include "app/WindowCoordinator.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/LoopbackHttpServer.h"
#include "platform/dbus/MprisPlayerControl.h"
#include "platform/xdg/DesktopEntryIndex.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/FakeMprisPlayer.h"
#include "services/LiveNowPlaying.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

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

} // namespace

TEST(MediaWiring, SpotifyReachesTheRightPanelAndTheMusicActionsWork)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // The app's session bus is the test's own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({SettingsWidget::music}, {SettingsWidget::music}));
    RightPanelWiring rightPanel(settings, clock, scheduler);
    rightPanel.makeModel();
    RightPanelModel& model = *rightPanel.model();
    RecordingPresenter presenter;
    WindowCoordinator windows(presenter, nullptr);
    QTemporaryDir applications;
    DesktopEntryIndex entries(QStringList {applications.path()});

    // Covers are looked up on a local server only.
    LoopbackHttpServer covers;
    MediaWiring media(model, settings, windows, entries, clock, scheduler,
                      ArtworkEndpoints {"127.0.0.1", "127.0.0.1", "http", covers.port()});
    media.start();
    // No helper beside the test: no stream. The panel hears "nothing playing" at once.
    EXPECT_FALSE(media.systemNowPlaying());
    EXPECT_TRUE(model.liveMusicActive());
    EXPECT_FALSE(model.liveMusic());
    ASSERT_TRUE(model.musicCommand && model.musicSeek && model.musicOutput && model.musicAllowControl);

    FakeMprisPlayer spotify(bus.address(), MprisPlayerControl::kSpotifyName);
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
