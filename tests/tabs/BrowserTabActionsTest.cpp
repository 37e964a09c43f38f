#include "FakeTabReader.h"

#include "tabs/BrowserTabActions.h"
#include "tabs/BrowserTabsController.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::FakeTabReader;

namespace {

const QString kChromium = QStringLiteral("chromium");

BrowserTab tab(qint64 index, const QString& title)
{
    return BrowserTab {kChromium, 1, index, title, QStringLiteral("https://site.example/%1").arg(index), 0};
}

class TabActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader->handled = {kChromium};
        reader->browsers = {kChromium};
    }
    void TearDown() override
    {
        // An answered select reads its browser again: answer until nothing waits, so that no
        // coroutine is left suspended when the test ends.
        for (int round = 0; round < 5; ++round) {
            reader->answerPending();
            QTest::qWait(20);
            if (!reader->hasPending()) {
                break;
            }
        }
        EXPECT_FALSE(reader->hasPending());
    }

    // Expands the row and answers its read with `tabs`.
    void expandAndList(const QString& row, const QList<BrowserTab>& tabs)
    {
        actions.tabExpansionChanged(row);
        ASSERT_FALSE(reader->reads.empty());
        reader->answerRead(reader->reads.size() - 1, BrowserReadResult::listed(tabs));
        QTest::qWait(20);
    }

    std::shared_ptr<FakeTabReader> reader = std::make_shared<FakeTabReader>();
    QHash<QString, QString> bundles {{"1", kChromium}, {"2", kChromium}, {"3", "text-editor"}};
    std::shared_ptr<BrowserTabsController> controller = std::make_shared<BrowserTabsController>(
        reader,
        [this](const QString& row) { return bundles.contains(row) ? std::optional(bundles.value(row)) : std::nullopt; },
        [](const QString& row) { return std::optional(ProcessIdentity {row.toInt(), 1, 0}); }, nullptr);
    int closes = 0;
    BrowserTabActions actions {controller, [this] { ++closes; }};
};

TEST_F(TabActions, ExpandingARowReadsItOnlyWhenItsAppCanBeRead)
{
    actions.tabExpansionChanged(std::nullopt);
    actions.tabExpansionChanged(QStringLiteral("3"));
    actions.tabExpansionChanged(QStringLiteral("9"));
    EXPECT_TRUE(reader->reads.empty());
    actions.tabExpansionChanged(QStringLiteral("2"));
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0].instance, (ProcessIdentity {2, 1, 0}));
}

TEST_F(TabActions, ATabRowSelectsItsTabAndClosesThePanel)
{
    expandAndList("1", {tab(1, "One"), tab(2, "Two")});
    EXPECT_FALSE(actions.browserTabAction("browser.chromium.1.9"));
    const std::function<void()> action = actions.browserTabAction("browser.chromium.1.2");
    ASSERT_TRUE(action);
    action();
    ASSERT_EQ(reader->selects.size(), 1u);
    EXPECT_EQ(reader->selects[0].tab, tab(2, "Two"));
    EXPECT_EQ(closes, 1);

    // A second instance with the same tab ids: the row that is expanded decides.
    expandAndList("2", {tab(1, "Other one"), tab(2, "Other two")});
    const std::function<void()> second = actions.browserTabAction("browser.chromium.1.2");
    ASSERT_TRUE(second);
    second();
    ASSERT_EQ(reader->selects.size(), 2u);
    EXPECT_EQ(reader->selects[1].tab.title, "Other two");
    EXPECT_EQ(reader->selects[1].instance, (ProcessIdentity {2, 1, 0}));
    actions.tabExpansionChanged(std::nullopt);
    EXPECT_FALSE(actions.browserTabAction("browser.chromium.1.2")); // two rows hold it
}

TEST_F(TabActions, ASearchResultActsOnlyWhileItsListIsShownAndUnchanged)
{
    expandAndList("1", {tab(1, "One"), tab(2, "Two")});
    const QList<LeftPanelSearchItem> items = controller->searchItems();
    ASSERT_EQ(items.size(), 2);
    LeftPanelSearchItem noOrigin = items[1];
    noOrigin.tabOrigin.reset();
    LeftPanelSearchItem retitled = items[1];
    retitled.title = QStringLiteral("Renamed");
    EXPECT_FALSE(actions.searchTabAction(noOrigin));
    EXPECT_FALSE(actions.searchTabAction(retitled));
    ASSERT_TRUE(actions.searchTabAction(items[1]));

    // The row is read again: the old results have no action until search is rebuilt, while the
    // row's own tab rows act on the new list.
    expandAndList("1", {tab(1, "One"), tab(2, "Two")});
    EXPECT_FALSE(actions.searchTabAction(items[1]));
    ASSERT_TRUE(actions.searchTabAction(controller->searchItems()[1]));
    actions.searchTabAction(controller->searchItems()[1])();
    ASSERT_EQ(reader->selects.size(), 1u);
    EXPECT_EQ(closes, 1);
}

TEST_F(TabActions, NothingIsDoneOnceTheControllerIsGone)
{
    expandAndList("1", {tab(1, "One")});
    const std::function<void()> action = actions.browserTabAction("browser.chromium.1.1");
    ASSERT_TRUE(action);
    reader->answerPending();
    controller.reset();
    EXPECT_FALSE(actions.browserTabAction("browser.chromium.1.1"));
    actions.tabExpansionChanged(QStringLiteral("1"));
    EXPECT_EQ(reader->reads.size(), 1u);
    action(); // still closes the panel
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(reader->selects.empty());
}

} // namespace
