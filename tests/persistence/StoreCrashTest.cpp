#include "persistence/CrashTestLists.h"
#include "persistence/BrenluxStore.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"
#include "persistence/StoreTestSupport.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <signal.h>

using namespace brenlux;
using brenlux::test::fingerprint;
using brenlux::test::kCrashPinsStore;
using brenlux::test::kCrashRecentsStore;
using brenlux::test::kCrashWorkspacesStore;
using brenlux::test::RawDatabase;

namespace {

// What the writer reported about one store.
struct StoreLines {
    std::optional<QByteArray> loaded;    // the start-up load
    std::optional<QByteArray> lastSaved; // the last save it reported
    std::optional<QByteArray> begun;     // a save begun after that one and not reported
    int saves = 0;
};

struct WriterLog {
    QHash<QByteArray, StoreLines> stores;
    bool midSave() const
    {
        return std::any_of(stores.cbegin(), stores.cend(), [](const StoreLines& lines) { return lines.begun.has_value(); });
    }
};

WriterLog parse(const QByteArray& output)
{
    WriterLog log;
    QList<QByteArray> lines = output.split('\n');
    lines.removeLast(); // what follows the last line break is unfinished
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 3) {
            continue;
        }
        StoreLines& store = log.stores[words[1]];
        if (words[0] == "loaded") {
            store.loaded = words[2];
        } else if (words[0] == "begin") {
            store.begun = words[2];
        } else if (words[0] == "saved") {
            store.lastSaved = words[2];
            store.begun.reset();
            ++store.saves;
        }
    }
    return log;
}

// One store's view across the kills: what it held after the previous kill.
struct StoreTrack {
    QByteArray committed;
    int newerThanReported = 0;
    int saves = 0;

    // The writer's start-up load must have read what the store held after the previous kill,
    // and the store now holds one whole save: the last one the writer reported (or the earlier
    // content if it reported none), or the one it had begun when the kill came in after the
    // commit but before the report.
    testing::AssertionResult check(const QByteArray& loaded, const StoreLines& lines)
    {
        if (lines.loaded != committed) {
            return testing::AssertionFailure() << "the start-up load read " << lines.loaded.value_or("nothing").constData()
                                               << ", the store held " << committed.constData();
        }
        saves += lines.saves;
        if (loaded == lines.lastSaved.value_or(committed)) {
            committed = loaded;
            return testing::AssertionSuccess();
        }
        if (!lines.begun || loaded != *lines.begun) {
            return testing::AssertionFailure() << "neither the reported nor the begun save: " << loaded.constData();
        }
        committed = loaded;
        ++newerThanReported;
        return testing::AssertionSuccess();
    }
};

// Reads the writer's output until `line` (the start of one of its lines) has come `times` times.
testing::AssertionResult readUntil(QProcess& child, QByteArray& output, const QByteArray& line, int times)
{
    const QDeadlineTimer deadline(20'000 * brenlux::test::timeScale());
    while (output.count(line) < times) {
        if (deadline.hasExpired() || !child.waitForReadyRead(int(deadline.remainingTime()))) {
            return testing::AssertionFailure() << "the writer wrote \"" << line.trimmed().constData() << "\" "
                                               << output.count(line) << " of " << times << " times; "
                                               << child.readAllStandardError().constData();
        }
        output += child.readAllStandardOutput();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult integrityOk(const QString& path)
{
    RawDatabase raw(path);
    const QString result = raw.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString();
    if (result == QStringLiteral("ok")) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << path.toStdString() << ": " << result.toStdString();
}

class StoreCrashTest : public brenlux::test::StoreFolderFixture {};

// A writer running the library model and its controllers over the store files is killed at
// random moments. After each kill every file must pass SQLite's integrity check, open, and hold
// one whole save; the next writer's start-up load reads exactly that.
TEST_F(StoreCrashTest, KilledWritersLeaveTheLastCommittedSave)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/store_crash_writer");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    const QByteArray empty = fingerprint(QList<PinnedAppRecord> {});
    StoreTrack recents {empty};
    StoreTrack pins {empty};
    StoreTrack workspaces {empty};
    int killsMidSave = 0;
    constexpr int kKills = 120;
    const char* const stores[] = {kCrashRecentsStore, kCrashPinsStore, kCrashWorkspacesStore};
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const qint64 first = qint64(round) * 1'000'000;
        QProcess child;
        child.start(writer, {folder(), QString::number(first)});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        ASSERT_TRUE(readUntil(child, output, "ready\n", 1));
        // The kill is paced on what the writer did, not on time, so that a slow build is tested as
        // much as a fast one: the stores take turns, and the writer is killed a moment after it
        // began (or reported) one of that store's first saves. The kill then lands anywhere in a
        // save or between two.
        const char* store = stores[round % std::size(stores)];
        const QByteArray step = random.bounded(2u) == 0 ? "begin" : "saved";
        const int times = 1 + int(random.bounded(3u));
        ASSERT_TRUE(readUntil(child, output, '\n' + step + ' ' + store + ' ', times));
        QThread::usleep(random.bounded(2'000u));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
        output += child.readAllStandardOutput();
        const WriterLog log = parse(output);

        for (const char* fileName : {RecentsStore::fileName, BrenluxStore::fileName, WorkspacesStore::fileName}) {
            ASSERT_TRUE(integrityOk(storePath(QLatin1String(fileName))));
        }
        {
            RecentsStore store(StoreLocation::file(storePath(QLatin1String(RecentsStore::fileName))));
            ASSERT_TRUE(store.isUsable()) << store.loadError().value_or(QString()).toStdString();
            ASSERT_TRUE(recents.check(fingerprint(store.loadAll()), log.stores.value(kCrashRecentsStore))) << "recents";
        }
        {
            BrenluxStore store(StoreLocation::file(storePath(QLatin1String(BrenluxStore::fileName))));
            ASSERT_TRUE(store.isUsable()) << store.loadError().value_or(QString()).toStdString();
            ASSERT_TRUE(pins.check(fingerprint(store.loadAll()), log.stores.value(kCrashPinsStore))) << "pins";
        }
        {
            WorkspacesStore store(StoreLocation::file(storePath(QLatin1String(WorkspacesStore::fileName))));
            ASSERT_TRUE(store.isUsable()) << store.loadError().value_or(QString()).toStdString();
            ASSERT_TRUE(workspaces.check(fingerprint(store.loadAll()), log.stores.value(kCrashWorkspacesStore)))
                << "workspaces";
        }
        if (log.midSave()) {
            ++killsMidSave;
        }
    }
    RecordProperty("killsMidSave", killsMidSave);
    RecordProperty("recentsNewerThanReported", recents.newerThanReported);
    RecordProperty("pinsNewerThanReported", pins.newerThanReported);
    RecordProperty("workspacesNewerThanReported", workspaces.newerThanReported);
    std::printf("kills %d, mid-save %d, newer than reported: recents %d pins %d workspaces %d; saves: recents %d pins %d "
                "workspaces %d\n",
                kKills, killsMidSave, recents.newerThanReported, pins.newerThanReported, workspaces.newerThanReported,
                recents.saves, pins.saves, workspaces.saves);
    // Every store was written, and checked, many times over.
    EXPECT_GT(recents.saves, kKills / 12);
    EXPECT_GT(pins.saves, kKills / 12);
    EXPECT_GT(workspaces.saves, kKills / 12);
    // Most kills land while a save is running; if none did the test proved nothing.
    EXPECT_GT(killsMidSave, kKills / 4);
}

} // namespace
