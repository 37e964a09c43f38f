#include "persistence/CrashTestLists.h"
#include "persistence/BrenluxStore.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"
#include "persistence/StoreTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>

using namespace brenlux;
using brenlux::test::crashTestVisits;
using brenlux::test::RawDatabase;

namespace {

struct WriterLog {
    std::optional<qint64> lastBegun;
    std::optional<qint64> lastSaved;
};

WriterLog parse(const QByteArray& output)
{
    WriterLog log;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("begin ")) {
            log.lastBegun = line.mid(6).toLongLong();
        } else if (line.startsWith("saved ")) {
            log.lastSaved = line.mid(6).toLongLong();
        }
    }
    return log;
}

// One store's view across the kills: what it held after the previous kill.
template <typename List>
struct StoreTrack {
    List (*saveNumbered)(qint64);
    List committed;
    int newerThanReported = 0;

    // The loaded list must be one whole save: the last one the writer reported (or the earlier
    // content if it reported none), or the one it had begun when the kill came in after this
    // store's commit but before the report.
    testing::AssertionResult check(const List& loaded, const WriterLog& log)
    {
        const List reported = log.lastSaved ? saveNumbered(*log.lastSaved) : committed;
        if (loaded == reported) {
            committed = loaded;
            return testing::AssertionSuccess();
        }
        if (!log.lastBegun || log.lastBegun == log.lastSaved || loaded != saveNumbered(*log.lastBegun)) {
            return testing::AssertionFailure() << "neither the reported nor the begun save (" << loaded.size() << " rows)";
        }
        committed = loaded;
        ++newerThanReported;
        return testing::AssertionSuccess();
    }
};

testing::AssertionResult integrityOk(const QString& path)
{
    RawDatabase raw(path);
    const QString result = raw.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString();
    if (result == QStringLiteral("ok")) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << path.toStdString() << ": " << result.toStdString();
}

QList<PinnedAppRecord> pinsOfSave(qint64 n) { return brenlux::test::crashTestPins(n); }

class StoreCrashTest : public brenlux::test::StoreFolderFixture {};

// A writer saving the library's stores in a loop is killed at random moments. After each kill
// every file must pass SQLite's integrity check, open, and hold one whole save.
TEST_F(StoreCrashTest, KilledWritersLeaveTheLastCommittedSave)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/store_crash_writer");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    StoreTrack<QList<RecentVisitRecord>> recents{&crashTestVisits, {}};
    StoreTrack<QList<PinnedAppRecord>> pins{&pinsOfSave, {}};
    StoreTrack<QList<SavedWorkspaceRecord>> workspaces{&brenlux::test::crashTestWorkspaces, {}};
    int killsMidSave = 0;
    constexpr int kKills = 120;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const qint64 first = qint64(round) * 1'000'000;
        QProcess child;
        child.start(writer, {folder(), QString::number(first)});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        while (!output.contains("ready") && child.waitForReadyRead(5000)) {
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("ready")) << child.readAllStandardError().toStdString();
        QThread::usleep(random.bounded(200u, 25'000u));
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
            ASSERT_TRUE(recents.check(store.loadAll(), log)) << "recents";
        }
        {
            BrenluxStore store(StoreLocation::file(storePath(QLatin1String(BrenluxStore::fileName))));
            ASSERT_TRUE(store.isUsable()) << store.loadError().value_or(QString()).toStdString();
            ASSERT_TRUE(pins.check(store.loadAll(), log)) << "pins";
        }
        {
            WorkspacesStore store(StoreLocation::file(storePath(QLatin1String(WorkspacesStore::fileName))));
            ASSERT_TRUE(store.isUsable()) << store.loadError().value_or(QString()).toStdString();
            ASSERT_TRUE(workspaces.check(store.loadAll(), log)) << "workspaces";
        }
        if (log.lastBegun && log.lastBegun != log.lastSaved) {
            ++killsMidSave;
        }
    }
    RecordProperty("killsMidSave", killsMidSave);
    RecordProperty("recentsNewerThanReported", recents.newerThanReported);
    RecordProperty("pinsNewerThanReported", pins.newerThanReported);
    RecordProperty("workspacesNewerThanReported", workspaces.newerThanReported);
    std::printf("kills %d, mid-save %d, newer than reported: recents %d pins %d workspaces %d\n", kKills, killsMidSave,
                recents.newerThanReported, pins.newerThanReported, workspaces.newerThanReported);
    // Most kills land while a save is running; if none did the test proved nothing.
    EXPECT_GT(killsMidSave, kKills / 4);
}

} // namespace
