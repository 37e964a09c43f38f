#include "FakeTabReader.h"

#include "core/SerialQueue.h"
#include "support/TestEnvironment.h"
#include "tabs/BrowserTabsController.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::FakeTabReader;
using brenlux::test::FixedConsent;
using brenlux::test::waitUntil;

namespace {

const QString kChromium = QStringLiteral("chromium");
const QString kFirefox = QStringLiteral("firefox");
const QString kElectron = QStringLiteral("chat-app");

BrowserTab tab(const QString& bundle, qint64 window, qint64 index, const QString& title, const QString& url)
{
    return BrowserTab {bundle, window, index, title, url, 0};
}

// Lets queued answers reach the controller.
void pump()
{
    QTest::qWait(20);
}

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader->handled = {kChromium, kFirefox, kElectron};
        reader->browsers = {kChromium, kFirefox};
        controller = std::make_unique<BrowserTabsController>(
            reader, [this](const QString& row) { return bundles.contains(row) ? std::optional(bundles.value(row)) : std::nullopt; },
            [this](const QString& row) { return instances.contains(row) ? std::optional(instances.value(row)) : std::nullopt; },
            nullptr);
        controller->diagnostics = [this](const QString& line) { lines << line; };
        controller->tabsChanged = [this] { ++tabsChanges; };
        controller->searchTabsChanged = [this] { ++searchChanges; };
    }
    void TearDown() override
    {
        reader->answerPending();
        pump();
    }

    std::shared_ptr<FakeTabReader> reader = std::make_shared<FakeTabReader>();
    QHash<QString, QString> bundles;
    QHash<QString, ProcessIdentity> instances;
    std::unique_ptr<BrowserTabsController> controller;
    QStringList lines;
    int tabsChanges = 0;
    int searchChanges = 0;
};

TEST_F(ControllerFixture, OnlyTheNewestReadOfARowIsShownWhateverTheOrderOfAnswers)
{
    bundles = {{"1", kChromium}};
    controller->readTabs("1", kChromium);
    controller->readTabs("1", kChromium);
    ASSERT_EQ(reader->reads.size(), 2u);
    const QList<BrowserTab> second {tab(kChromium, 1, 1, "New", "https://new.example/")};
    reader->answerRead(1, BrowserReadResult::listed(second));
    pump();
    reader->answerRead(0, BrowserReadResult::listed({tab(kChromium, 1, 1, "Old", "https://old.example/")}));
    pump();
    ASSERT_TRUE(controller->children("1"));
    EXPECT_EQ(controller->children("1")->size(), 1);
    EXPECT_EQ(controller->children("1")->first().title, "New");
    EXPECT_EQ(lines, QStringList {"read chromium: 1 tabs"});
    EXPECT_EQ(tabsChanges, 1);
    EXPECT_EQ(searchChanges, 1);
    ASSERT_EQ(controller->searchItems().size(), 1);
    EXPECT_EQ(controller->searchItems().first().tabOrigin, SearchTabOrigin {2});
}

TEST_F(ControllerFixture, AnswersForARowThatChangedAppOrWentAwayAreDropped)
{
    bundles = {{"1", kChromium}, {"2", kChromium}};
    controller->readTabs("1", kChromium);
    controller->readTabs("2", kChromium);
    bundles["1"] = kFirefox; // the row id now stands for another app
    controller->retainRows({"1"});
    reader->answerRead(0, BrowserReadResult::listed({tab(kChromium, 1, 1, "A", "https://a/")}));
    reader->answerRead(1, BrowserReadResult::listed({tab(kChromium, 1, 1, "B", "https://b/")}));
    pump();
    EXPECT_FALSE(controller->children("1"));
    EXPECT_FALSE(controller->children("2"));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(tabsChanges, 0);
}

