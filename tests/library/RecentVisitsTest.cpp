#include "LibraryRows.h"

#include "persistence/RecentVisits.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

class ManualActivations final : public AppActivationSource {
public:
    void start() override { ++starts; }
    void activate(const QString& id) { onActivate(id, id.toUpper()); }
    int starts = 0;
};

// The real tab store, checking that it is never handed a repeated id.
class CheckedTabStore final : public RecentTabsStoring {
public:
    explicit CheckedTabStore(const QString& path) : store(StoreLocation::file(path)) {}
    QList<RecentTabVisitRecord> loadAll() const override { return store.loadAll(); }
    bool save(const QList<RecentTabVisitRecord>& tabs) override
    {
        if (refuse) {
            return false;
        }
        QSet<QString> ids;
        for (const auto& tab : tabs) {
            EXPECT_FALSE(ids.contains(tab.id)) << tab.id.toStdString();
            ids.insert(tab.id);
        }
        ++saves;
        return store.save(tabs);
    }
    RecentTabsStore store;
    int saves = 0;
    bool refuse = false; // every save fails, as on a full disk
};

// The real app-visit store, or a refusal of every save while `refuse` is set.
class RefusableVisitStore final : public RecentVisitsStoring {
public:
    explicit RefusableVisitStore(RecentsStore& store) : m_store(store) {}
    QList<RecentVisitRecord> loadAll() const override { return m_store.loadAll(); }
    bool save(const QList<RecentVisitRecord>& visits) override { return !refuse && m_store.save(visits); }
    bool refuse = false;

private:
    RecentsStore& m_store;
};

struct RecentsFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualClock clock {QDateTime(QDate(2026, 1, 5), QTime(23, 50), QTimeZone::utc())};
    ManualScheduler scheduler {&clock};
    RecentsStore store {StoreLocation::file(dir.filePath(QStringLiteral("Recents.sqlite")))};
    CheckedTabStore tabStore {dir.filePath(QStringLiteral("RecentTabs.sqlite"))};
    RefusableVisitStore visitStore {store};
    ManualActivations activations;
    LibraryModel model {{}, {}, clock, scheduler};
    std::unique_ptr<RecentVisits> visits;

    void startVisits()
    {
        visits = std::make_unique<RecentVisits>(visitStore, &tabStore, activations, clock, QTimeZone::utc(),
                                                [](const QString&) { return std::optional<QString>(); });
        visits->start(model);
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (const auto& row : model.content().recents) {
            titles << row.title;
        }
        return titles;
    }
};

} // namespace

