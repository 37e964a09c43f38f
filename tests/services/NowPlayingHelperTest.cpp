#include "FakeMprisPlayer.h"

#include "core/Scheduler.h"
#include "MediaFakes.h"

#include "services/SystemNowPlayingStream.h"
#include "services/SystemPlayerControl.h"
#include "fakes/LoopbackHttpServer.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

const QString kVlc = QStringLiteral("org.mpris.MediaPlayer2.vlc");
const QString kOther = QStringLiteral("org.mpris.MediaPlayer2.other.instance42");

// The real helper on a private bus, its states as the app receives them.
class NowPlayingHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        probe = bus.connect(QStringLiteral("probe"));
    }

    void startStream()
    {
        stream = std::make_unique<SystemNowPlayingStream>(files, scheduler);
        stream->onState = [this](const QJsonObject& state) { states.push_back(state); };
        stream->start();
        // Commands reach the player shown once the stream owns its name.
        ASSERT_TRUE(waitUntil([&] { return serviceOwned(); }));
    }

    void stopStream()
    {
        const qint64 pid = stream->processId();
        stream->stop();
        ASSERT_TRUE(waitUntil([&] { return !serviceOwned() && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }));
    }

    bool serviceOwned()
    {
        return probe.interface()->isServiceRegistered(QStringLiteral("com.dorvalmenkite.brenlux.NowPlaying")).value();
    }

    QJsonObject last() const { return states.empty() ? QJsonObject() : states.back(); }
    bool shows(const QString& title) const { return last().value("title").toString() == title; }

    PlayerControlResult send(PlayerCommand command) { return QCoro::waitFor(control.send(command)); }

    PrivateBus bus;
    QDBusConnection probe {QString()};
    MediaRemoteAdapterFiles files {QStringLiteral(BRENLUX_NOW_PLAYING_HELPER)};
    SystemPlayerControl control {files};
    ManualScheduler scheduler;
    std::unique_ptr<SystemNowPlayingStream> stream;
    std::vector<QJsonObject> states;
};


} // namespace

TEST_F(NowPlayingHelperTest, StreamsTheStateAndCommandsArrive)
{
    FakeMprisPlayer player(bus.address(), kVlc, QStringLiteral("vlc"));
    ASSERT_TRUE(player.isRegistered());
    player.status = QStringLiteral("Playing");
    player.metadata = trackMetadata("Song", {"A", "B"}, 200'000'000);
    player.position = 5'000'000;
    startStream();
    ASSERT_TRUE(waitUntil([&] { return shows("Song") && last().contains("elapsedTimeMicros"); }));
    const QJsonObject state = last();
    EXPECT_EQ(state.value("bundleIdentifier").toString(), "vlc");
    EXPECT_EQ(state.value("artist").toString(), "A, B");
    EXPECT_TRUE(state.value("playing").toBool());
    EXPECT_EQ(state.value("durationMicros").toDouble(), 200'000'000.0);
    EXPECT_EQ(state.value("elapsedTimeMicros").toDouble(), 5'000'000.0);
    EXPECT_GT(state.value("timestampEpochMicros").toDouble(), 1.7e15);

    EXPECT_EQ(send(PlayerCommand::playPause), PlayerControlResult::sent());
    EXPECT_EQ(send(PlayerCommand::next), PlayerControlResult::sent());
    EXPECT_EQ(send(PlayerCommand::previous), PlayerControlResult::sent());
    EXPECT_EQ(QCoro::waitFor(control.seek(12.5)), PlayerControlResult::sent());
    EXPECT_EQ(player.calls, (QStringList {"PlayPause", "Next", "Previous", "SetPosition /org/example/track/1 12500000"}));

    // A seek announced by the player moves the position; a pause is streamed as a change.
    player.setPosition(90'000'000, true);
    ASSERT_TRUE(waitUntil([&] { return last().value("elapsedTimeMicros").toDouble() == 90'000'000.0; }));
    player.setStatus("Paused");
    ASSERT_TRUE(waitUntil([&] { return !last().value("playing").toBool(); }));

    // Without CanSeek or CanControl the command fails with its own status.
    player.canSeek = false;
    EXPECT_EQ(QCoro::waitFor(control.seek(1)), PlayerControlResult::failed(5));
    player.canControl = false;
    EXPECT_EQ(send(PlayerCommand::next), PlayerControlResult::failed(4));
    stopStream();
}

