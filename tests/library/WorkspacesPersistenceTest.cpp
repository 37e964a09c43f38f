#include "LibraryRows.h"

#include "fakes/FakeInstance.h"
#include "fakes/RecordingAppLauncher.h"
#include "persistence/LastSession.h"
#include "persistence/WorkspaceLauncher.h"
#include "persistence/WorkspacesPersistence.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

struct WorkspacesFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    WorkspacesStore store {StoreLocation::file(dir.filePath(QStringLiteral("Workspaces.sqlite")))};
};

using RecordingLauncher = RecordingAppLauncher;

} // namespace

TEST_F(WorkspacesFixture, RowsRoundTripWithoutTabsOrTheLastSession)
{
    store.save({{"w1", "Work", {{"edit", "Edit"}, {"gone", "Gone"}}, clock.now().addDays(-3)},
                {"w2", "Play", {}, std::nullopt}});
    WorkspacesPersistence persistence(store, clock);
    const auto rows = persistence.loadWorkspaces([](const QString& id) {
        return id == QLatin1String("edit") ? std::optional<QString>("/apps/edit.desktop") : std::nullopt;
    });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].lastOpened, QStringLiteral("Last opened 3 days ago"));
    EXPECT_EQ(rows[1].lastOpened, QStringLiteral("Not opened yet"));
    EXPECT_EQ(rows[0].items[0].id, QStringLiteral("app:edit"));
    EXPECT_EQ(rows[0].items[0].icon.bundlePath, std::optional<QString>("/apps/edit.desktop"));
    EXPECT_EQ(rows[0].items[1].icon.bundlePath, std::nullopt);
    EXPECT_EQ(rows[0].details->apps, rows[0].items);

    LibraryModel model({rows, {}, {}, {}, {}}, {}, clock, scheduler);
    persistence.observe(model);
    EXPECT_EQ(persistence.saves(), 0); // the loaded list is not written back
    model.setRecents({recentRow("r")});
    EXPECT_EQ(persistence.saves(), 0);

    auto session = workspaceRow("session.last", {libraryApp("app:term")});
    model.setLastSessionWorkspace(session);
    EXPECT_EQ(persistence.saves(), 1); // the user workspaces written again, the session left out
    model.setWorkspaceCandidates({libraryApp("app:edit"), libraryApp("app:"), libraryApp("plain")},
                                 {LibraryTab {"t", "T", "a.org", libraryApp("app:web"), std::nullopt}});
    const auto id = model.createWorkspace("New", {"app:edit", "app:", "plain"}, {"t"});
    ASSERT_TRUE(id);
    const auto stored = store.loadAll();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].id, *id);
    EXPECT_EQ(stored[2].apps, QList<SavedWorkspaceAppRecord>({{"edit", "app:edit"}}));
    for (const auto& record : stored) {
        EXPECT_NE(record.id, QStringLiteral("session.last"));
    }
}

TEST(WorkspaceCandidates, FirstRowOfEachAppPin)
{
    AppListItem a;
    a.name = QStringLiteral("A");
    a.pinID = QStringLiteral("app:a");
    AppListItem again = a;
    again.name = QStringLiteral("A again");
    AppListItem bare;
    bare.pinID = QStringLiteral("app:");
    AppListItem none;
    AppListItem window;
    window.pinID = QStringLiteral("window:1");
    const auto candidates = workspaceCandidates({a, again, bare, none, window});
    ASSERT_EQ(candidates.apps.size(), 1);
    EXPECT_EQ(candidates.apps[0].name, QStringLiteral("A"));
    EXPECT_EQ(candidates.apps[0].icon, AppListIcon {});
    EXPECT_TRUE(candidates.tabs.isEmpty());
}

