#include "HelperScripts.h"
#include "MediaFakes.h"

#include "core/Scheduler.h"
#include "services/SystemNowPlayingStream.h"
#include "services/SystemPlayerControl.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <csignal>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

class StreamTest : public ::testing::Test {
protected:
    std::unique_ptr<SystemNowPlayingStream> make(const MediaRemoteAdapterFiles& files)
    {
        auto stream = std::make_unique<SystemNowPlayingStream>(files, scheduler);
        stream->onState = [this](const QJsonObject& state) { states.push_back(state); };
        stream->onEnded = [this] { ++ended; };
        stream->diagnostics = [this](const QString& line) { lines << line; };
        return stream;
    }

    int count(const QString& prefix) const
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); }));
    }

    static bool processGone(qint64 pid) { return pid > 0 && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

    // The state letter and the parent of a running process ("Z" for one that ended but isn't reaped).
    static std::pair<QString, qint64> processState(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.size() < 2 ? std::pair<QString, qint64> {} : std::pair {QString::fromLatin1(fields[0]), fields[1].toLongLong()};
    }

    HelperScripts scripts;
    ManualScheduler scheduler;
    std::vector<QJsonObject> states;
    int ended = 0;
    QStringList lines;
};

} // namespace

TEST(MediaRemoteAdapterFiles, FoundBesideTheExecutableOrInLibexec)
{
    HelperScripts scripts;
    QDir root(scripts.folder.path());
    root.mkpath("bin");
    root.mkpath("libexec/brenlux");
    EXPECT_FALSE(MediaRemoteAdapterFiles::find(root.filePath("bin")));
    EXPECT_FALSE(MediaRemoteAdapterFiles::find("bin")); // relative folders are refused
    const auto inLibexec = scripts.write("libexec/brenlux/brenlux-now-playing", "exit 0");
    EXPECT_EQ(MediaRemoteAdapterFiles::find(root.filePath("bin")), inLibexec);
    const auto beside = scripts.write("bin/brenlux-now-playing", "exit 0");
    EXPECT_EQ(MediaRemoteAdapterFiles::find(root.filePath("bin")), beside);
    QFile::setPermissions(beside.helper, QFile::ReadOwner); // not executable: the next place
    EXPECT_EQ(MediaRemoteAdapterFiles::find(root.filePath("bin")), inLibexec);
}

TEST_F(StreamTest, SplitLinesAndEarlyDiffsArriveInOrder)
{
    auto stream = make(scripts.write("helper", R"(
[ "$*" = "stream --micros --debounce=150" ] || exit 9
printf '{"type":"data","diff":true,"payload":{"title":"A"}}\n{"type":"data","payload":{"ti'
sleep 0.3
printf 'tle":"B","artist":"X"}}\nnot json\n{"type":"data","diff":true,"payload":{"artist":null}}\n'
exec sleep 30)"));
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 3; }));
    EXPECT_EQ(states[0], (QJsonObject {{"title", "A"}}));
    EXPECT_EQ(states[1], (QJsonObject {{"title", "B"}, {"artist", "X"}}));
    EXPECT_EQ(states[2], (QJsonObject {{"title", "B"}}));
    EXPECT_EQ(lines.first(), "system now playing: started");
    const qint64 pid = stream->processId();
    stream->stop();
    ASSERT_TRUE(waitUntil([&] { return processGone(pid); }));
    // The end after stop() is neither logged nor reported.
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(count("system now playing: ended"), 0);
}

