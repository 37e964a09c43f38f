#include "persistence/WorkspacesStore.h"

#include "persistence/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::RawDatabase;

namespace {

SavedWorkspaceAppRecord app(const QString& id)
{
    return {id, id.toUpper()};
}

SavedWorkspaceRecord workspace(const QString& id, QList<SavedWorkspaceAppRecord> apps,
                               std::optional<QDateTime> opened = std::nullopt)
{
    return {id, QStringLiteral("Workspace ") + id, std::move(apps), opened};
}

class WorkspacesStoreTest : public brenlux::test::StoreFolderFixture {
protected:
    QString path() const { return storePath(QStringLiteral("Workspaces.sqlite")); }
};

TEST_F(WorkspacesStoreTest, SaveAndLoadRules)
{
    const QDateTime opened(QDate(2026, 2, 1), QTime(8, 30), Qt::UTC);
    const auto a = workspace("a", {app("x"), app("y"), app("x")}, opened);
    const auto b = workspace("b", {app("z"), app("y")});
    const auto c = workspace("a", {app("w")});
    const auto empty = workspace("e", {});
    const struct {
        const char* name;
        QList<SavedWorkspaceRecord> saved;
        QList<SavedWorkspaceRecord> loaded;
    } cases[] = {
        {"repeated apps kept in order; overlapping positions stay apart", {a, b}, {a, b}},
        {"repeated workspace id dropped with its apps", {a, b, c}, {a, b}},
        {"no apps, no last-opened time", {empty}, {empty}},
        {"empty list empties both entities", {}, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        {
            WorkspacesStore store(StoreLocation::file(path()));
            ASSERT_TRUE(store.save({workspace("old", {app("o")})}));
            EXPECT_TRUE(store.save(testCase.saved));
            EXPECT_FALSE(store.lastSaveError());
        }
        EXPECT_EQ(WorkspacesStore(StoreLocation::file(path())).loadAll(), testCase.loaded);
    }
    RawDatabase raw(path());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM SavedWorkspaceApp")).value(0).value(0).toInt(), 0);
}

TEST_F(WorkspacesStoreTest, AppPositionsAndMissingTimesAreStoredAsGiven)
{
    {
        WorkspacesStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({workspace("a", {app("x"), app("y"), app("x")})}));
    }
    RawDatabase raw(path());
    const auto apps = raw.rows(QStringLiteral("SELECT bundleIdentifier, position FROM SavedWorkspaceApp ORDER BY position"));
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps.at(2), (QVariantList{QStringLiteral("x"), 2}));
    EXPECT_TRUE(raw.rows(QStringLiteral("SELECT lastOpenedAt FROM SavedWorkspace")).value(0).value(0).isNull());
}

TEST_F(WorkspacesStoreTest, BadRowsAreLeftOutWhenReading)
{
    {
        WorkspacesStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({workspace("a", {app("x")})}));
        RawDatabase raw(path());
        raw.exec(QStringLiteral("INSERT INTO SavedWorkspaceApp (workspaceID, position, bundleIdentifier, name) VALUES (?, ?, ?, ?)"),
                 {"a", 1, QStringLiteral(""), "Nameless"});
        raw.exec(QStringLiteral("INSERT INTO SavedWorkspaceApp (workspaceID, position, bundleIdentifier, name) VALUES (?, ?, ?, ?)"),
                 {"gone", 0, "orphan", "Orphan"});
        raw.exec(QStringLiteral("INSERT INTO SavedWorkspace (id, name, position, lastOpenedAt) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral(""), "No id", 1, QVariant()});
        raw.exec(QStringLiteral("INSERT INTO SavedWorkspace (id, name, position, lastOpenedAt) VALUES (?, ?, ?, ?)"),
                 {"t", "Text time", 2, "yesterday"});
    }
    WorkspacesStore store(StoreLocation::file(path()));
    EXPECT_EQ(store.loadAll(), (QList<SavedWorkspaceRecord>{workspace("a", {app("x")}), {"t", "Text time", {}, std::nullopt}}));
    // The next save writes only what was read back.
    ASSERT_TRUE(store.save(store.loadAll()));
    RawDatabase raw(path());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM SavedWorkspaceApp")).value(0).value(0).toInt(), 1);
}

TEST_F(WorkspacesStoreTest, AFailedSaveLeavesBothEntitiesAsTheyWere)
{
    WorkspacesStore store(StoreLocation::file(path()));
    const QList<SavedWorkspaceRecord> good = {workspace("a", {app("x"), app("y")})};
    ASSERT_TRUE(store.save(good));
    {
        RawDatabase raw(path());
        raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SavedWorkspaceApp WHEN NEW.bundleIdentifier = 'refused' "
                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    EXPECT_FALSE(store.save({workspace("b", {app("z"), {"refused", "R"}})}));
    EXPECT_TRUE(store.lastSaveError());
    EXPECT_EQ(store.loadAll(), good);
}

} // namespace