// Each case starts from its stored visits (none unless given) and records the steps in order.
TEST_F(RecentsFixture, DedupeAndCaps)
{
    struct Step {
        QString app;    // an app activation, or
        QString url;    // a tab visit in `browser`
        QString browser;
        std::chrono::seconds advance {1};
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        int apps;
        int tabs;
        QString firstURL;
        QString firstBrowser;
        // Visits already stored before the steps, one second apart, the newest a second ago:
        // the caps are reached by the last step without recording hundreds of steps one by one.
        int storedApps = 0;
        int storedTabs = 0;
    };
    const Case cases[] = {
        {"same app twice", {{"edit"}, {"term"}, {"edit"}}, 2, 0, {}, {}},
        {"fragments", {{{}, "https://a.org/p#one", "web"}, {{}, "https://a.org/p#two", "web"}}, 0, 1,
         "https://a.org/p#two", "web"},
        {"one page in two browsers", {{{}, "https://a.org/", "web"}, {{}, "https://a.org/", "other"}}, 0, 1,
         "https://a.org/", "other"},
        {"www is another host", {{{}, "https://www.a.org/", "web"}, {{}, "https://a.org/", "web"}}, 0, 2,
         "https://a.org/", "web"},
        {"other schemes", {{{}, "file:///etc/passwd", "web"}, {{}, "about:blank", "web"}, {{}, "https:///x", "web"}},
         0, 0, {}, {}},
        {"501st app", {{"app500"}}, 500, 0, {}, {}, 500, 0},
        {"301st tab", {{{}, "https://a.org/300", "web"}}, 0, 300, "https://a.org/300", "web", 0, 300},
        {"30 days and a second", {{"old", {}, {}, 2592001s}, {"new"}}, 1, 0, {}, {}},
        {"exactly 30 days", {{"old", {}, {}, 2592000s}, {"new", {}, {}, 0s}}, 2, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<RecentVisitRecord> storedApps;
        for (int i = 0; i < c.storedApps; ++i) {
            storedApps.append({QStringLiteral("visit.%1").arg(i), QStringLiteral("app%1").arg(i), QStringLiteral("App"),
                               clock.now().addSecs(i - c.storedApps)});
        }
        QList<RecentTabVisitRecord> storedTabs;
        for (int i = 0; i < c.storedTabs; ++i) {
            storedTabs.append({QStringLiteral("tab.%1").arg(i), QStringLiteral("web"), QStringLiteral("web"),
                               QStringLiteral("T"), QStringLiteral("https://a.org/%1").arg(i),
                               clock.now().addSecs(i - c.storedTabs)});
        }
        store.save(storedApps);
        tabStore.save(storedTabs);
        startVisits();
        EXPECT_EQ(visits->visits().size(), c.storedApps);
        EXPECT_EQ(visits->tabs().size(), c.storedTabs);
        for (const auto& step : c.steps) {
            if (!step.app.isEmpty()) {
                activations.activate(step.app);
            } else {
                visits->recordTab(step.browser, step.browser, QStringLiteral("T"), step.url);
            }
            clock.advance(step.advance);
        }
        EXPECT_EQ(visits->visits().size(), c.apps);
        EXPECT_EQ(visits->tabs().size(), c.tabs);
        EXPECT_EQ(store.loadAll().size(), c.apps);
        EXPECT_EQ(tabStore.loadAll().size(), c.tabs);
        if (!c.firstURL.isEmpty()) {
            EXPECT_EQ(visits->tabs().first().url, c.firstURL);
            EXPECT_EQ(visits->tabs().first().bundleIdentifier, c.firstBrowser);
        }
        EXPECT_EQ(model.content().recents.size(), c.apps + c.tabs);
    }
}

TEST_F(RecentsFixture, MidnightMovesRowsAndAClockJumpPrunes)
{
    startVisits();
    activations.activate(QStringLiteral("edit"));
    visits->recordTab(QStringLiteral("web"), QStringLiteral("Web"), QString(), QStringLiteral("https://www.a.org/x"));
    ASSERT_EQ(model.content().recents.size(), 2);
    EXPECT_EQ(model.content().recents[0].day, LibraryRecentDay::today);
    const auto& tab = model.content().recents[1];
    EXPECT_EQ(tab.title, QStringLiteral("a.org"));
    EXPECT_EQ(tab.source, QStringLiteral("Web \u00B7 a.org"));
    EXPECT_EQ(tab.app.icon.faviconHost, std::optional<QString>("www.a.org"));
    EXPECT_EQ(model.content().recents[0].pinID, std::optional<QString>("app:edit"));

    clock.advance(15min); // past midnight
    visits->pruneAndSave();
    EXPECT_EQ(model.content().recents[0].day, LibraryRecentDay::yesterday);
    clock.advance(24h);
    visits->pruneAndSave();
    EXPECT_EQ(model.content().recents[0].day, LibraryRecentDay::earlier);
    clock.setNow(clock.now().addDays(40)); // the wall clock jumps
    visits->pruneAndSave();
    EXPECT_TRUE(model.content().recents.isEmpty());
    EXPECT_TRUE(store.loadAll().isEmpty());
    EXPECT_TRUE(tabStore.loadAll().isEmpty());
}

TEST_F(RecentsFixture, LibraryRemovalsReachTheStoresAfterTheUndoTime)
{
    startVisits();
    EXPECT_EQ(activations.starts, 1);
    activations.activate(QStringLiteral("edit"));
    visits->recordTab(QStringLiteral("web"), QStringLiteral("Web"), QStringLiteral("A"), QStringLiteral("https://a.org/"));
    const QString appVisit = visits->visits().first().id;
    model.removeRecent(appVisit);
    EXPECT_EQ(store.loadAll().size(), 1);
    model.removeRecent(visits->tabs().first().id);
    model.undoRecentsAction(model.pendingRecentRemovals().last().id);
    scheduler.advance(10s);
    EXPECT_TRUE(store.loadAll().isEmpty());
    EXPECT_EQ(tabStore.loadAll().size(), 1);
    const int saves = tabStore.saves;
    model.pin({"p", "P", std::nullopt, "P", {}, LeftPanelResultKind::app}); // no recents change: no write
    EXPECT_EQ(tabStore.saves, saves);
    model.clearRecents(LibraryRecentDay::today);
    scheduler.advance(10s);
    EXPECT_TRUE(tabStore.loadAll().isEmpty());
}

// A removal whose save failed is not lost: the list stays unsaved and the next day change
// writes it, though pruning changes nothing in it.
TEST_F(RecentsFixture, AListWhoseSaveFailedIsWrittenAtTheNextDayChange)
{
    startVisits();
    activations.activate(QStringLiteral("edit"));
    visits->recordTab(QStringLiteral("web"), QStringLiteral("Web"), QStringLiteral("A"), QStringLiteral("https://a.org/"));
    ASSERT_EQ(store.loadAll().size(), 1);
    ASSERT_EQ(tabStore.loadAll().size(), 1);

    visitStore.refuse = true;
    tabStore.refuse = true;
    model.clearRecents(LibraryRecentDay::today);
    scheduler.advance(10s);
    EXPECT_TRUE(visits->visits().isEmpty());
    EXPECT_TRUE(visits->hasUnsavedVisits());
    EXPECT_TRUE(visits->hasUnsavedTabs());
    EXPECT_EQ(store.loadAll().size(), 1);

    visitStore.refuse = false;
    tabStore.refuse = false;
    visits->pruneAndSave();
    EXPECT_TRUE(store.loadAll().isEmpty());
    EXPECT_TRUE(tabStore.loadAll().isEmpty());
    EXPECT_FALSE(visits->hasUnsavedVisits());
    EXPECT_FALSE(visits->hasUnsavedTabs());
}

// A visit of two or more days ago names its day in the locale's medium date style: the month
// abbreviated, the year in full.
TEST_F(RecentsFixture, OlderVisitsNameTheirDayInTheMediumDateStyle)
{
    struct Case {
        QLocale locale;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Jan 5, 2026"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "5 Jan 2026"},
    };
    const QLocale before;
    startVisits();
    activations.activate(QStringLiteral("edit"));
    clock.advance(48h);
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        visits->pruneAndSave();
        ASSERT_EQ(model.content().recents.size(), 1);
        EXPECT_EQ(model.content().recents[0].day, LibraryRecentDay::earlier);
        EXPECT_EQ(model.content().recents[0].timeAgo, QString::fromUtf8(c.text)) << qPrintable(c.locale.name());
    }
    QLocale::setDefault(before);
}