TEST_F(NowPlayingHelperTest, CommandsReachTheShownPlayer)
{
    FakeMprisPlayer first(bus.address(), kVlc);
    FakeMprisPlayer second(bus.address(), kOther);
    // Spotify's own name is left to the app's watcher.
    FakeMprisPlayer spotify(bus.address(), QStringLiteral("org.mpris.MediaPlayer2.spotify"));
    first.status = QStringLiteral("Playing");
    first.metadata = trackMetadata("First", {"A"}, 100'000'000);
    second.status = QStringLiteral("Paused");
    second.metadata = trackMetadata("Second", {"B"}, 100'000'000);
    spotify.metadata = trackMetadata("Spotify", {"C"}, 100'000'000);
    startStream();
    ASSERT_TRUE(waitUntil([&] { return shows("First"); }));
    spotify.setStatus("Playing");
    second.setStatus("Playing"); // the player that last went to playing is shown
    ASSERT_TRUE(waitUntil([&] { return shows("Second"); }));
    EXPECT_EQ(last().value("bundleIdentifier").toString(), "other"); // the name less ".instance…"
    EXPECT_EQ(send(PlayerCommand::next), PlayerControlResult::sent());
    EXPECT_EQ(second.calls, QStringList {"Next"});
    EXPECT_TRUE(first.calls.isEmpty());
    second.setStatus("Paused");
    ASSERT_TRUE(waitUntil([&] { return shows("First"); }));
    EXPECT_EQ(send(PlayerCommand::playPause), PlayerControlResult::sent());
    EXPECT_EQ(first.calls, QStringList {"PlayPause"});
    EXPECT_TRUE(spotify.calls.isEmpty());
    for (const QJsonObject& state : states) {
        EXPECT_NE(state.value("title").toString(), "Spotify");
    }

    // Without the stream: the first playing player, else the first paused one.
    stopStream();
    EXPECT_EQ(send(PlayerCommand::previous), PlayerControlResult::sent());
    EXPECT_EQ(first.calls.last(), "Previous");
    first.setStatus("Stopped");
    second.setStatus("Paused");
    EXPECT_EQ(send(PlayerCommand::next), PlayerControlResult::sent());
    EXPECT_EQ(second.calls.last(), "Next");
    second.vanish();
    first.vanish();
    EXPECT_EQ(send(PlayerCommand::next), PlayerControlResult::failed(3)); // no player
}

TEST_F(NowPlayingHelperTest, APlayerVanishingMidCommandFailsWithoutHanging)
{
    FakeMprisPlayer player(bus.address(), kVlc);
    player.status = QStringLiteral("Playing");
    player.metadata = trackMetadata("Song", {"A"}, 100'000'000);
    player.vanishOnCommand = true;
    startStream();
    ASSERT_TRUE(waitUntil([&] { return shows("Song"); }));
    QElapsedTimer timer;
    timer.start();
    const PlayerControlResult result = send(PlayerCommand::playPause);
    EXPECT_EQ(result, PlayerControlResult::failed(6));
    EXPECT_LT(timer.elapsed(), 4000); // the end of the call, not the helper's own time limit
    EXPECT_EQ(player.calls, QStringList {"PlayPause"});
    // The stream follows the player's end: nothing is shown any more.
    ASSERT_TRUE(waitUntil([&] { return !last().contains("title"); }));
    stopStream();
}

TEST_F(NowPlayingHelperTest, MalformedMetadataStillGivesValidLines)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath("art.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = folder.filePath("large.png");
    {
        QFile file(large);
        file.open(QIODevice::WriteOnly);
        file.write(pngBytes());
        file.write(QByteArray(6'000'000, '\0'));
    }
    const QString small = folder.filePath("small.png");
    {
        QFile file(small);
        file.open(QIODevice::WriteOnly);
        file.write(pngBytes());
    }
    FakeMprisPlayer player(bus.address(), kVlc);
    player.status = QStringLiteral("Playing");
    player.metadata = {{"xesam:title", "Odd"}, {"xesam:artist", "Solo"}, {"mpris:length", "long"},
                       {"mpris:artUrl", QUrl::fromLocalFile(fifo).toString()}};
    startStream();
    ASSERT_TRUE(waitUntil([&] { return shows("Odd"); }));
    EXPECT_EQ(last().value("artist").toString(), "Solo");
    EXPECT_FALSE(last().contains("durationMicros"));
    EXPECT_FALSE(last().contains("artworkData"));

    QVariantMap metadata = player.metadata;
    metadata.insert("xesam:title", "Large");
    metadata.insert("mpris:artUrl", QUrl::fromLocalFile(large).toString());
    metadata.insert("xesam:artist", QVariant::fromValue(42));
    player.setMetadata(metadata);
    ASSERT_TRUE(waitUntil([&] { return shows("Large"); }));
    EXPECT_FALSE(last().contains("artworkData"));
    EXPECT_FALSE(last().contains("artist"));

    metadata.insert("xesam:title", "Small");
    metadata.insert("mpris:artUrl", QUrl::fromLocalFile(small).toString());
    player.setMetadata(metadata);
    ASSERT_TRUE(waitUntil([&] { return shows("Small"); }));
    EXPECT_EQ(QByteArray::fromBase64(last().value("artworkData").toString().toLatin1()), pngBytes());
    stopStream();
}

