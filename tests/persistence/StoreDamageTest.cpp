#include "persistence/BrenluxStore.h"
#include "persistence/RecentsStore.h"

#include "persistence/StoreTestSupport.h"
#include "io/store/SqliteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace brenlux;

namespace {

QList<RecentVisitRecord> manyVisits(int count)
{
    QList<RecentVisitRecord> visits;
    for (int i = 0; i < count; ++i) {
        visits.append({QStringLiteral("visit.%1").arg(i), QStringLiteral("app.number%1").arg(i), QStringLiteral("App %1 ").arg(i).repeated(8),
                       QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i)});
    }
    return visits;
}

bool rewrite(const QString& path, const std::function<void(QByteArray&)>& change)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray bytes = file.readAll();
    file.close();
    change(bytes);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(bytes) == bytes.size();
}

// Whether every element of `part` is in `whole`, in the same order.
template <typename Record>
bool isInOrderWithin(const QList<Record>& part, const QList<Record>& whole)
{
    qsizetype at = 0;
    for (const Record& record : part) {
        while (at < whole.size() && !(whole.at(at) == record)) {
            ++at;
        }
        if (at == whole.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

QList<PinnedAppRecord> manyPins(int count)
{
    QList<PinnedAppRecord> pins;
    for (int i = 0; i < count; ++i) {
        pins.append({QStringLiteral("org.example.App%1").arg(i), QStringLiteral("Application number %1 ").arg(i).repeated(6),
                     QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i)});
    }
    return pins;
}

class StoreDamageTest : public brenlux::test::StoreFolderFixture {
protected:
    QString path() const { return storePath(QStringLiteral("Recents.sqlite")); }

    // A store file of several pages, checkpointed so that all rows sit in the main file.
    void writeGoodStore()
    {
        RecentsStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save(manyVisits(300)));
    }
};

TEST_F(StoreDamageTest, ADamagedFileIsReportedAndKeptAsideNeverDeleted)
{
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"not a database", [](QByteArray& bytes) { bytes = QByteArray("these are not the rows you are looking for\n").repeated(200); }},
        {"header torn", [](QByteArray& bytes) { bytes.replace(0, 16, QByteArray(16, 'x')); }},
        {"truncated to half", [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }},
        {"truncated inside the header", [](QByteArray& bytes) { bytes.truncate(60); }},
        {"a page overwritten", [](QByteArray& bytes) { bytes.replace(4096 * 2, 4096, QByteArray(4096, char(0xA5))); }},
    };
    const QRegularExpression errorForm(QStringLiteral("^SQLite \\d+: .+"));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QDir(folder()).removeRecursively();
        writeGoodStore();
        ASSERT_EQ(QFileInfo(path() + QStringLiteral("-wal")).size(), 0); // every row is in the main file
        ASSERT_TRUE(rewrite(path(), testCase.damage));
        QFile original(path());
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray damagedBytes = original.readAll();
        original.close();

        QString keptAs;
        {
            // The damage is reported and the run goes on with a fresh file: what changes from
            // now on is kept.
            RecentsStore store(StoreLocation::file(path()));
            ASSERT_TRUE(store.damage());
            EXPECT_TRUE(errorForm.match(*store.damage()).hasMatch()) << store.damage()->toStdString();
            EXPECT_FALSE(store.loadError());
            EXPECT_TRUE(store.isUsable());
            // What is read back of the damaged file is some of what was saved, in its order.
            const QList<RecentVisitRecord> readBack = store.loadAll();
            EXPECT_TRUE(isInOrderWithin(readBack, manyVisits(300)));
            EXPECT_EQ(readBack.size(), store.recoveredRows());
            EXPECT_TRUE(store.save(manyVisits(1)));
            keptAs = store.damagedCopyPath();
        }
        ASSERT_FALSE(keptAs.isEmpty());
        QFile kept(keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damagedBytes);

        // The next launch reads what the run after the damage saved, and sets nothing aside.
        RecentsStore next(StoreLocation::file(path()));
        EXPECT_FALSE(next.loadError());
        EXPECT_FALSE(next.damage());
        EXPECT_EQ(next.loadAll(), manyVisits(1));
        EXPECT_TRUE(next.save(manyVisits(2)));
    }
}

