#include "MediaFakes.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "services/LiveNowPlaying.h"
#include "services/PlayerNotifications.h"

#include <QBuffer>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

class LiveNowPlayingTest : public ::testing::Test {
protected:
    LiveNowPlayingTest()
        : scheduler(&clock)
    {
    }

    std::unique_ptr<LiveNowPlaying> make(bool withController = true, bool withFetcher = true)
    {
        auto model = std::make_unique<LiveNowPlaying>(center, withFetcher ? fetcher : nullptr,
                                                      withController ? control : nullptr, clock, scheduler);
        model->diagnostics = [this](const QString& line) { lines << line; };
        return model;
    }

    void spotify(const QString& state, const QString& title, double durationMs, std::optional<double> position = {},
                 const QString& trackID = {})
    {
        QVariantMap info {{"Player State", state}, {"Name", title}, {"Artist", "Band"}, {"Duration", durationMs}};
        if (position) {
            info.insert("Playback Position", *position);
        }
        if (!trackID.isEmpty()) {
            info.insert("Track ID", trackID);
        }
        center.post(LiveNowPlaying::kSpotifyNotification, info);
    }

    void music(const QString& state, const QString& title, QVariant totalTime = 200000.0)
    {
        center.post(LiveNowPlaying::kMusicNotification,
                    {{"Player State", state}, {"Name", title}, {"Artist", "Band"}, {"Total Time", totalTime}});
    }

    QJsonObject systemState(const QString& title, bool playing)
    {
        return QJsonObject {{"bundleIdentifier", "org.example.Player"}, {"title", title}, {"playing", playing},
                            {"durationMicros", 100'000'000.0}};
    }

    ManualClock clock;
    ManualScheduler scheduler;
    LocalPlayerNotifications center;
    std::shared_ptr<FakePlayerControl> control = std::make_shared<FakePlayerControl>();
    std::shared_ptr<FakeArtworkFetcher> fetcher = std::make_shared<FakeArtworkFetcher>();
    QStringList lines;
};

QImage filled(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(PlayerRecords, RawValuesAndEquality)
{
    EXPECT_EQ(musicPlayerFromRawValue("spotify"), MusicPlayer::spotify);
    EXPECT_EQ(musicPlayerFromRawValue("system"), MusicPlayer::system);
    for (const char* text : {"Music", "Spotify", ""}) {
        EXPECT_EQ(musicPlayerFromRawValue(text), std::nullopt) << text;
    }
    EXPECT_NE(PlayerControlResult::failed(-1743), PlayerControlResult::failed(-1));
    EXPECT_EQ(PlayerControlResult::failed(7), PlayerControlResult::failed(7));
    EXPECT_EQ(PlayerControlResult::failed(-1743).name(), "failed(-1743)");
    PlayerReport a;
    a.reportedAt = QDateTime::fromSecsSinceEpoch(10);
    PlayerReport b = a;
    b.reportedAt = QDateTime::fromSecsSinceEpoch(11);
    EXPECT_NE(a, b);
}

TEST(PlayerRecords, TimeTexts)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"}, {9.99, "0:09"}, {75, "1:15"}, {4500, "75:00"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(LiveNowPlaying::playbackTimeText(seconds), text) << seconds;
    }
}

TEST(PlayerRecords, NotificationValues)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1000);
    // State words are exact; without a known one there is no report.
    for (const QVariant& state : {QVariant("playing"), QVariant(""), QVariant(1), QVariant()}) {
        EXPECT_EQ(LiveNowPlaying::musicReport({{"Player State", state}, {"Name", "Song"}}, now), std::nullopt);
    }
    // Texts of another type read empty; numbers that are Booleans, negative or not finite read none.
    const auto report = LiveNowPlaying::spotifyReport(
        {{"Player State", "Paused"}, {"Name", QVariant(5)}, {"Artist", "  Band \n"}, {"Duration", QVariant(true)},
         {"Playback Position", -2.0}, {"Track ID", ""}},
        now);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->title, "");
    EXPECT_EQ(report->artist, "Band");
    EXPECT_EQ(report->duration, std::nullopt);
    EXPECT_EQ(report->position, std::nullopt);
    EXPECT_EQ(report->trackID, std::nullopt);
    const auto infinite = LiveNowPlaying::spotifyReport(
        {{"Player State", "Playing"}, {"Duration", std::numeric_limits<double>::infinity()}, {"Track ID", "spotify:track:1"}},
        now);
    EXPECT_EQ(infinite->duration, std::nullopt);
    EXPECT_EQ(infinite->trackID, "spotify:track:1");
}

