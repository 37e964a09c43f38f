#include "persistence/BrenluxStore.h"
#include "persistence/RecentTabsStore.h"
#include "persistence/WorkspacesStore.h"

#include "core/AppPaths.h"
#include "persistence/StoreTestSupport.h"
#include "io/instance/SingleInstanceLock.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace brenlux;
using brenlux::test::RawDatabase;

namespace brenlux {
void PrintTo(const PinnedAppRecord& pin, std::ostream* out)
{
    *out << "{" << pin.bundleIdentifier.toStdString() << ", \"" << pin.name.toStdString() << "\", "
         << pin.pinnedAt.toString(Qt::ISODate).toStdString() << "}";
}
} // namespace brenlux

namespace {

QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 3, 2), QTime(10, minute), Qt::UTC);
}

PinnedAppRecord pin(const QString& id, const QString& name, int minute = 0)
{
    return {id, name, at(minute)};
}

class BrenluxStoreTest : public brenlux::test::StoreFolderFixture {
protected:
    QString path() const { return storePath(QStringLiteral("Brenlux.sqlite")); }
};

struct SaveCase {
    const char* name;
    QList<PinnedAppRecord> saved;
    QList<PinnedAppRecord> loaded;
    QList<qint64> positions;
};

TEST_F(BrenluxStoreTest, SaveReplacesTheWholeListInOrder)
{
    const auto a = pin("org.gnome.Nautilus", "Files", 1);
    const auto b = pin("firefox", "Firefox", 2);
    const auto a2 = pin("org.gnome.Nautilus", "Files again", 3);
    const auto c = pin("org.kde.kate", "", 4);
    const QList<SaveCase> cases = {
        {"in order", {a, b, c}, {a, b, c}, {0, 1, 2}},
        {"first repeat wins", {a, b, a2}, {a, b}, {0, 1}},
        {"repeat leaves its index out", {a, a2, b}, {a, b}, {0, 2}},
        {"empty name kept", {c}, {c}, {0}},
        {"empty list empties", {}, {}, {}},
    };
    for (const SaveCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        {
            BrenluxStore store(StoreLocation::file(path()));
            ASSERT_FALSE(store.loadError()) << store.loadError()->toStdString();
            ASSERT_TRUE(store.save({pin("old", "Old")}));
            EXPECT_TRUE(store.save(testCase.saved));
            EXPECT_EQ(store.loadAll(), testCase.loaded);
            EXPECT_FALSE(store.lastSaveError());
        }
        // Read back by a fresh store, as the next launch would.
        BrenluxStore reopened(StoreLocation::file(path()));
        EXPECT_EQ(reopened.loadAll(), testCase.loaded);
        RawDatabase raw(path());
        QList<qint64> positions;
        for (const QVariantList& row : raw.rows(QStringLiteral("SELECT position FROM PinnedApp ORDER BY position"))) {
            positions << row.at(0).toLongLong();
        }
        EXPECT_EQ(positions, testCase.positions);
    }
}

