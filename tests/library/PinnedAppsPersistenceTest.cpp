#include "LibraryRows.h"

#include "core/RelativeTime.h"
#include "persistence/PinnedAppsPersistence.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

// The real store over a file, with a switch that makes saves fail as a full disk would.
class SwitchableStore final : public PinnedAppsStoring {
public:
    explicit SwitchableStore(const QString& path) : store(StoreLocation::file(path)) {}
    QList<PinnedAppRecord> loadAll() const override { return store.loadAll(); }
    bool save(const QList<PinnedAppRecord>& pins) override
    {
        ++attempts;
        return failing ? false : store.save(pins);
    }
    BrenluxStore store;
    bool failing = false;
    int attempts = 0;
};

QStringList storedIDs(const PinnedAppsStoring& store)
{
    QStringList ids;
    for (const auto& record : store.loadAll()) {
        ids << record.bundleIdentifier;
    }
    return ids;
}

SharedPinRequest appRequest(const QString& bundle)
{
    return {QStringLiteral("app:") + bundle, bundle.toUpper(), std::nullopt, bundle.toUpper(), {}, LeftPanelResultKind::app};
}

// One run of the app: the store file, the persistence and the model.
struct AppRun {
    AppRun(const QString& path, ManualClock& clock, ManualScheduler& scheduler)
        : store(path)
        , persistence(store, clock)
        , model(LibraryOverviewContent {{}, persistence.loadPinnedItems([](const QString& id) {
                    return std::optional<QString>(QStringLiteral("/apps/") + id + QStringLiteral(".desktop"));
                }), {}, {}, {}},
                {}, clock, scheduler)
    {
        persistence.observe(model);
    }
    SwitchableStore store;
    PinnedAppsPersistence persistence;
    LibraryModel model;
};

struct PinnedFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Brenlux.sqlite")); }
    ManualClock clock;
    ManualScheduler scheduler {&clock};
};

} // namespace

TEST_F(PinnedFixture, OnlyAppPinsSurviveARestartWithTheirFirstDate)
{
    const QDateTime firstPin = clock.now();
    {
        AppRun run(path(), clock, scheduler);
        EXPECT_TRUE(run.model.content().pinned.isEmpty());
        EXPECT_EQ(run.store.attempts, 0); // nothing written at launch
        run.model.pin({"tab:1", "Tab", "a.org", "Web", {}, LeftPanelResultKind::tab});
        run.model.pin({"window:1", "Window", std::nullopt, "Edit", {}, LeftPanelResultKind::window});
        run.model.pin(appRequest("editor"));
        EXPECT_EQ(run.store.attempts, 3);
        EXPECT_EQ(storedIDs(run.store), QStringList({"editor"}));
        // Changes that leave the pinned list equal write nothing.
        run.model.setRecents({recentRow("r")});
        EXPECT_EQ(run.store.attempts, 3);
        clock.advance(1h);
        run.model.pin(appRequest("term"));
        run.model.movePinned(QStringLiteral("app:editor"), 0);
        // Unpinned and pinned again in the same run: the first date stays.
        run.model.unpin(QStringLiteral("app:editor"));
        scheduler.advance(10s);
        run.model.pin(appRequest("editor"));
    }
    clock.advance(72h);
    AppRun again(path(), clock, scheduler);
    const auto records = again.store.loadAll();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].bundleIdentifier, QStringLiteral("editor"));
    EXPECT_EQ(records[0].pinnedAt, firstPin);
    const auto& item = again.model.content().pinned[0];
    EXPECT_EQ(item.id, QStringLiteral("app:editor"));
    EXPECT_EQ(item.app.id, QStringLiteral("pin-app.app:editor"));
    EXPECT_EQ(item.app.icon.bundlePath, std::optional<QString>("/apps/editor.desktop"));
    EXPECT_EQ(item.pinnedAt, QStringLiteral("Pinned 3 days ago"));
}

TEST_F(PinnedFixture, UndoneUnpinNeverReachesTheStore)
{
    AppRun run(path(), clock, scheduler);
    run.model.pin(appRequest("a"));
    const int attempts = run.store.attempts;
    run.model.unpin(QStringLiteral("app:a"));
    scheduler.advance(9s);
    run.model.undoUnpin(run.model.pendingUnpinRecords().first().id);
    scheduler.advance(5s);
    EXPECT_EQ(run.store.attempts, attempts);
    EXPECT_EQ(storedIDs(run.store), QStringList({"a"}));
}