TEST_F(NowPlayingHelperTest, WebCoversAreFetchedWithinTheirLimits)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        if (request.path() == "/cover.png") {
            response.body = pngBytes();
        } else if (request.path() == "/huge.png") {
            response.body = QByteArray(5'000'001, 'x');
        } else if (request.path() == "/elsewhere.png") {
            return LoopbackHttpServer::Response::redirect("http://localhost:1/cover.png");
        } else {
            response.status = 404;
        }
        return response;
    });
    FakeMprisPlayer player(bus.address(), kVlc);
    player.status = QStringLiteral("Playing");
    QVariantMap metadata = trackMetadata("Web", {"A"}, 100'000'000);
    metadata.insert("mpris:artUrl", server.url("/cover.png").toString());
    player.metadata = metadata;
    startStream();
    ASSERT_TRUE(waitUntil([&] { return shows("Web") && last().contains("artworkData"); }));
    EXPECT_EQ(QByteArray::fromBase64(last().value("artworkData").toString().toLatin1()), pngBytes());
    // Too large, a redirect to another origin, a missing file: no cover, and the line still comes.
    const std::pair<const char*, const char*> cases[] = {
        {"Huge", "/huge.png"}, {"Moved", "/elsewhere.png"}, {"Missing", "/missing.png"}};
    for (const auto& [title, path] : cases) {
        const int before = server.requestCount();
        metadata.insert("xesam:title", title);
        metadata.insert("mpris:artUrl", server.url(path).toString());
        player.setMetadata(metadata);
        ASSERT_TRUE(waitUntil([&] { return shows(title) && server.requestCount() > before; })) << title;
        EXPECT_FALSE(last().contains("artworkData")) << title;
    }
    stopStream();
}

TEST_F(NowPlayingHelperTest, SignalsFromAnotherPeerAreIgnored)
{
    FakeMprisPlayer player(bus.address(), kVlc);
    player.status = QStringLiteral("Paused");
    player.metadata = trackMetadata("Real", {"A"}, 100'000'000);
    startStream();
    ASSERT_TRUE(waitUntil([&] { return shows("Real"); }));
    // A peer that owns no player's name sends the player's signals.
    QDBusConnection forger = bus.connect(QStringLiteral("forger"));
    sendPropertiesChanged(forger, {{"PlaybackStatus", "Playing"}, {"Metadata", trackMetadata("Forged", {"X"}, 1)}});
    QDBusMessage seeked = QDBusMessage::createSignal("/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", "Seeked");
    seeked << qlonglong(77'000'000);
    forger.send(seeked);
    player.setMetadata(trackMetadata("Real again", {"A"}, 100'000'000));
    ASSERT_TRUE(waitUntil([&] { return shows("Real again"); }));
    for (const QJsonObject& state : states) {
        EXPECT_NE(state.value("title").toString(), "Forged");
        EXPECT_TRUE(!state.value("playing").toBool());
        EXPECT_NE(state.value("elapsedTimeMicros").toDouble(), 77'000'000.0);
    }
    stopStream();
}

TEST_F(NowPlayingHelperTest, TheHelperEndsWhenItsOutputIsClosed)
{
    // The reader of the helper's output ends at once; the shell ends when the helper has.
    QProcess pipeline;
    pipeline.start("/bin/sh", {"-c", "\"$0\" stream --micros --debounce=150 | true", files.helper});
    ASSERT_TRUE(pipeline.waitForStarted());
    EXPECT_TRUE(pipeline.waitForFinished(10'000));
    EXPECT_EQ(pipeline.exitStatus(), QProcess::NormalExit);
}
