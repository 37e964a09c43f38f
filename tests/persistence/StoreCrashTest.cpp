#include "persistence/CrashTestLists.h"
#include "persistence/RecentsStore.h"
#include "persistence/StoreTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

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

class StoreCrashTest : public brenlux::test::StoreFolderFixture {};

// A writer saving in a loop is killed at random moments. After each kill the file must pass
// SQLite's integrity check and hold one whole save: the last one the writer reported, or the
// one it had begun when the kill came in after the commit but before the report.
TEST_F(StoreCrashTest, KilledWritersLeaveTheLastCommittedSave)
{
    const QString path = storePath(QStringLiteral("Recents.sqlite"));
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/store_crash_writer");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    QList<RecentVisitRecord> committed; // what the store held after the previous kill
    int killsMidSave = 0;
    int newerThanReported = 0;
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round) {
        const qint64 first = qint64(round) * 1'000'000;
        QProcess child;
        child.start(writer, {path, QString::number(first)});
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

        QList<RecentVisitRecord> loaded;
        {
            RecentsStore store(StoreLocation::file(path));
            ASSERT_TRUE(store.isUsable()) << "round " << round << ": " << store.loadError().value_or(QString()).toStdString();
            loaded = store.loadAll();
        }
        {
            RawDatabase raw(path);
            ASSERT_EQ(raw.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString(), QStringLiteral("ok"))
                << "round " << round;
        }
        const QList<RecentVisitRecord> reported = log.lastSaved ? crashTestVisits(*log.lastSaved) : committed;
        if (loaded == reported) {
            committed = loaded;
        } else {
            ASSERT_TRUE(log.lastBegun) << "round " << round;
            ASSERT_EQ(loaded, crashTestVisits(*log.lastBegun)) << "round " << round << ": neither the reported nor the begun save";
            ASSERT_NE(log.lastSaved, log.lastBegun);
            committed = loaded;
            ++newerThanReported;
        }
        if (log.lastBegun && log.lastBegun != log.lastSaved) {
            ++killsMidSave;
        }
    }
    RecordProperty("killsMidSave", killsMidSave);
    RecordProperty("newerThanReported", newerThanReported);
    // Most kills land while a save is running; if none did the test proved nothing.
    EXPECT_GT(killsMidSave, kKills / 4);
}

} // namespace