TEST_F(ControllerFixture, RefusedThenGrantedAndUnsupportedAfterListing)
{
    bundles = {{"1", kChromium}, {"2", kElectron}, {"3", kElectron}};
    EXPECT_TRUE(controller->isTabRow("1", kChromium));
    EXPECT_FALSE(controller->isTabRow("2", kElectron));

    controller->readTabs("1", kChromium);
    reader->answerRead(0, BrowserReadResult::refused());
    pump();
    EXPECT_EQ(controller->tabsLine("1", "Chromium"), "allow Chromium (chromium)");
    EXPECT_EQ(controller->children("1"), QList<AppListChild> {});
    EXPECT_TRUE(controller->needsBrowserExtension("1"));
    controller->readTabs("1", kChromium);
    reader->answerRead(1, BrowserReadResult::listed({tab(kChromium, 1, 1, "A", "https://a/")}));
    pump();
    EXPECT_EQ(controller->tabsLine("1", "Chromium"), std::nullopt);
    EXPECT_FALSE(controller->needsBrowserExtension("1"));
    EXPECT_EQ(controller->children("1")->size(), 1);

    // An app that listed tabs keeps its (now empty) section; one that never did loses it.
    controller->readTabs("2", kElectron);
    reader->answerRead(2, BrowserReadResult::listed({tab(kElectron, 1, 1, "Chat", "")}));
    pump();
    controller->readTabs("2", kElectron);
    reader->answerRead(3, BrowserReadResult::notSupported());
    controller->readTabs("3", kElectron);
    reader->answerRead(4, BrowserReadResult::notSupported());
    pump();
    EXPECT_TRUE(controller->isTabRow("2", kElectron));
    EXPECT_EQ(controller->tabsLine("2", "Chat"), "No open tabs.");
    EXPECT_FALSE(controller->isTabRow("3", kElectron));
    EXPECT_FALSE(controller->children("3"));
    EXPECT_EQ(controller->tabsLine("3", "Chat"), std::nullopt);

    // A failed read changes nothing.
    controller->readTabs("1", kChromium);
    reader->answerRead(5, BrowserReadResult::failure(-1712));
    pump();
    EXPECT_EQ(controller->children("1")->size(), 1);
    EXPECT_EQ(lines, (QStringList {"read chromium: not permitted", "read chromium: 1 tabs", "read chat-app: 1 tabs",
                                   "read chat-app: no tabs shown", "read chat-app: no tabs shown",
                                   "read chromium: failed -1712"}));
}

TEST_F(ControllerFixture, SelectsOnlyFromTheShownListAndReadsAgainOtherwise)
{
    bundles = {{"1", kChromium}};
    instances = {{"1", ProcessIdentity {42, 1000, 5}}};
    const BrowserTab first = tab(kChromium, 1, 2, "Docs", "https://docs.example/");
    controller->readTabs("1", kChromium);
    reader->answerRead(0, BrowserReadResult::listed({first}));
    pump();
    const auto captured = controller->shownTab(first.itemID());
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->read, 1);

    // A newer list replaced the one the user chose from: nothing is selected, the tabs are read.
    controller->readTabs("1", kChromium);
    reader->answerRead(1, BrowserReadResult::listed({first}));
    pump();
    controller->select(*captured);
    pump();
    EXPECT_TRUE(reader->selects.empty());
    EXPECT_EQ(reader->reads.size(), 3u);
    EXPECT_EQ(lines.last(), "select chromium: stale");
    reader->answerRead(2, BrowserReadResult::listed({first}));
    pump();

    // From the current list: sent to the row's instance; "changed" reads again.
    controller->select(*controller->shownTab(first.itemID()));
    ASSERT_EQ(reader->selects.size(), 1u);
    EXPECT_EQ(reader->selects[0].tab, first);
    EXPECT_EQ(reader->selects[0].instance, instances["1"]);
    reader->answerSelect(0, false);
    pump();
    EXPECT_EQ(lines.last(), "select chromium: changed");
    EXPECT_EQ(reader->reads.size(), 4u);
    EXPECT_EQ(reader->reads.back().instance, instances["1"]);
    reader->answerRead(3, BrowserReadResult::listed({first}));
    pump();
    controller->select(*controller->shownTab(first.itemID()));
    reader->answerSelect(1, true);
    pump();
    EXPECT_EQ(lines.last(), "select chromium: ok");
    EXPECT_EQ(reader->reads.size(), 4u);
}

TEST_F(ControllerFixture, TwoInstancesOfOneBrowserKeepTheirTabsApart)
{
    bundles = {{"1", kChromium}, {"2", kChromium}};
    instances = {{"1", ProcessIdentity {10, 1, 0}}, {"2", ProcessIdentity {20, 2, 0}}};
    const BrowserTab a = tab(kChromium, 1, 1, "A", "https://a.example/");
    const BrowserTab b = tab(kChromium, 1, 1, "B", "https://b.example/");
    const BrowserTab only = tab(kChromium, 1, 2, "Only in two", "https://c.example/");
    controller->readTabs("1", kChromium);
    controller->readTabs("2", kChromium);
    EXPECT_EQ(reader->reads[0].instance, instances["1"]);
    EXPECT_EQ(reader->reads[1].instance, instances["2"]);
    reader->answerRead(0, BrowserReadResult::listed({a}));
    reader->answerRead(1, BrowserReadResult::listed({b, only}));
    pump();
    ASSERT_EQ(a.itemID(), b.itemID());
    EXPECT_EQ(controller->tab(a.itemID()), std::nullopt); // ambiguous without a place
    using Found = BrowserTabsController::FoundTab;
    EXPECT_EQ(controller->tab(a.itemID(), {QString("1"), {}}), (Found {"1", a}));
    EXPECT_EQ(controller->tab(a.itemID(), {QString("2"), {}}), (Found {"2", b}));
    EXPECT_EQ(controller->tab(a.itemID(), {{}, 2}), (Found {"2", b}));
    EXPECT_EQ(controller->tab(only.itemID()), (Found {"2", only}));
    EXPECT_EQ(controller->shownTab(a.itemID(), {{}, 1}), (BrowserTabsController::CapturedTab {"1", 1, a}));
    EXPECT_EQ(controller->tabs(kChromium)->size(), 3);
    EXPECT_EQ(controller->tabs(kFirefox), std::nullopt);
}

