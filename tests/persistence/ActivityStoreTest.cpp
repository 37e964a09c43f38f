#include "persistence/ActivityStore.h"

#include "persistence/StoreTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using namespace brenlux;
using brenlux::test::RawDatabase;

namespace {

class ActivityStoreTest : public brenlux::test::StoreFolderFixture {
protected:
    QString path() const { return storePath(QStringLiteral("Activity.sqlite")); }
};

TEST_F(ActivityStoreTest, DayKeysArePaddedSoTheySortByDate)
{
    EXPECT_EQ(activityDayKey(QDate(2026, 3, 2)), QStringLiteral("2026-03-02"));
    EXPECT_EQ(activityDayKey(QDate(987, 11, 30)), QStringLiteral("0987-11-30"));
    EXPECT_LT(activityDayKey(QDate(2026, 2, 28)), activityDayKey(QDate(2026, 3, 1)));
}

TEST_F(ActivityStoreTest, SavingADayReplacesOnlyThatDay)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ActivityDays before = {
        {"2026-03-01", {{"w", {"W", 10}}}},
        {"2026-03-02", {{"x", {"X", 5}}, {"z", {"Z", 7}}}},
    };
    const struct {
        const char* name;
        ActivityDays saved;
        ActivityDays loaded;
    } cases[] = {
        {"day replaced, other day kept",
         {{"2026-03-02", {{"x", {"X", 6}}, {"y", {"Y", 1.5}}}}},
         {{"2026-03-01", {{"w", {"W", 10}}}}, {"2026-03-02", {{"x", {"X", 6}}, {"y", {"Y", 1.5}}}}}},
        {"only zero seconds removes the day",
         {{"2026-03-02", {{"x", {"X", 0}}}}},
         {{"2026-03-01", {{"w", {"W", 10}}}}}},
        {"empty bundle identifier, negative, infinite and NaN seconds are not written",
         {{"2026-03-02", {{"", {"Nobody", 3}}, {"neg", {"Neg", -1}}, {"inf", {"Inf", inf}}, {"nan", {"NaN", nan}}, {"x", {"X", 2}}}}},
         {{"2026-03-01", {{"w", {"W", 10}}}}, {"2026-03-02", {{"x", {"X", 2}}}}}},
        {"a new day is added", {{"2026-03-03", {{"q", {"", 1}}}}},
         {{"2026-03-01", {{"w", {"W", 10}}}}, {"2026-03-02", {{"x", {"X", 5}}, {"z", {"Z", 7}}}}, {"2026-03-03", {{"q", {"", 1}}}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QFile::remove(path());
        {
            ActivityStore store(StoreLocation::file(path()));
            ASSERT_TRUE(store.save(before));
            EXPECT_TRUE(store.save(testCase.saved));
            EXPECT_FALSE(store.lastSaveError());
        }
        EXPECT_EQ(ActivityStore(StoreLocation::file(path())).loadAll(), testCase.loaded);
    }
}

TEST_F(ActivityStoreTest, AnEmptyMapTouchesNothing)
{
    ActivityStore store(StoreLocation::file(path()));
    ASSERT_TRUE(store.save({{"2026-03-01", {{"w", {"W", 10}}}}}));
    EXPECT_TRUE(store.save({}));
    EXPECT_EQ(store.loadAll().size(), 1);

    QFile blocker(root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ActivityStore unusable(StoreLocation::file(root() + QStringLiteral("/blocker/Activity.sqlite")));
    EXPECT_FALSE(unusable.save({}));
    EXPECT_FALSE(unusable.deleteMatching(std::nullopt));
    EXPECT_TRUE(unusable.loadAll().isEmpty());
}

TEST_F(ActivityStoreTest, DeletingBeforeADayKeepsThatDay)
{
    ActivityStore store(StoreLocation::file(path()));
    ASSERT_TRUE(store.save({{"2025-12-31", {{"a", {"A", 1}}}}, {"2026-03-01", {{"b", {"B", 2}}}}, {"2026-03-02", {{"c", {"C", 3}}}}}));
    EXPECT_TRUE(store.deleteMatching(ActivityDayFilter::before("2026-03-02")));
    EXPECT_EQ(store.loadAll(), (ActivityDays{{"2026-03-02", {{"c", {"C", 3}}}}}));
    EXPECT_TRUE(store.deleteMatching(std::nullopt));
    EXPECT_TRUE(store.loadAll().isEmpty());
}

TEST_F(ActivityStoreTest, StoredRowsOutsideTheRulesAreNotReturned)
{
    {
        ActivityStore store(StoreLocation::file(path()));
        ASSERT_TRUE(store.save({{"2026-03-01", {{"a", {"A", 1}}}}}));
        RawDatabase raw(path());
        const QString insert = QStringLiteral("INSERT INTO DayUsage (day, bundleIdentifier, name, seconds) VALUES (?, ?, ?, ?)");
        raw.exec(insert, {"2026-03-01", "zero", "Zero", 0.0});
        raw.exec(insert, {"2026-03-01", "negative", "Negative", -4.0});
        raw.exec(insert, {QStringLiteral(""), "noday", "No day", 4.0});
        raw.exec(insert, {"2026-03-01", "huge", "Huge", QStringLiteral("Inf")});
        raw.exec(insert, {"2026-03-01", "whole", "Whole", 12});
    }
    ActivityStore store(StoreLocation::file(path()));
    EXPECT_EQ(store.loadAll(), (ActivityDays{{"2026-03-01", {{"a", {"A", 1}}, {"zero", {"Zero", 0}}, {"whole", {"Whole", 12}}}}}));
}

} // namespace