// stop() returns only once the helper is gone, so that quitting never destroys a running
// process: one that ends on the terminate request, and one that ignores it and is killed.
TEST_F(StreamTest, StopEndsTheHelperBeforeItReturns)
{
    const std::pair<const char*, QByteArray> helpers[] = {
        {"ends when asked", ""},
        {"ignores the request", "trap '' TERM"},
    };
    for (const auto& [name, script] : helpers) {
        SCOPED_TRACE(name);
        states.clear();
        const QByteArray body = script + "\nprintf '{\"type\":\"data\",\"payload\":{\"title\":\"A\"}}\\n'\nexec sleep 30";
        auto stream = make(scripts.write(QStringLiteral("helper-%1").arg(QLatin1String(name).left(4)), body));
        stream->start();
        ASSERT_TRUE(waitUntil([&] { return !states.empty(); })) << "the helper is ready";
        const qint64 pid = stream->processId();
        ASSERT_GT(pid, 0);
        stream->stop();
        EXPECT_TRUE(processGone(pid)) << "still running when stop() returned";
        EXPECT_FALSE(stream->isRunning());
        EXPECT_EQ(ended, 0);
    }
}

TEST_F(StreamTest, OversizedOutputWithoutNewlineIsDropped)
{
    auto stream = make(scripts.write("helper", R"(
head -c 8000001 /dev/zero | tr '\0' x
printf 'x"}\n{"type":"data","payload":{"title":"after"}}\n'
exec sleep 30)"));
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return !states.empty(); }));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], (QJsonObject {{"title", "after"}}));
    stream->stop();
}

TEST_F(StreamTest, RestartsAfterTwoToTenSecondsThenNone)
{
    auto stream = make(scripts.write("helper", "exit 3"));
    stream->start();
    for (int restart = 1; restart <= 5; ++restart) {
        ASSERT_TRUE(waitUntil([&] { return ended == restart; })) << restart;
        EXPECT_EQ(lines.last(), "system now playing: ended (3)");
        ASSERT_EQ(scheduler.nextDue(), std::chrono::milliseconds(restart * 2000)) << restart;
        scheduler.advance(std::chrono::milliseconds(restart * 2000 - 1));
        EXPECT_EQ(count("system now playing: started"), restart);
        scheduler.advance(1ms);
    }
    ASSERT_TRUE(waitUntil([&] { return ended == 6; }));
    EXPECT_EQ(stream->restarts(), 5);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(count("system now playing: ended (3)"), 6);
    EXPECT_EQ(count("system now playing: started"), 6);
}

TEST_F(StreamTest, StopDuringAPendingRestartStartsNothing)
{
    auto stream = make(scripts.write("helper", "exit 0"));
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }));
    stream->stop();
    scheduler.advance(20s);
    EXPECT_FALSE(stream->isRunning());
    EXPECT_EQ(count("system now playing: started"), 1);
}

TEST_F(StreamTest, HelperEndsWhenItsParentIsKilled)
{
    const auto files = scripts.write("helper", "exec sleep 60");
    QProcess parent;
    parent.start(QCoreApplication::applicationDirPath() + QStringLiteral("/now_playing_stream_parent"), {files.helper});
    ASSERT_TRUE(parent.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return parent.canReadLine(); }));
    const QByteArray line = parent.readLine().trimmed();
    ASSERT_TRUE(line.startsWith("helper ")) << line.constData();
    const qint64 helper = line.mid(7).toLongLong();
    ASSERT_GT(helper, 0);
    const auto cleanUp = qScopeGuard([helper] {
        if (processState(helper).first != QStringLiteral("Z")) {
            ::kill(pid_t(helper), SIGKILL);
        }
    });
    ASSERT_EQ(processState(helper).second, parent.processId()); // the stream's own child

    // Killed outright, the parent runs no clean-up of its own: the helper still ends.
    ::kill(pid_t(parent.processId()), SIGKILL);
    ASSERT_TRUE(parent.waitForFinished());
    EXPECT_TRUE(waitUntil([&] {
        const QString state = processState(helper).first;
        return state.isEmpty() || state == QStringLiteral("Z");
    }));
}

TEST_F(StreamTest, LaunchFailureIsLoggedAndNotRetried)
{
    auto stream = make(MediaRemoteAdapterFiles {scripts.path("missing")});
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return lines.contains("system now playing: couldn't start"); }));
    EXPECT_FALSE(stream->isRunning());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(ended, 0);
}