// Visits read back from the file are placed in the days and told at the times of the local zone
// the app hands over (its own), here half a day from UTC: a visit just before local midnight is
// yesterday's even where UTC still calls it today, and its time is the local one.
TEST_F(RecentsFixture, VisitsReadBackFallInTheirLocalDays)
{
    const LocalTimeZone zone("Pacific/Auckland");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QTimeZone auckland("Pacific/Auckland");
    const auto local = [&](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 1, day), QTime(hour, minute), auckland);
    };
    clock.setNow(local(6, 0, 30)); // 5 January 11:30 UTC
    struct Case {
        const char* name;
        QDateTime at;
        LibraryRecentDay day;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a", local(6, 0, 10), LibraryRecentDay::today, "00:10"},         // 5 January 11:10 UTC
        {"b", local(5, 23, 50), LibraryRecentDay::yesterday, "23:50"},    // 5 January 10:50 UTC
        {"c", local(5, 0, 5), LibraryRecentDay::yesterday, "00:05"},      // 4 January 11:05 UTC
        {"d", local(4, 23, 59), LibraryRecentDay::earlier, "4 Jan 2026"}, // 4 January 10:59 UTC
    };
    QList<RecentVisitRecord> records;
    for (const Case& c : cases) {
        records.append({QString::fromLatin1(c.name), QString::fromLatin1(c.name), QString::fromLatin1(c.name).toUpper(), c.at});
    }
    ASSERT_TRUE(store.save(records));
    visits = std::make_unique<RecentVisits>(visitStore, &tabStore, activations, clock, QTimeZone::systemTimeZone(),
                                            [](const QString&) { return std::optional<QString>(); });
    visits->start(model);
    const auto& rows = model.content().recents;
    ASSERT_EQ(rows.size(), qsizetype(cases.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                      [&](const LibraryRecentItem& item) { return item.title == QString::fromLatin1(c.name).toUpper(); });
        ASSERT_NE(row, rows.cend());
        EXPECT_EQ(row->day, c.day);
        EXPECT_EQ(row->timeAgo.toStdString(), c.text);
    }
    QLocale::setDefault(before);
}