// One change of a long list of pins writes the rows of that change, not the list again, and
// the file still reads back as the new list. Each case starts from the same 100 pins, saved
// whole as every earlier version of the store saved them.
TEST_F(BrenluxStoreTest, AChangeWritesOnlyItsRowsAndKeepsTheOrder)
{
    QList<PinnedAppRecord> start;
    for (int i = 0; i < 100; ++i) {
        start.append(pin(QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i), i % 60));
    }
    const auto moved = [](QList<PinnedAppRecord> list, qsizetype from, qsizetype to) {
        list.move(from, to);
        return list;
    };
    const auto without = [](QList<PinnedAppRecord> list, qsizetype index) {
        list.removeAt(index);
        return list;
    };
    struct Case {
        const char* name;
        QList<PinnedAppRecord> saved;
        int inserted;
        int deleted;
    };
    const QList<Case> cases = {
        {"a new first pin", QList<PinnedAppRecord> {pin("org.example.New", "New", 7)} + start, 1, 0},
        {"a new last pin", start + QList<PinnedAppRecord> {pin("org.example.New", "New", 7)}, 1, 0},
        {"an unpin in the middle", without(start, 50), 0, 1},
        {"a pin moved to the top", moved(start, 50, 0), 1, 1},
        {"a pin moved to the end", moved(start, 0, 99), 1, 1},
        {"a renamed pin", [&] { auto list = start; list[3].name = QStringLiteral("Renamed"); return list; }(), 1, 1},
        {"the same list", start, 0, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral("-wal"));
        QFile::remove(path() + QStringLiteral("-shm"));
        BrenluxStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save(start));
        {
            RawDatabase raw(path());
            raw.exec(QStringLiteral("CREATE TABLE written (change TEXT)"));
            raw.exec(QStringLiteral("CREATE TRIGGER counted_insert AFTER INSERT ON PinnedApp "
                                    "BEGIN INSERT INTO written VALUES ('insert'); END"));
            raw.exec(QStringLiteral("CREATE TRIGGER counted_delete AFTER DELETE ON PinnedApp "
                                    "BEGIN INSERT INTO written VALUES ('delete'); END"));
        }
        ASSERT_TRUE(store.save(testCase.saved));
        EXPECT_EQ(BrenluxStore(StoreLocation::file(path())).loadAll(), testCase.saved);
        RawDatabase raw(path());
        const auto count = [&](const char* change) {
            return raw.rows(QStringLiteral("SELECT count(*) FROM written WHERE change = '%1'").arg(QLatin1String(change)))
                .value(0)
                .value(0)
                .toInt();
        };
        EXPECT_EQ(count("insert"), testCase.inserted);
        EXPECT_EQ(count("delete"), testCase.deleted);
    }
}

// Saves that follow each other, each read back by a fresh store: positions run out between
// neighbours and below the first pin, repeats and rows the store could not read are met, and
// no save loses or reorders a pin.
TEST_F(BrenluxStoreTest, SavesInARowReadBackAsTheirLists)
{
    const auto a = pin("a", "A", 1);
    const auto b = pin("b", "B", 2);
    const auto c = pin("c", "C", 3);
    const auto d = pin("d", "D", 4);
    const auto e = pin("e", "E", 5);
    const QList<QList<PinnedAppRecord>> saves = {
        {a, b, c},
        {d, a, b, c},
        {e, d, a, b, c},
        {e, d, c, a, b},
        {e, b, d, c, a},
        {b, e, d, c, a, pin("b", "B again", 9)},
        {a, c},
        {c, a, e, d, b},
        {},
        {d},
    };
    BrenluxStore store(StoreLocation::file(path()));
    for (qsizetype i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE(i);
        QList<PinnedAppRecord> expected;
        for (const PinnedAppRecord& record : saves[i]) {
            if (std::none_of(expected.begin(), expected.end(),
                             [&](const PinnedAppRecord& kept) { return kept.bundleIdentifier == record.bundleIdentifier; })) {
                expected.append(record);
            }
        }
        ASSERT_TRUE(store.save(saves[i]));
        EXPECT_EQ(BrenluxStore(StoreLocation::file(path())).loadAll(), expected);
    }
    {
        // A row the store cannot read: the next save writes the whole list, which drops it.
        RawDatabase raw(path());
        raw.exec(QStringLiteral("INSERT INTO PinnedApp (bundleIdentifier, name, position, pinnedAt) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("bad-date"), QStringLiteral("Bad"), 5, QStringLiteral("yesterday")});
    }
    BrenluxStore reopened(StoreLocation::file(path()));
    EXPECT_EQ(reopened.loadAll(), QList<PinnedAppRecord> {d});
    ASSERT_TRUE(reopened.save({pin("bad-date", "Now good", 6), d}));
    EXPECT_EQ(BrenluxStore(StoreLocation::file(path())).loadAll(), (QList<PinnedAppRecord> {pin("bad-date", "Now good", 6), d}));
}

// New first pins take the positions below the first one (-1, -2, ...); a pin added after them at
// the end of the list takes the next position up rather than making the store write the list again.
TEST_F(BrenluxStoreTest, APinAddedAfterPinsBelowZeroTakesTheNextPosition)
{
    const auto a = pin("a", "A", 1);
    const auto x = pin("x", "X", 2);
    const auto y = pin("y", "Y", 3);
    const auto b = pin("b", "B", 4);
    BrenluxStore store(StoreLocation::file(path()));
    for (const QList<PinnedAppRecord>& saved :
         QList<QList<PinnedAppRecord>> {{a}, {x, a}, {y, x, a}, {y, x}, {y, x, b}}) {
        ASSERT_TRUE(store.save(saved));
        EXPECT_EQ(BrenluxStore(StoreLocation::file(path())).loadAll(), saved);
    }
    RawDatabase raw(path());
    QList<QVariantList> positions;
    for (const QVariantList& row :
         raw.rows(QStringLiteral("SELECT bundleIdentifier, position FROM PinnedApp ORDER BY position"))) {
        positions << QVariantList {row.at(0).toString(), row.at(1).toLongLong()};
    }
    EXPECT_EQ(positions,
              (QList<QVariantList> {{QStringLiteral("y"), qint64(-2)},
                                    {QStringLiteral("x"), qint64(-1)},
                                    {QStringLiteral("b"), qint64(0)}}));
}

// A seeded random run of what people do with pins: pin at the end or at the top, insert again and
// again at one place, unpin, move. After each step the file, read by a fresh store, holds the list
// the user made.
TEST_F(BrenluxStoreTest, ARandomRunOfChangesReadsBackAsEachList)
{
    std::mt19937 random(20260302);
    const auto below
        = [&](qsizetype bound) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, bound - 1)(random)); };
    QList<PinnedAppRecord> list;
    int made = 0;
    BrenluxStore store(StoreLocation::file(path()));
    for (int step = 0; step < 300; ++step) {
        const auto fresh = [&] {
            ++made;
            return pin(QStringLiteral("org.example.P%1").arg(made), QStringLiteral("P%1").arg(made), made % 60);
        };
        switch (list.size() < 2 ? below(3) : below(6)) {
        case 0:
            list.append(fresh());
            break;
        case 1:
            list.prepend(fresh());
            break;
        case 2:
            list.insert(std::min<qsizetype>(1, list.size()), fresh());
            break;
        case 3:
            list.removeAt(below(list.size()));
            break;
        case 4:
            list.move(below(list.size()), below(list.size()));
            break;
        default:
            list.removeLast();
            break;
        }
        SCOPED_TRACE(step);
        ASSERT_TRUE(store.save(list));
        ASSERT_EQ(BrenluxStore(StoreLocation::file(path())).loadAll(), list);
    }
}

