#include "SystemFakes.h"

#include "system/RunningAppsInventory.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

constexpr qint32 kOwnPID = 4242;

class InventoryTest : public ::testing::Test {
protected:
    std::unique_ptr<RunningAppsInventory> make(std::optional<QString> ownBundle = QStringLiteral("brenlux"))
    {
        return std::make_unique<RunningAppsInventory>(
            panel, source, [this](qint32 pid) { return identities.contains(pid) ? std::optional(identities[pid]) : std::nullopt; },
            kOwnPID, ownBundle);
    }
    void setStart(qint32 pid, qint64 seconds, qint32 micros = 0) { identities[pid] = ProcessIdentity {pid, seconds, micros}; }

    std::shared_ptr<FakeLeftPanel> panel = std::make_shared<FakeLeftPanel>();
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    QHash<qint32, ProcessIdentity> identities;
};

TEST_F(InventoryTest, OrderingRule)
{
    // Each case lists records as (launch time or none, pid, snapshot index) and the expected order.
    struct Row {
        std::optional<double> launch;
        qint32 pid;
        qsizetype index;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<int> expected;
    };
    const std::vector<Case> cases {
        {"earlier launch first", {{20, 1, 0}, {10, 2, 1}}, {1, 0}},
        {"a launch time beats none", {{std::nullopt, 1, 0}, {99, 2, 1}}, {1, 0}},
        {"equal times: lower pid", {{5, 9, 0}, {5, 3, 1}}, {1, 0}},
        {"no times: lower pid", {{std::nullopt, 9, 0}, {std::nullopt, 3, 1}}, {1, 0}},
        {"equal pid: lower snapshot index", {{std::nullopt, 3, 4}, {std::nullopt, 3, 2}}, {1, 0}},
        {"mixed", {{std::nullopt, 1, 0}, {30, 5, 1}, {10, 7, 2}, {30, 4, 3}}, {2, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<RunningAppRecord> records;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            RunningAppRecord record;
            record.instance = makeApp(c.rows[i].pid, QString::number(i));
            record.launchTime = c.rows[i].launch;
            record.snapshotIndex = c.rows[i].index;
            record.serial = static_cast<qint64>(i);
            records.push_back(record);
        }
        std::stable_sort(records.begin(), records.end(), &RunningAppsInventory::comesBefore);
        std::vector<int> order;
        for (const RunningAppRecord& record : records) {
            order.push_back(static_cast<int>(record.serial));
        }
        EXPECT_EQ(order, c.expected) << c.what;
    }
}

TEST_F(InventoryTest, ListsOtherRegularAppsOldestFirst)
{
    auto own = makeApp(kOwnPID, "brenlux", "Brenlux");
    auto ownAgain = makeApp(5000, "brenlux", "Brenlux (second)");
    auto agent = makeApp(6000, "agent", "Agent");
    agent->regular = false;
    auto dead = makeApp(6001, "dead", "Dead");
    dead->terminated = true;
    auto editor = makeApp(300, "editor", "Editor");
    auto mail = makeApp(200, "mail", "Mail");
    auto bare = makeApp(100, "", "");
    auto dated = makeApp(400, "dated", "Dated");
    dated->launched = QDateTime::fromSecsSinceEpoch(1500);
    setStart(300, 1000);
    setStart(200, 2000, 500000);
    setStart(kOwnPID, 10);
    source->apps = {own, ownAgain, agent, dead, mail, editor, bare, dated};

    auto inventory = make();
    EXPECT_TRUE(panel->rows.isEmpty());
    inventory->refresh(); // not started: nothing
    EXPECT_EQ(source->snapshots, 0);
    inventory->start();
    EXPECT_TRUE(source->started);
    const qint64 run = inventory->run();
    inventory->start(); // a second start does nothing
    EXPECT_EQ(inventory->run(), run);

    // Launch times: Editor 1000, Dated 1500 (launch date), Mail 2000.5; the bare app has none.
    EXPECT_EQ(panel->rowNames(), (QStringList {"Editor", "Dated", "Mail", "App"}));
    const auto& records = inventory->records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].launchTime, 2000.5);
    EXPECT_EQ(records[2].snapshotIndex, 4);
    EXPECT_EQ(records[3].name, "App");
    EXPECT_EQ(records[3].pinID(), std::nullopt);

    // Serials follow the snapshot order of first sight, not the sorted order.
    EXPECT_EQ(panel->rows[0].id, "running.2"); // Editor: second included element
    EXPECT_EQ(panel->rows[2].id, "running.1"); // Mail
    EXPECT_EQ(panel->rows[2].pinID, "app:mail");
    EXPECT_TRUE(panel->rows[2].isRunningInstance);
    EXPECT_EQ(panel->rows[2].openRoute, AppListItem::OpenRoute::activate);
    EXPECT_EQ(panel->rows[2].inventoryOrigin->instance.get(), mail.get());
    EXPECT_EQ(panel->rows[2].inventoryOrigin->run, inventory->run());

    ASSERT_EQ(panel->search.size(), 4);
    EXPECT_EQ(panel->search[0].id, "running.2");
    EXPECT_EQ(panel->search[0].title, "Editor");
    EXPECT_EQ(panel->search[0].kind, LeftPanelResultKind::app);
    EXPECT_EQ(panel->search[0].pinID, "app:editor");

    // A name falls back to the bundle identifier; the app without a launch time stays last.
    auto unnamed = makeApp(700, "org.example.Unnamed");
    setStart(700, 3000);
    source->apps.push_back(unnamed);
    source->change();
    EXPECT_EQ(panel->rowNames(), (QStringList {"Editor", "Dated", "Mail", "org.example.Unnamed", "App"}));
}

