#include "persistence/ActivityStore.h"
#include "persistence/BrenluxStore.h"
#include "persistence/RecentTabsStore.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"

#include "persistence/StoreTestSupport.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace brenlux;
using brenlux::test::RawDatabase;

namespace {

QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 5, 4), QTime(8, minute), Qt::UTC);
}

class StoreFilesTest : public brenlux::test::StoreFolderFixture {
protected:
    QString path() const { return storePath(QStringLiteral("Recents.sqlite")); }
};

// A closed store leaves its -wal and -shm files for the next start, with nothing in the log,
// and stays an ordinary WAL database: a plain connection (another process, an older or newer
// build) reads what it wrote and writes rows the store reads at its next open. Texts of every
// script come back as they went in.
TEST_F(StoreFilesTest, TheLogFilesStayEmptyBetweenRunsAndOtherConnectionsShareTheRows)
{
    const QList<RecentVisitRecord> saved = {
        {QStringLiteral("visit.1"), QStringLiteral("org.example.Notes"), QStringLiteral("Résumé – Über Straße"), at(1)},
        {QStringLiteral("visit.2"), QStringLiteral("org.example.Chat"), QStringLiteral("日本語のメモ 🎉"), at(2)},
        {QStringLiteral("visit.3"), QStringLiteral("org.example.Empty"), QString(), at(3)},
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        {
            RecentsStore store(StoreLocation::file(path()));
            ASSERT_TRUE(store.isUsable()) << store.loadError().value_or(QString()).toStdString();
            ASSERT_TRUE(store.save(saved));
        }
        EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral("-wal")));
        EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral("-shm")));
        EXPECT_EQ(QFileInfo(path() + QStringLiteral("-wal")).size(), 0) << "the close left rows in the log";
    }
    {
        RawDatabase raw(path());
        const QList<QVariantList> rows = raw.rows(QStringLiteral("SELECT name FROM RecentVisit ORDER BY position"));
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.at(1).value(0).toString(), saved.at(1).name);
        raw.exec(QStringLiteral("INSERT INTO RecentVisit (id, bundleIdentifier, name, visitedAt, position) VALUES (?, ?, ?, ?, ?)"),
                 {"visit.4", "org.example.Other", QStringLiteral("Ça va"), at(4).toMSecsSinceEpoch(), 3});
    }
    QList<RecentVisitRecord> expected = saved;
    expected[2].name = QStringLiteral(""); // a text never set is stored as the empty text
    expected.append({QStringLiteral("visit.4"), QStringLiteral("org.example.Other"), QStringLiteral("Ça va"), at(4)});
    RecentsStore reopened(StoreLocation::file(path()));
    EXPECT_EQ(reopened.loadAll(), expected);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Only the user reads the stores: a new folder is made 0700 and a new file with its -wal and -shm
// files 0600 whatever the umask allows, and a folder and files an earlier version left open to
// others are closed when the store opens.
TEST_F(StoreFilesTest, OnlyTheUserReadsTheStores)
{
    const mode_t umask = ::umask(022);
    const struct {
        const char* name;
        bool olderFilesOpenToOthers;
    } cases[] = {{"a new folder", false}, {"an older folder open to others", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        if (c.olderFilesOpenToOthers) {
            {
                RecentsStore store(StoreLocation::file(path()));
                ASSERT_TRUE(store.save({{QStringLiteral("visit.1"), QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), at(1)}}));
            }
            for (const QString& file : {folder(), path(), path() + QStringLiteral("-wal"), path() + QStringLiteral("-shm")}) {
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), file == folder() ? 0755 : 0644), 0);
            }
        }
        RecentsStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.isUsable());
        ASSERT_TRUE(store.save({{QStringLiteral("visit.2"), QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), at(2)}}));
        EXPECT_EQ(modeOf(folder()), 0700u);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            EXPECT_EQ(modeOf(path() + QLatin1String(suffix)), 0600u);
        }
    }
    ::umask(umask);
}

// Values SQLite keeps in another kind than the attribute's are not converted when read (bytes
// in a text column, a text or a real in a date column): the row is skipped.
TEST_F(StoreFilesTest, ValuesOfAnotherKindAreNotConvertedWhenRead)
{
    {
        RecentsStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({{QStringLiteral("visit.ok"), QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), at(0)}}));
    }
    const struct {
        const char* name;
        const char* nameValue;
        const char* dateValue;
        const char* storedKinds;
    } cases[] = {
        {"bytes as a name", "x'4e6f746573'", "1778000000000", "blob integer"},
        {"text as a date", "'Notes'", "'noon'", "text text"},
        {"real as a date", "'Notes'", "1778000000000.5", "text real"},
    };
    {
        RawDatabase raw(path());
        int position = 1;
        for (const auto& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            const QString id = QStringLiteral("visit.%1").arg(position);
            ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO RecentVisit (id, bundleIdentifier, name, visitedAt, position) "
                                                "VALUES (?, 'org.example.Bad', %1, %2, ?)")
                                     .arg(QLatin1String(testCase.nameValue), QLatin1String(testCase.dateValue)),
                                 {id, position}));
            EXPECT_EQ(raw.rows(QStringLiteral("SELECT typeof(name) || ' ' || typeof(visitedAt) FROM RecentVisit WHERE id = '%1'").arg(id))
                          .value(0)
                          .value(0)
                          .toString(),
                      QLatin1String(testCase.storedKinds));
            ++position;
        }
    }
    const QList<RecentVisitRecord> loaded = RecentsStore(StoreLocation::file(path())).loadAll();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first().id, QStringLiteral("visit.ok"));
}

// A data folder that cannot be made fails every store in it for one reason: the log says it
// once, with the folder and why, whatever the number of stores. Root writes through folder
// modes, so there only a file where the folder should be stops the writes; a folder of the
// user's own that takes no writes is not a case, as the stores make it the user's alone again.
TEST(StoreFolderRefusalTest, AFolderThatTakesNoWritesIsSaidOnce)
{
    struct Row {
        const char* name;
        bool fileInItsPlace; // else a home that takes no writes
    };
    const Row rows[] = {
        {"a file where the folder should be", true},
        {"a home that takes no writes", false},
    };
    const auto makeStores = [](const QString& folder) {
        const auto at = [&](const char* name) { return StoreLocation::file(folder + QLatin1Char('/') + QLatin1String(name)); };
        BrenluxStore pins(at(BrenluxStore::fileName));
        WorkspacesStore workspaces(at(WorkspacesStore::fileName));
        RecentsStore recents(at(RecentsStore::fileName));
        RecentTabsStore tabs(at(RecentTabsStore::fileName));
        ActivityStore activity(at(ActivityStore::fileName));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.fileInItsPlace && ::geteuid() == 0) {
            continue;
        }
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Brenlux"));
        QString refusing = folder;
        if (row.fileInItsPlace) {
            QFile file(folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            refusing = home.path();
            ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0500), 0);
        }
        brenlux::test::LogCapture log;
        makeStores(folder);
        EXPECT_EQ(log.count(QtWarningMsg, "store"), 1) << log.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.contains(refusing + QStringLiteral(": "))) << log.messages().join(QLatin1Char('\n')).toStdString();
        ::chmod(QFile::encodeName(home.path()).constData(), 0700);
    }
}

} // namespace