TEST(SystemPlayerControl, ArgumentsAndExitStatuses)
{
    HelperScripts scripts;
    const auto files = scripts.write("helper", QByteArray("printf '%s ' \"$@\" > '") + scripts.path("args").toUtf8()
                                                   + "'\n[ \"$2\" = 4 ] && exit 1\nexit 0");
    SystemPlayerControl control(files);
    const auto args = [&] {
        QFile file(scripts.path("args"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).trimmed();
    };
    const std::pair<PlayerCommand, const char*> sends[] = {
        {PlayerCommand::previous, "send 5"}, {PlayerCommand::playPause, "send 2"}, {PlayerCommand::next, "send 4"}};
    for (const auto& [command, expected] : sends) {
        const PlayerControlResult result = QCoro::waitFor(control.send(command));
        EXPECT_EQ(args(), expected);
        EXPECT_EQ(result, command == PlayerCommand::next ? PlayerControlResult::failed(1) : PlayerControlResult::sent());
    }
    const std::pair<double, const char*> seeks[] = {
        {12.3456789, "seek 12345678"},
        {-3, "seek 0"},
        {std::numeric_limits<double>::quiet_NaN(), "seek 0"},
        {std::numeric_limits<double>::infinity(), "seek 9223372036854775807"},
        {1e300, "seek 9223372036854775807"},
    };
    for (const auto& [seconds, expected] : seeks) {
        EXPECT_EQ(QCoro::waitFor(control.seek(seconds)), PlayerControlResult::sent());
        EXPECT_EQ(args(), expected) << seconds;
    }
}

TEST(SystemPlayerControl, ACommandIgnoringTerminateIsKilled)
{
    HelperScripts scripts;
    const auto files = scripts.write("helper", QByteArray("echo $$ > '") + scripts.path("pid").toUtf8()
                                                   + "'\ntrap '' TERM\nexec sleep 30");
    SystemPlayerControl control(files, 500ms);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(QCoro::waitFor(control.send(PlayerCommand::next)), PlayerControlResult::failed(-1));
    EXPECT_GE(timer.elapsed(), 450); // waited for the time limit, not a quick failure
    QFile pidFile(scripts.path("pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QString pid = QString::fromLatin1(pidFile.readAll()).trimmed();
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists("/proc/" + pid); }));
}

TEST(NowPlayingControl, Routing)
{
    HelperScripts scripts;
    const auto files = scripts.write("helper", QByteArray("touch '") + scripts.path("ran").toUtf8() + "'\nexit 7");
    auto scripted = std::make_shared<FakePlayerControl>();
    NowPlayingControl withHelper(scripted, SystemPlayerControl(files));
    EXPECT_EQ(QCoro::waitFor(withHelper.send(PlayerCommand::next, MusicPlayer::spotify)), PlayerControlResult::sent());
    EXPECT_EQ(QCoro::waitFor(withHelper.seek(3, MusicPlayer::music)), PlayerControlResult::sent());
    EXPECT_EQ(scripted->calls, (QStringList {"send next spotify", "seek 3 music"}));
    EXPECT_FALSE(QFile::exists(scripts.path("ran"))); // the helper never runs for them
    EXPECT_EQ(QCoro::waitFor(withHelper.send(PlayerCommand::next, MusicPlayer::system)), PlayerControlResult::failed(7));
    EXPECT_TRUE(QFile::exists(scripts.path("ran")));

    NowPlayingControl without(scripted, std::nullopt);
    EXPECT_EQ(QCoro::waitFor(without.send(PlayerCommand::next, MusicPlayer::system)), PlayerControlResult::failed(-1));
    EXPECT_EQ(QCoro::waitFor(without.seek(1, MusicPlayer::system)), PlayerControlResult::failed(-1));
    EXPECT_EQ(scripted->calls.size(), 2);
}