// Several processes of one desktop entry (three terminals) read as their front windows' titles,
// and search finds each by its title; a row with a name of its own keeps one line.
TEST_F(InventoryTest, RowsThatShareANameShowTheirFrontWindowsTitle)
{
    const QStringList titles {"build: make -j3", "logs: journalctl", "~/notes"};
    for (int i = 0; i < titles.size(); ++i) {
        auto terminal = makeApp(100 + i, "xterm", "XTerm");
        terminal->frontTitle = titles[i];
        setStart(100 + i, 1000 + i);
        source->apps.push_back(terminal);
    }
    auto editor = makeApp(200, "editor", "Editor");
    editor->frontTitle = "draft.txt";
    setStart(200, 2000);
    source->apps.push_back(editor);

    auto inventory = make();
    inventory->start();
    ASSERT_EQ(panel->rows.size(), 4);
    ASSERT_EQ(panel->search.size(), 4);
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(panel->rows[i].name, "XTerm");
        EXPECT_EQ(panel->rows[i].windowLine, titles[i]);
        EXPECT_EQ(panel->search[i].title, "XTerm");
        EXPECT_EQ(panel->search[i].subtitle, titles[i]);
    }
    EXPECT_EQ(panel->rows[3].windowLine, std::nullopt);
    EXPECT_EQ(panel->search[3].subtitle, std::nullopt);

    // Once one terminal is left, its row is plain again.
    source->apps.erase(source->apps.begin(), source->apps.begin() + 2);
    source->change();
    ASSERT_EQ(panel->rows.size(), 2);
    EXPECT_EQ(panel->rows[0].windowLine, std::nullopt);
    EXPECT_EQ(panel->search[0].subtitle, std::nullopt);
}

// Terminals and browsers retitle their windows all the time: a title the rows don't show hands
// the model nothing, so the panel keeps its rows, its keyboard focus and an open menu. A title a
// row shows (rows that share a name) and a launch still reach it.
TEST_F(InventoryTest, OnlyAChangeTheRowsShowReachesTheModel)
{
    auto editor = makeApp(100, "editor", "Editor");
    editor->frontTitle = "draft.txt";
    auto terminal = makeApp(101, "xterm", "XTerm");
    terminal->frontTitle = "~";
    setStart(100, 1000);
    setStart(101, 1001);
    source->apps = {editor, terminal};
    auto inventory = make();
    inventory->start();
    ASSERT_EQ(panel->deliveries, 1);

    editor->frontTitle = "draft.txt (modified)";
    terminal->frontTitle = "make -j3";
    source->change();
    EXPECT_EQ(panel->deliveries, 1) << "an unshown title changed";

    auto second = makeApp(102, "xterm", "XTerm");
    second->frontTitle = "logs";
    setStart(102, 1002);
    source->apps.push_back(second);
    source->change();
    ASSERT_EQ(panel->deliveries, 2) << "a launch";
    EXPECT_EQ(panel->rows[1].windowLine, "make -j3");

    terminal->frontTitle = "vim";
    source->change();
    ASSERT_EQ(panel->deliveries, 3) << "a title that a row shows";
    EXPECT_EQ(panel->rows[1].windowLine, "vim");
}