TEST_F(BrenluxStoreTest, FileUsesWalAndRecordsTheModelVersion)
{
    {
        BrenluxStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({pin("a", "A")}));
        EXPECT_EQ(store.location(), StoreLocation::file(path()));
    }
    RawDatabase raw(path());
    EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA journal_mode")).value(0).value(0).toString(), QStringLiteral("wal"));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT value FROM Z_METADATA WHERE key = 'modelVersion'")).value(0).value(0).toString(),
              QStringLiteral("BrenluxModelV1"));
}

TEST_F(BrenluxStoreTest, RowsWithMissingOrWrongValuesAreSkipped)
{
    {
        BrenluxStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({pin("first", "First")}));
    }
    {
        RawDatabase raw(path());
        raw.exec(QStringLiteral("INSERT INTO PinnedApp (bundleIdentifier, name, position, pinnedAt) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral(""), QStringLiteral("No id"), 1, at(0).toMSecsSinceEpoch()});
        raw.exec(QStringLiteral("INSERT INTO PinnedApp (bundleIdentifier, name, position, pinnedAt) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("text-date"), QStringLiteral("Bad date"), 2, QStringLiteral("yesterday")});
        raw.exec(QStringLiteral("INSERT INTO PinnedApp (bundleIdentifier, name, position, pinnedAt) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("blob-name"), QByteArray("Blob"), 3, at(0).toMSecsSinceEpoch()});
        raw.exec(QStringLiteral("INSERT INTO PinnedApp (bundleIdentifier, name, position, pinnedAt) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("empty-name"), QStringLiteral(""), -1, at(5).toMSecsSinceEpoch()});
    }
    BrenluxStore store(StoreLocation::file(path()));
    EXPECT_EQ(store.loadAll(), (QList<PinnedAppRecord>{pin("empty-name", "", 5), pin("first", "First")}));
}

TEST_F(BrenluxStoreTest, RowsOfAFileMadeElsewhereWithoutAValueAreSkipped)
{
    QDir().mkpath(folder());
    {
        RawDatabase raw(path());
        raw.exec(QStringLiteral("CREATE TABLE PinnedApp (bundleIdentifier TEXT, name TEXT, position INTEGER, pinnedAt INTEGER)"));
        raw.exec(QStringLiteral("INSERT INTO PinnedApp VALUES ('no-date', 'No date', 0, NULL)"));
        raw.exec(QStringLiteral("INSERT INTO PinnedApp VALUES ('kept', 'Kept', 1, ?)"), {at(7).toMSecsSinceEpoch()});
    }
    BrenluxStore store(StoreLocation::file(path()));
    ASSERT_FALSE(store.loadError());
    EXPECT_EQ(store.loadAll(), QList<PinnedAppRecord>{pin("kept", "Kept", 7)});
}

TEST_F(BrenluxStoreTest, AFailedSaveKeepsThePreviousRowsAndItsError)
{
    BrenluxStore store(StoreLocation::file(path()));
    const QList<PinnedAppRecord> good = {pin("a", "A"), pin("b", "B")};
    ASSERT_TRUE(store.save(good));
    {
        RawDatabase raw(path());
        raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PinnedApp WHEN NEW.name = 'refused' "
                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    EXPECT_FALSE(store.save({pin("c", "C"), pin("d", "refused")}));
    ASSERT_TRUE(store.lastSaveError());
    EXPECT_TRUE(store.lastSaveError()->contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(store.loadAll(), good);
    EXPECT_EQ(BrenluxStore(StoreLocation::file(path())).loadAll(), good);

    EXPECT_TRUE(store.save({pin("c", "C")}));
    EXPECT_FALSE(store.lastSaveError());
    EXPECT_EQ(store.loadAll(), QList<PinnedAppRecord>{pin("c", "C")});
}

// Records made with default-constructed texts (a name never set) save like empty texts: no
// required column receives a missing value, so the save as a whole goes through.
TEST_F(BrenluxStoreTest, TextsNeverSetAreStoredAsEmptyTexts)
{
    BrenluxStore pins(StoreLocation::file(path()));
    const PinnedAppRecord unnamed {QStringLiteral("firefox"), QString(), at(1)};
    EXPECT_TRUE(pins.save({unnamed})) << pins.lastSaveError().value_or(QString()).toStdString();
    ASSERT_EQ(pins.loadAll().size(), 1);
    EXPECT_EQ(pins.loadAll().first().name, QString(""));

    RecentTabsStore tabs(StoreLocation::file(storePath(QStringLiteral("RecentTabs.sqlite"))));
    RecentTabVisitRecord tab;
    tab.id = QStringLiteral("tabvisit.1");
    tab.bundleIdentifier = QStringLiteral("firefox");
    tab.url = QStringLiteral("https://example.org/");
    tab.visitedAt = at(2);
    EXPECT_TRUE(tabs.save({tab}));
    ASSERT_EQ(tabs.loadAll().size(), 1);
    EXPECT_TRUE(tabs.loadAll().first().title.isEmpty());

    WorkspacesStore workspaces(StoreLocation::file(storePath(QStringLiteral("Workspaces.sqlite"))));
    SavedWorkspaceRecord workspace;
    workspace.id = QStringLiteral("w1");
    workspace.apps = {SavedWorkspaceAppRecord {QStringLiteral("firefox"), QString()}};
    EXPECT_TRUE(workspaces.save({workspace}));
    ASSERT_EQ(workspaces.loadAll().size(), 1);
    EXPECT_EQ(workspaces.loadAll().first().apps.size(), 1);
}

TEST_F(BrenluxStoreTest, AFolderThatCannotBeMadeLeavesTheStoreUnusable)
{
    QFile blocker(root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BrenluxStore store(StoreLocation::file(root() + QStringLiteral("/blocker/Brenlux/Brenlux.sqlite")));
    ASSERT_TRUE(store.loadError());
    EXPECT_TRUE(store.loadError()->startsWith(QStringLiteral("couldn't create the store's folder: "))) << store.loadError()->toStdString();
    EXPECT_FALSE(store.isUsable());
    EXPECT_TRUE(store.loadAll().isEmpty());
    EXPECT_FALSE(store.save({pin("a", "A")}));
    EXPECT_FALSE(store.lastSaveError());
}

TEST_F(BrenluxStoreTest, InMemoryKeepsPinsOnlyForItsOwnLife)
{
    {
        BrenluxStore store(StoreLocation::inMemory());
        ASSERT_TRUE(store.isUsable());
        ASSERT_TRUE(store.save({pin("a", "A"), pin("b", "B")}));
        EXPECT_EQ(store.loadAll(), (QList<PinnedAppRecord>{pin("a", "A"), pin("b", "B")}));
        EXPECT_EQ(store.loadAll().size(), 2);
    }
    BrenluxStore next(StoreLocation::inMemory());
    EXPECT_TRUE(next.loadAll().isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(BrenluxStoreTest, OnlyTheHolderOfTheInstanceLockOpensTheDefaultStore)
{
    const QString defaultPath = AppPaths::dataDir() + QStringLiteral("/Brenlux.sqlite");
    QFile::remove(defaultPath);
    SingleInstanceLock holder(root() + QStringLiteral("/instance.lock"));
    SingleInstanceLock second(root() + QStringLiteral("/instance.lock"));
    ASSERT_EQ(holder.tryAcquire(), SingleInstanceLock::Status::acquired);
    ASSERT_EQ(second.tryAcquire(), SingleInstanceLock::Status::heldElsewhere);

    auto refused = BrenluxStore::makeDefault(second);
    EXPECT_FALSE(refused->isUsable());
    EXPECT_TRUE(refused->loadError());
    EXPECT_FALSE(refused->save({pin("a", "A")}));
    EXPECT_FALSE(QFileInfo::exists(defaultPath));

    // Without a private runtime folder no lock can be taken: the stores say so, not that
    // another copy owns them.
    SingleInstanceLock nowhere {QString()};
    ASSERT_EQ(nowhere.tryAcquire(), SingleInstanceLock::Status::failed);
    auto unlocked = BrenluxStore::makeDefault(nowhere);
    EXPECT_FALSE(unlocked->isUsable());
    ASSERT_TRUE(unlocked->loadError());
    EXPECT_TRUE(unlocked->loadError()->contains(QStringLiteral("no private runtime folder")))
        << unlocked->loadError()->toStdString();
    EXPECT_FALSE(unlocked->loadError()->contains(QStringLiteral("another copy")))
        << unlocked->loadError()->toStdString();
    EXPECT_EQ(*refused->loadError(), QStringLiteral("another copy of Brenlux owns the stores"));

    auto owned = BrenluxStore::makeDefault(holder);
    EXPECT_EQ(owned->location(), StoreLocation::file(defaultPath));
    EXPECT_TRUE(owned->save({pin("a", "A")}));
    EXPECT_TRUE(QFileInfo::exists(defaultPath));
}

TEST_F(BrenluxStoreTest, AFileOfAnotherModelVersionIsLeftAlone)
{
    {
        BrenluxStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({pin("a", "A")}));
    }
    {
        RawDatabase raw(path());
        raw.exec(QStringLiteral("UPDATE Z_METADATA SET value = 'BrenluxModelV9' WHERE key = 'modelVersion'"));
    }
    BrenluxStore store(StoreLocation::file(path()));
    ASSERT_TRUE(store.loadError());
    EXPECT_TRUE(store.loadError()->contains(QStringLiteral("BrenluxModelV9")));
    EXPECT_TRUE(store.loadAll().isEmpty());
    EXPECT_FALSE(store.save({}));
    EXPECT_TRUE(store.damagedCopyPath().isEmpty());
    RawDatabase raw(path());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM PinnedApp")).value(0).value(0).toInt(), 1);
}

} // namespace