TEST_F(PinnedFixture, FailingSaveBlocksNothingAndTheNextGoodSaveWritesAll)
{
    AppRun run(path(), clock, scheduler);
    run.model.pin(appRequest("a"));
    run.model.pin(appRequest("b"));
    ASSERT_EQ(storedIDs(run.store), QStringList({"b", "a"}));
    run.store.failing = true;
    run.model.unpin(QStringLiteral("app:a"));
    run.model.unpin(QStringLiteral("app:b"));
    scheduler.advance(5s);
    run.model.undoUnpin(run.model.pendingUnpinID(QStringLiteral("app:b")).value());
    scheduler.advance(5s); // a's unpin commits; its save fails
    EXPECT_EQ(run.store.store.lastSaveError(), std::nullopt); // the switch, not the file, failed
    EXPECT_EQ(storedIDs(run.store), QStringList({"b", "a"}));
    EXPECT_EQ(run.model.pinMarker(QStringLiteral("app:a")), LeftPanelPinMarker::none);
    EXPECT_EQ(run.model.pinMarker(QStringLiteral("app:b")), LeftPanelPinMarker::pinned);
    run.store.failing = false;
    run.model.pin(appRequest("c"));
    EXPECT_EQ(storedIDs(run.store), QStringList({"c", "b"})); // a is not revived
}

TEST_F(PinnedFixture, AFailedSaveIsNotCountedAndTheNextChangeTriesAgain)
{
    AppRun run(path(), clock, scheduler);
    run.model.pin(appRequest("a"));
    run.model.pin(appRequest("b"));
    EXPECT_EQ(run.persistence.saves(), 2);
    run.store.failing = true;
    EXPECT_FALSE(run.persistence.savePinned(run.model.content().pinned));
    run.model.unpin(QStringLiteral("app:a"));
    scheduler.advance(10s); // the unpin commits; its save fails
    EXPECT_EQ(run.persistence.saves(), 2);
    EXPECT_EQ(storedIDs(run.store), QStringList({"b", "a"}));
    run.store.failing = false;
    // A change that leaves the pinned list as it is still writes the list that is not stored yet.
    const int attempts = run.store.attempts;
    run.model.setRecents({recentRow("r")});
    EXPECT_EQ(run.store.attempts, attempts + 1);
    EXPECT_EQ(run.persistence.saves(), 3);
    EXPECT_EQ(storedIDs(run.store), QStringList({"b"}));
    // Once stored, such changes write nothing.
    run.model.setRecents({recentRow("s")});
    EXPECT_EQ(run.store.attempts, attempts + 1);
    EXPECT_TRUE(run.persistence.savePinned(run.model.content().pinned));
    EXPECT_EQ(run.persistence.saves(), 4);
}