TEST_F(LiveNowPlayingTest, TimesExtrapolateWhilePlaying)
{
    auto model = make();
    EXPECT_FALSE(model->nowPlaying());
    EXPECT_FALSE(model->isTicking());
    music("Playing", "Song", 200000.0);
    ASSERT_TRUE(model->nowPlaying());
    EXPECT_EQ(model->nowPlaying()->elapsed, "0:00");
    EXPECT_EQ(model->nowPlaying()->remaining, "-3:20");
    EXPECT_TRUE(model->isTicking());
    scheduler.advance(10s);
    EXPECT_EQ(model->nowPlaying()->elapsed, "0:10");
    EXPECT_EQ(model->nowPlaying()->remaining, "-3:10");
    music("Paused", "Song", 200000.0);
    EXPECT_FALSE(model->isTicking());
}

TEST_F(LiveNowPlayingTest, ElapsedRemainingProgressTable)
{
    struct Case {
        QString state;
        double durationMs;
        std::optional<double> position;
        int secondsLater;
        const char* elapsed;
        const char* remaining;
        double progress;
    };
    const Case cases[] = {
        {"Playing", 200000, 30, 10, "0:40", "-2:40", 0.2},
        {"Paused", 200000, 30, 10, "0:30", "-2:50", 0.15}, // no extrapolation
        {"Playing", 200000, 500, 0, "3:20", "-0:00", 1.0}, // beyond the end
        {"Playing", 0, 30, 0, "", "", 0.0},                 // no duration
    };
    for (const auto& c : cases) {
        auto model = make();
        spotify(c.state, "Song", c.durationMs, c.position);
        scheduler.advance(std::chrono::seconds(c.secondsLater));
        ASSERT_TRUE(model->nowPlaying());
        EXPECT_EQ(model->nowPlaying()->elapsed, c.elapsed) << c.state.toStdString() << c.durationMs;
        EXPECT_EQ(model->nowPlaying()->remaining, c.remaining) << c.state.toStdString() << c.durationMs;
        EXPECT_DOUBLE_EQ(model->nowPlaying()->progress, c.progress);
        EXPECT_EQ(model->isTicking(), c.state == "Playing");
    }
}

TEST_F(LiveNowPlayingTest, ChoiceOfTheShownReport)
{
    auto model = make();
    music("Paused", "Music song");
    clock.advance(1s);
    spotify("Playing", "Spotify song", 100000);
    clock.advance(1s);
    music("Paused", "Music song again"); // later, but paused
    EXPECT_EQ(model->nowPlaying()->title, "Spotify song");
    clock.advance(1s);
    music("Playing", "Music playing"); // both playing: the later report
    EXPECT_EQ(model->nowPlaying()->title, "Music playing");
    clock.advance(1s);
    music("Playing", ""); // a playing report without title never shows
    EXPECT_EQ(model->nowPlaying()->title, "Spotify song");
    spotify("Paused", "Spotify song", 100000);
    music("Stopped", "Gone");
    EXPECT_EQ(model->nowPlaying()->title, "Spotify song");
    EXPECT_FALSE(model->nowPlaying()->isPlaying);
    // An unknown state word changes nothing.
    center.post(LiveNowPlaying::kSpotifyNotification, {{"Player State", "playing"}, {"Name", "Other"}});
    EXPECT_EQ(model->nowPlaying()->title, "Spotify song");
    spotify("Stopped", "Spotify song", 100000);
    EXPECT_FALSE(model->nowPlaying());
}