TEST_F(InventoryTest, SerialsStayWithAnInstanceAndAreNeverReused)
{
    auto a = makeApp(10, "a", "A");
    auto b = makeApp(20, "b", "B");
    setStart(10, 100);
    setStart(20, 200);
    source->apps = {b, a};
    auto inventory = make(std::nullopt);
    inventory->start();
    EXPECT_EQ(panel->rowNames(), (QStringList {"A", "B"}));
    EXPECT_EQ(panel->rows[0].id, "running.2");
    EXPECT_EQ(panel->rows[1].id, "running.1");

    // A new object for the same process (isSame) keeps the serial.
    auto aAgain = makeApp(10, "a", "A");
    source->apps = {aAgain, b};
    source->change();
    EXPECT_EQ(panel->rows[0].id, "running.2");
    EXPECT_EQ(panel->rows[0].inventoryOrigin->instance.get(), aAgain.get());

    // Relaunched under a reused pid: a new process, a new serial.
    source->apps = {b};
    source->change();
    auto relaunched = makeApp(10, "a", "A");
    relaunched->key = "10/a/second run";
    setStart(10, 900);
    source->apps = {b, relaunched};
    source->change();
    EXPECT_EQ(panel->rowNames(), (QStringList {"B", "A"}));
    EXPECT_EQ(panel->rows[1].id, "running.3");

    // Row ids compare as text: the bundle lookup finds serial 3 only by its own id.
    EXPECT_EQ(inventory->bundleIdentifier("running.3"), "a");
    EXPECT_EQ(inventory->bundleIdentifier("running.2"), std::nullopt);
    EXPECT_EQ(inventory->bundleIdentifier("running.1"), "b");
}

TEST_F(InventoryTest, OwnBundleIsOnlyLeftOutWhenBothAreKnown)
{
    auto sameBundle = makeApp(5000, "brenlux", "Other Brenlux");
    source->apps = {sameBundle};
    auto inventory = make(std::nullopt);
    inventory->start();
    EXPECT_EQ(panel->rowNames(), QStringList {"Other Brenlux"});
}

TEST_F(InventoryTest, LiveInstanceTakesAFreshSnapshot)
{
    auto a = makeApp(10, "a", "A");
    auto a2 = makeApp(11, "a", "A second");
    setStart(10, 100);
    setStart(11, 200);
    source->apps = {a, a2};
    auto inventory = make();
    EXPECT_EQ(inventory->liveInstance("running.1"), nullptr); // not started
    EXPECT_EQ(inventory->runningInstance("a"), nullptr);
    inventory->start();
    EXPECT_EQ(inventory->liveInstance("running.1"), a);
    EXPECT_EQ(inventory->runningInstance("a"), a);

    // Quit without a refresh: the fresh snapshot no longer holds it.
    source->apps = {a2};
    EXPECT_EQ(inventory->liveInstance("running.1"), nullptr);
    EXPECT_EQ(inventory->runningInstance("a"), a2); // the walk goes on to the next record
    a2->terminated = true;
    EXPECT_EQ(inventory->runningInstance("a"), nullptr);
    EXPECT_EQ(inventory->liveInstance("running.2"), nullptr);
    EXPECT_EQ(inventory->liveInstance("running.9"), nullptr);
}

TEST_F(InventoryTest, MenuInstancesMatchOnlyTheSameObjectAndRun)
{
    auto a = makeApp(10, "a", "A");
    setStart(10, 100);
    source->apps = {a};
    auto inventory = make();
    inventory->start();
    const RunningAppRowOrigin origin = *panel->rows[0].inventoryOrigin;

    const auto captured = panel->actions.captureAppMenuInstance(origin);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->rowID, "running.1");
    EXPECT_EQ(captured->instance.get(), a.get());

    // Another run number, or an equal but different object, gives none.
    EXPECT_FALSE(inventory->captureMenuInstance(RunningAppRowOrigin {origin.rowID, origin.run + 1, a}));
    EXPECT_FALSE(inventory->captureMenuInstance(RunningAppRowOrigin {origin.rowID, origin.run, makeApp(10, "a")}));

    int closed = 0;
    inventory->opener().closePanel = [&] { ++closed; };
    panel->actions.openAppMenuInstance(*captured);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(inventory->opener().diagnostics.lines().last(), "running.1: open opened");

    // A stale run is never activated.
    RunningAppMenuInstance stale = *captured;
    stale.run -= 1;
    inventory->openMenuInstance(stale);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(inventory->opener().diagnostics.lines().last(), "running.1: open process changed before activate");
}