TEST_F(ControllerFixture, ChildrenAndSearchItemsOfTabs)
{
    struct Case {
        BrowserTab tab;
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> favicon;
        bool numbered;
    };
    const std::vector<Case> cases {
        {tab(kChromium, 1, 1, "Title", "https://www.example.org/a"), "Title", "example.org", "www.example.org", false},
        {tab(kChromium, 1, 2, "", "https://www.example.org/a"), "example.org", "example.org", "www.example.org", false},
        {tab(kChromium, 1, 3, "", "about:blank"), "about:blank", std::nullopt, std::nullopt, false},
        {tab(kChromium, 2, 1, "", ""), "", std::nullopt, std::nullopt, true},
        {tab(kElectron, 1, 1, "Chat", ""), "Chat", std::nullopt, std::nullopt, true},
        {tab(kChromium, 2, 2, "Mail", "https://wwwx.example/"), "Mail", "wwwx.example", "wwwx.example", false},
    };
    for (const Case& c : cases) {
        const AppListChild child = BrowserTabsController::child(c.tab);
        EXPECT_EQ(child.id, c.tab.itemID());
        EXPECT_EQ(child.title, c.title) << c.tab.url.toStdString();
        EXPECT_EQ(child.subtitle, c.subtitle) << c.tab.url.toStdString();
        EXPECT_EQ(child.shortName, c.subtitle);
        EXPECT_EQ(child.icon ? child.icon->faviconHost : std::nullopt, c.favicon) << c.tab.url.toStdString();
        EXPECT_EQ(child.numbered, c.numbered);
        EXPECT_EQ(child.kind, AppListChild::Kind::tab);
        const LeftPanelSearchItem item = BrowserTabsController::searchItem(c.tab, 7);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.kind, LeftPanelResultKind::tab);
        EXPECT_EQ(item.tabOrigin, SearchTabOrigin {7});
    }
    EXPECT_EQ(tab(kChromium, 3, 12, "", "").itemID(), "browser.chromium.3.12");

    // Rows in plain text order of their ids: "10" before "2".
    bundles = {{"2", kChromium}, {"10", kFirefox}};
    controller->readTabs("2", kChromium);
    controller->readTabs("10", kFirefox);
    reader->answerRead(0, BrowserReadResult::listed({tab(kChromium, 1, 1, "two", "")}));
    reader->answerRead(1, BrowserReadResult::listed({tab(kFirefox, 1, 1, "ten", "")}));
    pump();
    const QList<LeftPanelSearchItem> items = controller->searchItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, "ten");
    EXPECT_EQ(items[1].title, "two");

    searchChanges = 0;
    controller->retainRows({"2", "10"});
    EXPECT_EQ(searchChanges, 0);
    controller->retainRows({"2"});
    EXPECT_EQ(searchChanges, 1);
    EXPECT_EQ(controller->searchItems().size(), 1);
}

TEST(BrowserTabsPrefetch, ReadsOnlyAppsAlreadyAllowedAskingOffTheMainThread)
{
    auto reader = std::make_shared<FakeTabReader>();
    reader->handled = {kChromium, kFirefox, kElectron};
    const QHash<QString, QString> bundles {{"1", kChromium}, {"2", kFirefox}, {"3", kElectron}, {"4", "other"}};
    SerialQueue queue(SerialQueue::labelFor("tab-consent-test"));
    BrowserTabsController controller(
        reader, [&](const QString& row) { return bundles.contains(row) ? std::optional(bundles.value(row)) : std::nullopt; },
        {}, &queue);
    controller.prefetch({"1", "2", "3", "4", "5"});
    pump();
    EXPECT_TRUE(reader->reads.empty()); // no consent checker: no prefetching

    auto consent = std::make_shared<FixedConsent>();
    consent->answers = {{kChromium, AutomationConsent::notAsked}, {kFirefox, AutomationConsent::allowed},
                        {kElectron, AutomationConsent::allowed}};
    controller.setConsent(consent);
    controller.prefetch({"1", "2", "3", "4", "5"});
    ASSERT_TRUE(waitUntil([&] { return reader->reads.size() == 2; }));
    EXPECT_EQ(reader->reads[0].bundleIdentifier, kFirefox);
    EXPECT_EQ(reader->reads[1].bundleIdentifier, kElectron);
    reader->answerPending();
    pump();
}

TEST_F(ControllerFixture, FrontTabGoesThroughTheReader)
{
    std::optional<FrontTab> front;
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        auto task = controller->frontTab(kChromium);
        front = co_await std::move(task);
        done = true;
    };
    run();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(front, (FrontTab {"front", "https://f/"}));
}

} // namespace