TEST_F(LiveNowPlayingTest, SystemStateShowsUntilTheStreamEnds)
{
    auto model = make();
    model->receiveSystemState(systemState("Video", true));
    ASSERT_TRUE(model->nowPlaying());
    EXPECT_EQ(model->nowPlaying()->title, "Video");
    EXPECT_TRUE(fetcher->requested.isEmpty()); // the system player's covers come with its state
    // A state the conversion marks stopped (no bundle) is stored but never shown.
    model->receiveSystemState(QJsonObject {{"title", "No bundle"}});
    EXPECT_FALSE(model->nowPlaying());
    model->receiveSystemState(systemState("Video", false));
    EXPECT_TRUE(model->nowPlaying());
    model->clearSystemState();
    EXPECT_FALSE(model->nowPlaying());
    EXPECT_FALSE(model->reports().contains(MusicPlayer::system));

    // Cover bytes that decode are cached under the report's key; others are dropped.
    QByteArray png;
    QBuffer buffer(&png);
    filled(Qt::white).save(&buffer, "PNG");
    QJsonObject withArt = systemState("Video", true);
    withArt.insert("artworkData", QString::fromLatin1(png.toBase64()));
    model->receiveSystemState(withArt);
    ASSERT_TRUE(model->nowPlaying()->artwork);
    EXPECT_EQ(model->nowPlaying()->artwork->key, "system||Video|");
    withArt.insert("title", "Other");
    withArt.insert("artworkData", QString::fromLatin1(QByteArray("not an image").toBase64()));
    model->receiveSystemState(withArt);
    EXPECT_FALSE(model->nowPlaying()->artwork);
}

TEST_F(LiveNowPlayingTest, ArtworkCacheKeepsEightAndLooksUpOnce)
{
    auto model = make();
    for (int i = 0; i < 9; ++i) {
        const QString title = QStringLiteral("Song %1").arg(i);
        fetcher->images[QStringLiteral("spotify||%1|Band").arg(title)] = filled(Qt::red);
        spotify("Playing", title, 100000);
        ASSERT_TRUE(model->nowPlaying()->artwork) << i;
    }
    EXPECT_EQ(model->artworkOrder().size(), 8u);
    EXPECT_EQ(model->artworkOrder().front(), "spotify||Song 1|Band");
    EXPECT_EQ(fetcher->requested.size(), 9);
    // The ticks ask nothing again; the evicted key may be looked up again.
    scheduler.advance(3s);
    EXPECT_EQ(fetcher->requested.size(), 9);
    spotify("Playing", "Song 0", 100000);
    EXPECT_EQ(fetcher->requested.size(), 10);
    EXPECT_EQ(model->artworkOrder().back(), "spotify||Song 0|Band");
    // A lookup that finds nothing is not asked again.
    spotify("Playing", "No cover", 100000);
    spotify("Playing", "No cover", 100000);
    EXPECT_EQ(fetcher->requested.count("spotify||No cover|Band"), 1);
    EXPECT_FALSE(model->nowPlaying()->artwork);
}

TEST_F(LiveNowPlayingTest, CommandResultsAndNotes)
{
    {
        auto model = make(false);
        model->press(PlayerCommand::next);
        EXPECT_EQ(lines.last(), "press next: no controller");
    }
    auto model = make();
    model->press(PlayerCommand::next);
    EXPECT_EQ(lines.last(), "press next: no player shown");
    EXPECT_TRUE(control->calls.isEmpty());

    spotify("Playing", "Song", 100000);
    control->results = {PlayerControlResult::notPermitted()};
    model->press(PlayerCommand::playPause);
    EXPECT_EQ(control->calls.last(), "send playPause spotify");
    EXPECT_TRUE(model->nowPlaying()->controlsBlocked);
    EXPECT_FALSE(model->nowPlaying()->controlNote);
    EXPECT_EQ(lines.last(), "press playPause to spotify: notPermitted");

    control->results = {PlayerControlResult::timedOut()};
    model->press(PlayerCommand::next); // sent although blocked
    EXPECT_EQ(model->nowPlaying()->controlNote, "Spotify didn't answer: reopen Spotify and try again");
    EXPECT_TRUE(model->nowPlaying()->controlsBlocked);
    scheduler.advance(6100ms);
    EXPECT_FALSE(model->nowPlaying()->controlNote);

    control->results = {PlayerControlResult::notRunning()};
    model->press(PlayerCommand::previous);
    EXPECT_EQ(model->nowPlaying()->controlNote, "Spotify isn't running");
    model->press(PlayerCommand::previous); // sent: unblocks and clears the note
    EXPECT_FALSE(model->nowPlaying()->controlsBlocked);
    EXPECT_FALSE(model->nowPlaying()->controlNote);

    // The system player is named by its app, else "The player".
    model->receiveSystemState(systemState("Video", true));
    control->results = {PlayerControlResult::failed(-1), PlayerControlResult::failed(3)};
    model->press(PlayerCommand::next);
    EXPECT_EQ(model->nowPlaying()->controlNote, "Couldn't control The player (error -1)");
    model->appDisplayName = [](const QString& id) -> std::optional<QString> {
        return id == "org.example.Player" ? std::optional<QString>("Example Player") : std::nullopt;
    };
    model->press(PlayerCommand::next);
    EXPECT_EQ(model->nowPlaying()->controlNote, "Couldn't control Example Player (error 3)");
    EXPECT_EQ(lines.last(), "press next to system: failed(3)");
}