// Of a damaged file, the rows SQLite can still read come back in the fresh file, in their saved
// order, whatever the store; the damaged copy stays as it was. A file that is no database
// gives nothing back.
TEST_F(StoreDamageTest, TheReadableRowsOfADamagedFileAreReadBack)
{
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
        bool somethingReadable;
    } damages[] = {
        {"truncated to half", [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }, true},
        {"not a database", [](QByteArray& bytes) { bytes = QByteArray("no rows here\n").repeated(2000); }, false},
    };
    // A store opened again: whether what it loads is part of what was written, in order; how
    // many rows it loads and how many of them it read back from a damaged file; where that went.
    struct Reopened {
        bool inOrder = false;
        qsizetype loaded = 0;
        int recovered = 0;
        QString keptAs;
        std::optional<int> unrecovered;
        bool estimated = false;
    };
    struct Kind {
        const char* name;
        QString fileName;
        std::function<bool(const QString& path)> writeMany;
        std::function<Reopened(const QString& path)> reopen;
    };
    const Kind kinds[] = {
        {"pins", QStringLiteral("Brenlux.sqlite"),
         [](const QString& path) { return BrenluxStore(StoreLocation::file(path)).save(manyPins(300)); },
         [](const QString& path) {
             BrenluxStore store(StoreLocation::file(path));
             const auto pins = store.loadAll();
             return Reopened {isInOrderWithin(pins, manyPins(300)),
                              pins.size(),
                              store.recoveredRows(),
                              store.damagedCopyPath(),
                              store.unrecoveredRows(),
                              store.unrecoveredRowsEstimated()};
         }},
        {"recents", QStringLiteral("Recents.sqlite"),
         [](const QString& path) { return RecentsStore(StoreLocation::file(path)).save(manyVisits(300)); },
         [](const QString& path) {
             RecentsStore store(StoreLocation::file(path));
             const auto visits = store.loadAll();
             return Reopened {isInOrderWithin(visits, manyVisits(300)),
                              visits.size(),
                              store.recoveredRows(),
                              store.damagedCopyPath(),
                              store.unrecoveredRows(),
                              store.unrecoveredRowsEstimated()};
         }},
    };
    for (const Kind& kind : kinds) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << damage.name);
            QDir(folder()).removeRecursively();
            const QString file = storePath(kind.fileName);
            ASSERT_TRUE(kind.writeMany(file));
            ASSERT_TRUE(rewrite(file, damage.damage));
            QFile original(file);
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            const QByteArray damagedBytes = original.readAll();
            original.close();

            const Reopened first = kind.reopen(file);
            ASSERT_FALSE(first.keptAs.isEmpty());
            EXPECT_TRUE(first.inOrder);
            EXPECT_EQ(first.loaded, first.recovered);
            if (damage.somethingReadable) {
                EXPECT_GT(first.recovered, 0);
                EXPECT_LT(first.recovered, 300);
                // How many rows were lost is reckoned from the pages: within a fifth of the 300 written.
                ASSERT_TRUE(first.unrecovered);
                EXPECT_TRUE(first.estimated);
                EXPECT_NEAR(first.recovered + *first.unrecovered, 300, 60);
            } else {
                EXPECT_EQ(first.recovered, 0);
                EXPECT_FALSE(first.unrecovered) << "nothing tells how many rows a file that is no database held";
            }
            QFile kept(first.keptAs);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), damagedBytes);
            // What was read back is in the file: the next start reads it without damage.
            const Reopened next = kind.reopen(file);
            EXPECT_TRUE(next.keptAs.isEmpty());
            EXPECT_TRUE(next.inOrder);
            EXPECT_EQ(next.loaded, first.loaded);
        }
    }
}

TEST_F(StoreDamageTest, AStoreThatCannotBeOpenedIsNotTakenForDamage)
{
    QDir().mkpath(path()); // a folder where the file should be
    RecentsStore store(StoreLocation::file(path()));
    ASSERT_TRUE(store.loadError());
    EXPECT_TRUE(store.damagedCopyPath().isEmpty());
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(StoreDamageTest, AnEmptyFileIsAFreshStore)
{
    QDir().mkpath(folder());
    QFile empty(path());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    RecentsStore store(StoreLocation::file(path()));
    EXPECT_FALSE(store.loadError());
    EXPECT_TRUE(store.save(manyVisits(3)));
    EXPECT_EQ(store.loadAll().size(), 3);
}

} // namespace

// The pages SQLite caches for open stores are given back on request, and what is read afterwards
// comes from the file, unchanged; a closed store is no longer asked.
TEST_F(StoreDamageTest, CachedPagesAreGivenBackAndReadAgainFromTheFile)
{
    writeGoodStore();
    auto store = std::make_unique<RecentsStore>(StoreLocation::file(path()));
    const QList<RecentVisitRecord> expected = manyVisits(300);
    ASSERT_EQ(store->loadAll(), expected);
    const sqlite3_int64 cached = sqlite3_memory_used();

    EXPECT_EQ(SqliteStore::releaseCachedPages(), 1);
    // The store's pages (300 long rows: tens of KiB) are gone from SQLite's memory.
    EXPECT_LT(sqlite3_memory_used(), cached - 32 * 1024);
    EXPECT_EQ(store->loadAll(), expected);

    store.reset();
    EXPECT_EQ(SqliteStore::releaseCachedPages(), 0);
}