// Every pin change, made through the library over a file of 40 pins saved as earlier versions
// saved it, leaves the file holding the library's app pins in the library's order: nothing
// lost, nothing moved. Each step starts where the one before ended.
TEST_F(PinnedFixture, PinChangesKeepEveryOtherPinInItsPlaceInTheFile)
{
    {
        BrenluxStore earlier(StoreLocation::file(path()));
        QList<PinnedAppRecord> records;
        for (int i = 0; i < 40; ++i) {
            records.append({QStringLiteral("app%1").arg(i), QStringLiteral("App %1").arg(i), clock.now().addDays(-i)});
        }
        ASSERT_TRUE(earlier.save(records));
    }
    AppRun run(path(), clock, scheduler);
    const auto unpinNow = [&](const QString& bundle) {
        run.model.unpin(QStringLiteral("app:") + bundle);
        scheduler.advance(10s);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a new pin goes first", [&] { run.model.pin(appRequest("new1")); }},
        {"another new pin", [&] { run.model.pin(appRequest("new2")); }},
        {"an unpin in the middle", [&] { unpinNow(QStringLiteral("app20")); }},
        {"the last pin to the top", [&] { run.model.movePinnedToTop(QStringLiteral("app:app39")); }},
        {"a move down", [&] { run.model.movePinned(QStringLiteral("app:app39"), 10); }},
        {"a move between neighbours", [&] { run.model.movePinned(QStringLiteral("app:app5"), 1); }},
        {"again between the same neighbours", [&] { run.model.movePinned(QStringLiteral("app:app6"), 1); }},
        {"a move to the end", [&] { run.model.movePinned(QStringLiteral("app:new2"), 39); }},
        {"a tab pin changes no app pin", [&] { run.model.pin({"tab:1", "Tab", "a.org", "Web", {}, LeftPanelResultKind::tab}); }},
        {"the first unpinned", [&] { unpinNow(QStringLiteral("app0")); }},
        {"an unpinned app pinned again", [&] { run.model.pin(appRequest("app20")); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        QStringList expected;
        for (const auto& item : run.model.content().pinned) {
            if (item.kind == LibraryPinnedKind::app) {
                expected << libraryBundleID(item.id).value_or(QString());
            }
        }
        EXPECT_EQ(storedIDs(BrenluxStore(StoreLocation::file(path()))), expected);
    }
}

// Pins read at launch each get the "Pinned …" line of their own date, also where several pins
// share a day and where one is less than a day old.
TEST_F(PinnedFixture, EachLoadedPinTellsItsOwnDate)
{
    const QDateTime now = clock.now();
    const QList<QDateTime> dates = {
        now.addSecs(-120),       now.addSecs(-3 * 3600),  now.addSecs(-23 * 3600),   now.addSecs(-25 * 3600),
        now.addSecs(-49 * 3600), now.addSecs(-50 * 3600), now.addDays(-3),           now.addDays(-3).addSecs(-3600),
        now.addDays(-9),         now.addDays(-40),        now.addDays(-400),         now.addSecs(3600),
    };
    {
        BrenluxStore store(StoreLocation::file(path()));
        QList<PinnedAppRecord> records;
        for (int i = 0; i < dates.size(); ++i) {
            records.append({QStringLiteral("app%1").arg(i), QStringLiteral("App %1").arg(i), dates[i]});
        }
        ASSERT_TRUE(store.save(records));
    }
    AppRun run(path(), clock, scheduler);
    const auto& pinned = run.model.content().pinned;
    ASSERT_EQ(pinned.size(), dates.size());
    for (int i = 0; i < dates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pinned[i].pinnedAt, QStringLiteral("Pinned ") + relativeDateTimeText(dates[i], now));
    }
    EXPECT_EQ(pinned[1].pinnedAt, QStringLiteral("Pinned 3 hours ago"));
    EXPECT_EQ(pinned[6].pinnedAt, QStringLiteral("Pinned 3 days ago"));
}

namespace {

// A test run with the process's local time in a zone half a day from UTC.
struct FarZoneFixture : PinnedFixture {
    LocalTimeZone zone {"Pacific/Auckland"};
};

} // namespace

// The days of pins read from the file are local days: pins on either side of local midnight,
// around the hour that a change of daylight saving time repeats, and in an order that jumps
// between days, each tell the day they fall on in the zone, not in UTC.
TEST_F(FarZoneFixture, LoadedPinsTellTheirLocalDay)
{
    const QTimeZone auckland("Pacific/Auckland");
    ASSERT_TRUE(auckland.isValid());
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Pacific/Auckland"));
    // Daylight saving time ends at 03:00 on 5 April 2026 (back to 02:00): that day has 25 hours.
    const auto local = [&](int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, 4, day), QTime(hour, minute, second), auckland);
    };
    clock.setNow(local(7, 1, 0)); // 6 April 13:00 UTC
    const QDateTime fallBack = local(5, 2, 30);
    struct Case {
        QDateTime at;
        const char* text;
    };
    const std::vector<Case> cases = {
        {local(5, 23, 59), "Pinned 2 days ago"},                // 5 April 11:59 UTC
        {local(4, 23, 59, 59), "Pinned 3 days ago"},            // 4 April 10:59 UTC (daylight time)
        {local(6, 0, 0), "Pinned 1 day ago"},                   // 5 April 12:00 UTC
        {local(5, 0, 0), "Pinned 2 days ago"},                  // 4 April 11:00 UTC
        {fallBack, "Pinned 2 days ago"},                        // the first 02:30
        {fallBack.addSecs(3600), "Pinned 2 days ago"},          // the second 02:30
        {local(4, 23, 59, 59).addSecs(-60), "Pinned 3 days ago"},
        {local(6, 0, 0).addMSecs(-1), "Pinned 2 days ago"},     // the last instant of 5 April
        {local(3, 12, 0), "Pinned 4 days ago"},
    };
    {
        BrenluxStore store(StoreLocation::file(path()));
        QList<PinnedAppRecord> records;
        for (int i = 0; i < int(cases.size()); ++i) {
            records.append({QStringLiteral("app%1").arg(i), QStringLiteral("App %1").arg(i), cases[i].at});
        }
        ASSERT_TRUE(store.save(records));
    }
    AppRun run(path(), clock, scheduler);
    const auto& pinned = run.model.content().pinned;
    ASSERT_EQ(pinned.size(), qsizetype(cases.size()));
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].at.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(pinned[i].pinnedAt.toStdString(), cases[i].text);
    }
}
