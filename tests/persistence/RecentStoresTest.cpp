#include "persistence/RecentTabsStore.h"
#include "persistence/RecentsStore.h"

#include "persistence/StoreTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::RawDatabase;

namespace {

QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, minute), Qt::UTC);
}

RecentVisitRecord visit(const QString& id, const QString& name = QStringLiteral("Files"), int minute = 0)
{
    return {id, QStringLiteral("org.gnome.Nautilus"), name, at(minute)};
}

RecentTabVisitRecord tab(const QString& id, const QString& url = QStringLiteral("https://example.org/"),
                         const QString& title = QStringLiteral("Example"))
{
    return {id, QStringLiteral("firefox"), QStringLiteral("Firefox"), title, url, at(3)};
}

class RecentStoresTest : public brenlux::test::StoreFolderFixture {
protected:
    QString visitsPath() const { return storePath(QStringLiteral("Recents.sqlite")); }
    QString tabsPath() const { return storePath(QStringLiteral("RecentTabs.sqlite")); }
};

TEST_F(RecentStoresTest, VisitsAreWrittenWholeAndTheFirstRepeatedIdWins)
{
    const auto a = visit("visit.a", "Files", 1);
    const auto b = visit("visit.b", "", 2);
    const auto c = visit("visit.a", "Files again", 3);
    const struct {
        const char* name;
        QList<RecentVisitRecord> saved;
        QList<RecentVisitRecord> loaded;
    } cases[] = {
        {"repeat dropped", {a, b, c}, {a, b}},
        {"order kept, empty name kept", {b, a}, {b, a}},
        {"empty list empties", {}, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        {
            RecentsStore store(StoreLocation::file(visitsPath()));
            ASSERT_TRUE(store.save({visit("visit.old")}));
            EXPECT_TRUE(store.save(testCase.saved));
            EXPECT_FALSE(store.lastSaveError());
        }
        EXPECT_EQ(RecentsStore(StoreLocation::file(visitsPath())).loadAll(), testCase.loaded);
    }
}

TEST_F(RecentStoresTest, TabsWithARepeatedIdAreRefusedWhole)
{
    RecentTabsStore store(StoreLocation::file(tabsPath()));
    const QList<RecentTabVisitRecord> kept = {tab("tabvisit.p"), tab("tabvisit.q", "https://example.org/q", QString(""))};
    ASSERT_TRUE(store.save(kept));
    EXPECT_FALSE(store.save({tab("tabvisit.x"), tab("tabvisit.y"), tab("tabvisit.x")}));
    EXPECT_EQ(store.loadAll(), kept);
    EXPECT_EQ(RecentTabsStore(StoreLocation::file(tabsPath())).loadAll(), kept);
    EXPECT_TRUE(store.save({}));
    EXPECT_TRUE(store.loadAll().isEmpty());
}

TEST_F(RecentStoresTest, RowsMissingARequiredTextAreSkipped)
{
    {
        RecentTabsStore tabs(StoreLocation::file(tabsPath()));
        RecentsStore visits(StoreLocation::file(visitsPath()));
        ASSERT_TRUE(tabs.save({tab("tabvisit.ok")}));
        ASSERT_TRUE(visits.save({visit("visit.ok")}));
    }
    {
        RawDatabase raw(tabsPath());
        const QString insert = QStringLiteral("INSERT INTO RecentTabVisit (id, bundleIdentifier, appName, title, url, visitedAt, position) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)");
        const qint64 when = at(0).toMSecsSinceEpoch();
        raw.exec(insert, {"tabvisit.no-url", "firefox", "Firefox", "T", QStringLiteral(""), when, 1});
        raw.exec(insert, {"tabvisit.no-title", "firefox", "Firefox", QStringLiteral(""), "https://a.example/", when, 2});
        raw.exec(insert, {"tabvisit.no-app", QStringLiteral(""), "Firefox", "T", "https://a.example/", when, 3});
        RawDatabase rawVisits(visitsPath());
        rawVisits.exec(QStringLiteral("INSERT INTO RecentVisit (id, bundleIdentifier, name, visitedAt, position) VALUES (?, ?, ?, ?, ?)"),
                       {QStringLiteral(""), "firefox", "Firefox", when, 1});
        rawVisits.exec(QStringLiteral("INSERT INTO RecentVisit (id, bundleIdentifier, name, visitedAt, position) VALUES (?, ?, ?, ?, ?)"),
                       {"visit.text-date", "firefox", "Firefox", "noon", 2});
    }
    RecentTabsStore tabs(StoreLocation::file(tabsPath()));
    QList<QString> ids;
    for (const auto& record : tabs.loadAll()) {
        ids << record.id;
    }
    EXPECT_EQ(ids, (QList<QString>{"tabvisit.ok", "tabvisit.no-title"}));
    EXPECT_EQ(RecentsStore(StoreLocation::file(visitsPath())).loadAll(), QList<RecentVisitRecord>{visit("visit.ok")});
}

TEST_F(RecentStoresTest, AnUnmakeableFolderLeavesBothStoresEmptyAndRefusingWrites)
{
    QFile blocker(root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecentsStore visits(StoreLocation::file(root() + QStringLiteral("/blocker/Recents.sqlite")));
    RecentTabsStore tabs(StoreLocation::file(root() + QStringLiteral("/blocker/RecentTabs.sqlite")));
    EXPECT_TRUE(visits.loadAll().isEmpty());
    EXPECT_TRUE(tabs.loadAll().isEmpty());
    EXPECT_FALSE(visits.save({visit("visit.a")}));
    EXPECT_FALSE(tabs.save({tab("tabvisit.a")}));
    EXPECT_FALSE(visits.save({}));
    EXPECT_FALSE(tabs.save({}));
    EXPECT_TRUE(tabs.loadError());
}

} // namespace