TEST_F(WorkspacesFixture, LauncherOpensInOrderAndKeepsTheFirstInFront)
{
    struct Case {
        const char* name;
        QStringList apps;
        QStringList running;
        QStringList installed;
        bool refuses;
        bool result;
        QStringList launched;
        QStringList notes;
    };
    const Case cases[] = {
        {"empty", {}, {}, {}, false, false, {}, {}},
        {"A running, B not", {"A", "B"}, {"A"}, {"B"}, false, true, {"B"}, {"B: launch requested", "A: activated"}},
        {"A not installed", {"A"}, {}, {}, false, false, {"A"}, {"A: not installed"}},
        {"A refuses, B launched", {"A", "B"}, {"A"}, {"B"}, true, true, {"B"},
         {"B: launch requested", "A: activate refused"}},
        {"a repeated id launches once", {"A", "B", "B", "A"}, {}, {"A", "B"}, false, true, {"B", "A"},
         {"B: launch requested", "A: launch requested"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto launcher = std::make_shared<RecordingLauncher>();
        launcher->installed = c.installed;
        std::map<QString, std::shared_ptr<FakeInstance>> running;
        for (const auto& id : c.running) {
            running[id] = makeApp(1, id);
            running[id]->activateAnswer = !c.refuses;
        }
        WorkspaceLauncher workspaceLauncher(
            [&](const QString& id) -> RunningAppInstancePtr {
                const auto it = running.find(id);
                return it == running.end() ? nullptr : it->second;
            },
            launcher, scheduler);
        int closes = 0;
        workspaceLauncher.closePanel = [&] { ++closes; };
        EXPECT_EQ(workspaceLauncher.open(c.apps), c.result);
        EXPECT_EQ(closes, c.result ? 1 : 0);
        EXPECT_EQ(launcher->launched, c.launched);
        EXPECT_EQ(workspaceLauncher.diagnostics(), c.notes);
        scheduler.advance(6s);
    }
}

TEST_F(WorkspacesFixture, FirstAppIsActivatedAgainOnceTheOthersRun)
{
    auto launcher = std::make_shared<RecordingLauncher>();
    launcher->installed = {"B"};
    std::map<QString, std::shared_ptr<FakeInstance>> running {{"A", makeApp(1, "A")}};
    WorkspaceLauncher workspaceLauncher(
        [&](const QString& id) -> RunningAppInstancePtr {
            const auto it = running.find(id);
            return it == running.end() ? nullptr : it->second;
        },
        launcher, scheduler);
    ASSERT_TRUE(workspaceLauncher.open({"A", "B"}));
    EXPECT_EQ(running["A"]->activations, 1);
    scheduler.advance(1s);
    EXPECT_EQ(running["A"]->activations, 1);
    running["B"] = makeApp(2, "B"); // B's window maps
    scheduler.advance(100ms);
    EXPECT_EQ(running["A"]->activations, 2);
    scheduler.advance(10s);
    EXPECT_EQ(running["A"]->activations, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(WorkspaceLauncherNotes, KeepsTheNewestHundred)
{
    ManualScheduler scheduler;
    WorkspaceLauncher launcher([](const QString&) { return RunningAppInstancePtr(); }, nullptr, scheduler);
    for (int i = 0; i < 101; ++i) {
        launcher.note(QString::number(i), QStringLiteral("x"));
    }
    EXPECT_EQ(launcher.diagnostics().size(), 100);
    EXPECT_EQ(launcher.diagnostics().first(), QStringLiteral("1: x"));
}

TEST(OpenTabInBrowser, OnlyCheckedIdsAndStrictAddresses)
{
    class Recorder final : public SessionTabOpening {
    public:
        void open(const QList<QUrl>& urls, const QString& browser) override { opened.append({urls, browser}); }
        QList<std::pair<QList<QUrl>, QString>> opened;
    } recorder;
    struct Case {
        QString url;
        QString browser;
        bool opens;
    };
    const Case cases[] = {
        {"https://a.org/x?q=1", "web", true},
        {"https://a.org/$(touch%20x)%22q%22", "web", true},
        {"https://a.org/$(touch x) \"q\"", "web", false}, // not a strict address
        {"a.org/no-scheme", "web", false},
        {"", "web", false},
        {"https://a.org/", "../../bin/sh", false},
        {"https://a.org/", "", false},
        {"https://a.org/", "web.desktop", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " in " + c.browser.toStdString());
        recorder.opened.clear();
        EXPECT_EQ(openTabInBrowser(recorder, c.url, c.browser), c.opens);
        ASSERT_EQ(recorder.opened.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(recorder.opened[0].first.size(), 1);
            EXPECT_EQ(recorder.opened[0].second, c.browser);
        }
    }
}

// "Last opened …" counts local days: in a zone half a day from UTC, workspaces opened on either
// side of local midnight, read back from the file, are one and two days ago where UTC would call
// both one day ago.
TEST_F(WorkspacesFixture, LastOpenedCountsLocalDays)
{
    const LocalTimeZone zone("Pacific/Auckland");
    const QTimeZone auckland("Pacific/Auckland");
    const auto local = [&](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 1, day), QTime(hour, minute), auckland);
    };
    clock.setNow(local(7, 1, 0)); // 6 January 12:00 UTC
    ASSERT_TRUE(store.save({{"w1", "Before", {}, local(5, 23, 50)},    // 5 January 10:50 UTC
                            {"w2", "After", {}, local(6, 0, 10)}}));   // 5 January 11:10 UTC
    WorkspacesPersistence persistence(store, clock);
    const auto rows = persistence.loadWorkspaces([](const QString&) { return std::optional<QString>(); });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].lastOpened.toStdString(), "Last opened 2 days ago");
    EXPECT_EQ(rows[1].lastOpened.toStdString(), "Last opened 1 day ago");
}