TEST_F(LiveNowPlayingTest, SeeksClampAndMoveAtOnce)
{
    auto model = make();
    model->seek(0.5);
    EXPECT_TRUE(control->calls.isEmpty()); // nothing shown
    spotify("Playing", "No length", 0);
    model->seek(0.5);
    EXPECT_TRUE(control->calls.isEmpty()); // no duration
    spotify("Paused", "Song", 200000, 10);
    const std::pair<double, const char*> cases[] = {
        {1.5, "seek 200 spotify"},
        {-0.2, "seek 0 spotify"},
        {std::numeric_limits<double>::quiet_NaN(), "seek 0 spotify"},
        {0.25, "seek 50 spotify"},
    };
    for (const auto& [fraction, call] : cases) {
        model->seek(fraction);
        EXPECT_EQ(control->calls.last(), call) << fraction;
    }
    EXPECT_EQ(model->nowPlaying()->elapsed, "0:50");
    control->results = {PlayerControlResult::failed(-1)};
    model->seek(0.5);
    EXPECT_EQ(lines.last(), "seek spotify: failed(-1)");
    EXPECT_FALSE(model->nowPlaying()->controlNote); // a failed seek shows nothing
    EXPECT_FALSE(model->nowPlaying()->controlsBlocked);
    {
        auto without = make(false);
        const auto count = lines.size();
        without->seek(0.5);
        EXPECT_EQ(lines.size(), count);
    }
}

TEST(ArtworkImageRules, KeysAndBrightness)
{
    PlayerReport report;
    report.player = MusicPlayer::music;
    report.title = "Song";
    report.artist = "Band";
    EXPECT_EQ(artworkKey(report), "music||Song|Band");
    report.player = MusicPlayer::spotify;
    report.trackID = "spotify:track:abc";
    EXPECT_EQ(artworkKey(report), "spotify|spotify:track:abc|Song|Band");

    struct Case {
        QColor colour;
        double low;
        double high;
    };
    const Case cases[] = {
        {Qt::transparent, 0.024, 0.026}, // the grey backdrop alone
        {Qt::black, 0.002, 0.004},       // 20 % of the grey over black
        {Qt::white, 0.60, 0.70},         // well below 1: the backdrop shows through
    };
    for (const auto& c : cases) {
        const auto brightness = coverBrightness(filled(c.colour));
        ASSERT_TRUE(brightness);
        EXPECT_GT(*brightness, c.low) << c.colour.name(QColor::HexArgb).toStdString();
        EXPECT_LT(*brightness, c.high) << c.colour.name(QColor::HexArgb).toStdString();
    }
    EXPECT_FALSE(coverBrightness(QImage()));
    EXPECT_EQ(makeArtworkImage("k", filled(Qt::red)), makeArtworkImage("k", filled(Qt::blue)));
    EXPECT_NEAR(makeArtworkImage("k", QImage()).brightness, 0.025, 0.001);
}