TEST_F(InventoryTest, ActivatingARowThroughTheModelAction)
{
    auto a = makeApp(10, "a", "A");
    setStart(10, 100);
    source->apps = {a};
    auto inventory = make();
    inventory->start();
    int closed = 0;
    inventory->opener().closePanel = [&] { ++closed; };

    panel->actions.activateApp("running.1");
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(closed, 1);

    // The app quits after the row was made: the live test fails before activation.
    source->apps = {};
    panel->actions.activateApp("running.1");
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(inventory->opener().diagnostics.lines().last(), "running.1: open process changed before activate");

    // Closures do nothing once the inventory is gone.
    const auto actions = panel->actions;
    inventory.reset();
    actions.activateApp("running.1");
    EXPECT_FALSE(actions.captureAppMenuInstance(RunningAppRowOrigin {"running.1", 1, a}));
}

class FakeTabs : public RunningAppTabs {
public:
    bool handles(const QString& id) const override { return id == "browser" || id == "figma"; }
    bool isScriptableBrowser(const QString& id) const override { return id == "browser"; }
    bool isTabRow(const QString&, const QString&) const override { return true; }
    std::optional<QString> tabsLine(const QString&, const QString& name) const override { return name + " tabs"; }
    bool needsBrowserExtension(const QString& rowID) const override { return rowID == "running.1"; }
    std::optional<QList<AppListChild>> children(const QString& rowID) const override
    {
        if (rowID != "running.1") {
            return std::nullopt;
        }
        AppListChild tab;
        tab.id = "browser.browser.1.1";
        tab.kind = AppListChild::Kind::tab;
        return QList<AppListChild> {tab};
    }
    void retainRows(const QSet<QString>& ids) override { retained = ids; }
    void prefetch(const QStringList& ids) override { prefetched = ids; }
    QSet<QString> retained;
    QStringList prefetched;
};

TEST_F(InventoryTest, TabRowsWhenABrowserTabsControllerIsAttached)
{
    auto browser = makeApp(10, "browser", "Browser");
    auto editor = makeApp(20, "editor", "Editor");
    setStart(10, 100);
    setStart(20, 200);
    source->apps = {browser, editor};
    auto inventory = make();
    inventory->start();
    inventory->prefetchTabs();
    EXPECT_FALSE(inventory->hasAccessibilityTabApp());

    auto tabs = std::make_shared<FakeTabs>();
    inventory->setBrowserTabs(tabs);
    inventory->refresh();
    EXPECT_EQ(panel->rows[0].openRoute, AppListItem::OpenRoute::expand);
    EXPECT_EQ(panel->rows[0].tabSource, "browser");
    EXPECT_EQ(panel->rows[0].tabsLine, "Browser tabs");
    EXPECT_TRUE(panel->rows[0].needsBrowserExtension);
    EXPECT_FALSE(panel->rows[1].needsBrowserExtension);
    ASSERT_EQ(panel->rows[0].items.size(), 1);
    EXPECT_EQ(panel->rows[0].items[0].id, "browser.browser.1.1");
    EXPECT_EQ(panel->rows[1].openRoute, AppListItem::OpenRoute::activate);
    EXPECT_EQ(tabs->retained, (QSet<QString> {"running.1", "running.2"}));
    inventory->prefetchTabs();
    EXPECT_EQ(tabs->prefetched, (QStringList {"running.1", "running.2"}));
    EXPECT_FALSE(inventory->hasAccessibilityTabApp());

    // A row that expands into tabs is never activated directly.
    panel->actions.activateApp("running.1");
    EXPECT_EQ(browser->activations, 0);

    auto figma = makeApp(30, "figma", "Figma");
    setStart(30, 300);
    source->apps.push_back(figma);
    source->change();
    EXPECT_TRUE(inventory->hasAccessibilityTabApp());
}

} // namespace
