#include "persistence/SandboxMigration.h"

#include "core/Clock.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "persistence/BrenluxStore.h"
#include "persistence/StoreTestSupport.h"
#include "preferences/UserDefaultsPreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brenlux;
using brenlux::test::InMemoryPreferenceStore;
using brenlux::test::RawDatabase;

namespace {

// The live operations with one chosen step made to fail.
class FailingFileOperations : public LocalMigrationFileOperations {
public:
    QString failCopyOf;   // file name whose copy fails
    QString failMoveOf;   // file name whose move out of the staging folder fails
    bool failListing = false;

    std::optional<QStringList> list(const QString& folder) const override
    {
        if (failListing && folder.endsWith(QLatin1String("/data/Brenlux"))) {
            return std::nullopt;
        }
        return LocalMigrationFileOperations::list(folder);
    }
    bool copyFile(const QString& from, const QString& to) override
    {
        return QFileInfo(from).fileName() != failCopyOf && LocalMigrationFileOperations::copyFile(from, to);
    }
    bool move(const QString& from, const QString& to) override
    {
        if (from.contains(QLatin1String("/.migrating-")) && QFileInfo(from).fileName() == failMoveOf) {
            return false;
        }
        return LocalMigrationFileOperations::move(from, to);
    }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SandboxMigrationTest : public brenlux::test::StoreFolderFixture {
protected:
    SandboxMigrationTest()
        : paths(SandboxMigrationPaths::flatpak(root() + QStringLiteral("/home"), QString::fromLatin1(kBrenluxAppId),
                                               root() + QStringLiteral("/data/Brenlux")))
    {
    }

    SandboxMigrationReport run() { return migrateFromSandboxIfNeeded(defaults, paths, files, clock); }
    QString oldStore(const QString& name) const { return paths.oldStoresFolder + QLatin1Char('/') + name; }
    QString newStore(const QString& name) const { return paths.newStoresFolder + QLatin1Char('/') + name; }
    QStringList newEntries() const
    {
        return QDir(paths.newStoresFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QVariant pendingStores() const { return defaults.object(QString::fromLatin1(kMigrationPendingStoresKey)); }
    bool migrated() const { return defaults.object(QString::fromLatin1(kMigratedFromSandboxKey)) == QVariant(true); }

    // A real pinned-apps store file, holding the given pins.
    void makeStore(const QString& path, const QList<PinnedAppRecord>& pins)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        BrenluxStore store(StoreLocation::file(path));
        ASSERT_TRUE(store.save(pins));
    }

    SandboxMigrationPaths paths;
    InMemoryPreferenceStore defaults;
    FailingFileOperations files;
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1'790'000'000, Qt::UTC)};
};

TEST_F(SandboxMigrationTest, DoesNothingOnceMigrated)
{
    defaults.setBool(QString::fromLatin1(kMigratedFromSandboxKey), true);
    defaults.writes.clear();
    writeFile(oldStore(QStringLiteral("Recents.sqlite")), "rows");
    writeFile(paths.oldPreferencesFile, UserDefaultsPreferenceStore::encode({{"closeDelay", 2.5}}));
    EXPECT_EQ(run(), SandboxMigrationReport{});
    EXPECT_TRUE(defaults.writes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(paths.newStoresFolder));
}

TEST_F(SandboxMigrationTest, AFreshInstallIsMigratedAtOnce)
{
    EXPECT_EQ(run(), SandboxMigrationReport{});
    EXPECT_TRUE(migrated());
    EXPECT_FALSE(pendingStores().isValid());
}

TEST_F(SandboxMigrationTest, PreferencesAreCopiedKeyByKeyWithoutOverwriting)
{
    writeFile(paths.oldPreferencesFile,
              UserDefaultsPreferenceStore::encode({{"screenEdge", QStringLiteral("right")},
                                                   {"closeDelay", qint64(3)},
                                                   {"reduceMotion", true},
                                                   {"lastSession", QByteArray("{}")},
                                                   {"migratedFromSandbox", false}}));
    defaults.setObject(QStringLiteral("screenEdge"), QStringLiteral("left"));
    EXPECT_EQ(run(), SandboxMigrationReport{});
    EXPECT_EQ(defaults.object(QStringLiteral("screenEdge")), QVariant(QStringLiteral("left")));
    EXPECT_EQ(defaults.object(QStringLiteral("closeDelay")), QVariant(qint64(3)));
    EXPECT_EQ(defaults.object(QStringLiteral("closeDelay")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(defaults.object(QStringLiteral("lastSession")), QVariant(QByteArray("{}")));
    EXPECT_EQ(defaults.object(QStringLiteral("reduceMotion")), QVariant(true));
    EXPECT_TRUE(migrated());
    // Written once, by the run itself, never copied from the old file.
    EXPECT_EQ(defaults.writes.count(QStringLiteral("migratedFromSandbox")), 1);
}

TEST_F(SandboxMigrationTest, UnreadablePreferencesAreAnErrorButTheStoresStillMove)
{
    writeFile(paths.oldPreferencesFile, "<plist>not json</plist>");
    writeFile(oldStore(QStringLiteral("Recents.sqlite")), "recents");
    const SandboxMigrationReport report = run();
    EXPECT_EQ(report.errors, QStringList{QStringLiteral("preferences unreadable")});
    EXPECT_EQ(contents(newStore(QStringLiteral("Recents.sqlite"))), QByteArray("recents"));
    EXPECT_FALSE(migrated());
    EXPECT_FALSE(pendingStores().isValid());
}

TEST_F(SandboxMigrationTest, OnlyRegularVisibleFilesAreCopiedGroupedByStore)
{
    writeFile(oldStore(QStringLiteral("Recents.sqlite")), "main");
    writeFile(oldStore(QStringLiteral("Recents.sqlite-wal")), "log");
    writeFile(oldStore(QStringLiteral(".DS_Store")), "hidden");
    writeFile(root() + QStringLiteral("/secret"), "not ours");
    ASSERT_TRUE(QFile::link(root() + QStringLiteral("/secret"), oldStore(QStringLiteral("Link.sqlite"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(oldStore(QStringLiteral("Pipe.sqlite"))).constData(), 0600), 0);
    QDir().mkpath(oldStore(QStringLiteral("Folder.sqlite")));

    EXPECT_EQ(run(), SandboxMigrationReport{});
    EXPECT_EQ(newEntries(), (QStringList{QStringLiteral("Recents.sqlite"), QStringLiteral("Recents.sqlite-wal")}));
    EXPECT_EQ(contents(newStore(QStringLiteral("Recents.sqlite-wal"))), QByteArray("log"));
    EXPECT_TRUE(QFileInfo::exists(oldStore(QStringLiteral("Recents.sqlite"))));
    EXPECT_TRUE(migrated());
}

TEST_F(SandboxMigrationTest, StoreNamesAndGroups)
{
    EXPECT_EQ(storeName(QStringLiteral("Recents.sqlite-wal")), QStringLiteral("Recents.sqlite"));
    EXPECT_EQ(storeName(QStringLiteral("Recents.sqlite-shm")), QStringLiteral("Recents.sqlite"));
    EXPECT_EQ(storeName(QStringLiteral("odd-shm-wal")), QStringLiteral("odd-shm"));
    EXPECT_EQ(storeName(QStringLiteral("Brenlux.sqlite")), QStringLiteral("Brenlux.sqlite"));
    const auto groups = groupFilesByStore({"B.sqlite-wal", "A.sqlite", "B.sqlite", "A.sqlite-shm"});
    EXPECT_EQ(groups.keys(), (QStringList{"A.sqlite", "B.sqlite"}));
    EXPECT_EQ(groups.value("B.sqlite"), (QStringList{"B.sqlite-wal", "B.sqlite"}));
}

TEST_F(SandboxMigrationTest, NewStoresAreKeptOrReplacedByWhetherTheyArePendingAndHoldData)
{
    const QList<PinnedAppRecord> oldPins = {{"old.app", "Old", QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)}};
    const QList<PinnedAppRecord> newPins = {{"new.app", "New", QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC)}};
    const struct {
        const char* name;
        QVariant pending;
        bool newHoldsData;
        bool replaced;
        QStringList keptNewer;
    } cases[] = {
        {"not pending: left alone", QVariant(), false, false, {}},
        {"pending and empty: moved aside and replaced", QVariantList{"Brenlux.sqlite"}, false, true, {}},
        {"every store pending and empty: replaced", QVariantList{"*"}, false, true, {}},
        {"pending but holding data: kept", QVariantList{"Brenlux.sqlite"}, true, false, {"Brenlux.sqlite"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        defaults = InMemoryPreferenceStore();
        if (testCase.pending.isValid()) {
            defaults.setObject(QString::fromLatin1(kMigrationPendingStoresKey), testCase.pending);
        }
        makeStore(oldStore(QStringLiteral("Brenlux.sqlite")), oldPins);
        makeStore(newStore(QStringLiteral("Brenlux.sqlite")), testCase.newHoldsData ? newPins : QList<PinnedAppRecord>{});
        const QByteArray newBytes = contents(newStore(QStringLiteral("Brenlux.sqlite")));

        const SandboxMigrationReport report = run();
        EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join("; ").toStdString();
        EXPECT_EQ(report.keptNewer, testCase.keptNewer);
        EXPECT_FALSE(pendingStores().isValid());
        EXPECT_TRUE(migrated());
        const QString aside = newStore(QStringLiteral("Before migration 1790000000"));
        if (testCase.replaced) {
            EXPECT_EQ(contents(aside + QStringLiteral("/Brenlux.sqlite")), newBytes);
            EXPECT_EQ(BrenluxStore(StoreLocation::file(newStore(QStringLiteral("Brenlux.sqlite")))).loadAll(), oldPins);
        } else {
            EXPECT_FALSE(QFileInfo::exists(aside));
            EXPECT_EQ(contents(newStore(QStringLiteral("Brenlux.sqlite"))), newBytes);
        }
    }
}

TEST_F(SandboxMigrationTest, TheEmptinessTestReadsWithoutChangingTheFile)
{
    const QString path = root() + QStringLiteral("/check.sqlite");
    EXPECT_TRUE(storeIsEmpty(path, files));
    {
        RawDatabase raw(path);
        raw.exec(QStringLiteral("CREATE TABLE \"we\"\"ird\" (x)"));
        raw.exec(QStringLiteral("CREATE TABLE Z_PRIMARYKEY (x)"));
        raw.exec(QStringLiteral("INSERT INTO Z_PRIMARYKEY VALUES (1)"));
    }
    const QByteArray before = contents(path);
    EXPECT_TRUE(storeIsEmpty(path, files));
    {
        RawDatabase raw(path);
        raw.exec(QStringLiteral("INSERT INTO \"we\"\"ird\" VALUES (1)"));
    }
    const QByteArray filled = contents(path);
    EXPECT_FALSE(storeIsEmpty(path, files));
    EXPECT_EQ(contents(path), filled);
    EXPECT_NE(before, filled);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));

    writeFile(root() + QStringLiteral("/garbage.sqlite"), QByteArray("not a database at all").repeated(100));
    EXPECT_FALSE(storeIsEmpty(root() + QStringLiteral("/garbage.sqlite"), files));
    // A store name that would change a file: URI is only ever a path here.
    const QString odd = root() + QStringLiteral("/odd.sqlite?mode=rwc&vfs=unix-none#x");
    {
        RawDatabase raw(odd);
        raw.exec(QStringLiteral("CREATE TABLE t (x)"));
        raw.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    const QStringList beforeCheck = QDir(root()).entryList(QDir::Files);
    EXPECT_FALSE(storeIsEmpty(odd, files));
    EXPECT_EQ(QDir(root()).entryList(QDir::Files), beforeCheck);
}

TEST_F(SandboxMigrationTest, AFailureHalfWayLeavesNoPartOfTheStoreAndIsRetried)
{
    const QStringList names = {"Activity.sqlite", "Activity.sqlite-shm", "Activity.sqlite-wal"};
    for (const QString& name : names) {
        writeFile(oldStore(name), name.toUtf8());
    }
    writeFile(oldStore(QStringLiteral("Recents.sqlite")), "recents");
    const struct {
        const char* name;
        QString failCopy;
        QString failMove;
    } cases[] = {
        {"copy of the second file fails", "Activity.sqlite-shm", {}},
        {"move of the second file out of staging fails", {}, "Activity.sqlite-shm"},
        {"move of the last file fails", {}, "Activity.sqlite-wal"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QDir(paths.newStoresFolder).removeRecursively();
        defaults = InMemoryPreferenceStore();
        files.failCopyOf = testCase.failCopy;
        files.failMoveOf = testCase.failMove;

        const SandboxMigrationReport report = run();
        EXPECT_EQ(report.errors, QStringList{QStringLiteral("Activity.sqlite couldn't be copied")});
        EXPECT_EQ(newEntries(), QStringList{QStringLiteral("Recents.sqlite")});
        EXPECT_EQ(pendingStores(), QVariant(QVariantList{QStringLiteral("Activity.sqlite")}));
        EXPECT_FALSE(migrated());

        files.failCopyOf.clear();
        files.failMoveOf.clear();
        EXPECT_EQ(run(), SandboxMigrationReport{});
        QStringList expected = names;
        expected << QStringLiteral("Recents.sqlite");
        EXPECT_EQ(newEntries(), expected);
        EXPECT_FALSE(pendingStores().isValid());
        EXPECT_TRUE(migrated());
    }
}

TEST_F(SandboxMigrationTest, FoldersThatCannotBeListedOrMadeKeepStoresPending)
{
    writeFile(oldStore(QStringLiteral("A.sqlite")), "a");
    writeFile(oldStore(QStringLiteral("B.sqlite")), "b");

    files.failListing = true;
    EXPECT_EQ(run().errors, QStringList{QStringLiteral("the old stores couldn't be listed")});
    EXPECT_EQ(pendingStores(), QVariant(QVariantList{QStringLiteral("*")}));
    defaults.setObject(QString::fromLatin1(kMigrationPendingStoresKey), QVariantList{QStringLiteral("B.sqlite")});
    run();
    EXPECT_EQ(pendingStores(), QVariant(QVariantList{QStringLiteral("B.sqlite")}));
    files.failListing = false;

    writeFile(root() + QStringLiteral("/data"), "a file where the folder should be");
    EXPECT_EQ(run().errors, QStringList{QStringLiteral("the new stores' folder couldn't be made")});
    EXPECT_EQ(pendingStores(), QVariant(QVariantList{QStringLiteral("A.sqlite"), QStringLiteral("B.sqlite")}));
    EXPECT_FALSE(migrated());
}

TEST_F(SandboxMigrationTest, FlatpakLayout)
{
    const auto flatpak = SandboxMigrationPaths::flatpak("/home/ann", "com.dorvalmenkite.brenlux", "/home/ann/.local/share/Brenlux");
    EXPECT_EQ(flatpak.oldPreferencesFile, QStringLiteral("/home/ann/.var/app/com.dorvalmenkite.brenlux/config/brenlux/defaults.json"));
    EXPECT_EQ(flatpak.oldStoresFolder, QStringLiteral("/home/ann/.var/app/com.dorvalmenkite.brenlux/data/Brenlux"));
    EXPECT_EQ(flatpak.newStoresFolder, QStringLiteral("/home/ann/.local/share/Brenlux"));
}

} // namespace
