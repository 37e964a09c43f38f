#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "support/TestEnvironment.h"
#include "tabs/SemanticTabSearch.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::waitUntil;

namespace {

SearchableTab searchable(const QString& id, const QString& title, std::optional<QString> host = std::nullopt)
{
    return SearchableTab {id, title, std::move(host)};
}

TEST(TabKeywords, TableShapeAndHostMap)
{
    const QList<SiteCategory>& table = siteCategories();
    ASSERT_EQ(table.size(), 15);
    EXPECT_EQ(table[0].name, "social media");
    EXPECT_EQ(table[8].name, "AI");
    EXPECT_EQ(table[14].name, "games");
    for (const SiteCategory& row : table) {
        for (const QStringList* words : {&row.queryWords, &row.titleWords, &row.sites}) {
            for (const QString& word : *words) {
                EXPECT_EQ(word, word.toLower()) << row.name.toStdString();
                EXPECT_FALSE(word.isEmpty());
            }
        }
    }
    EXPECT_EQ(siteCategoryNamesByHost().value("discord.com"),
              (QSet<QString> {"social media", "email and communication"}));
}

TEST(TabKeywords, QueryWordsAndCategories)
{
    EXPECT_EQ(searchWords(u"Écoute-Musique!"_qs), (QStringList {"ecoute", "musique"}));
    EXPECT_EQ(searchWords("  "), QStringList {});
    struct Case {
        QString query;
        QStringList categories;
    };
    const std::vector<Case> cases {
        {"Social-Media", {"social media"}},
        {"socialmedia", {"social media"}},
        {"social", {"social media"}},
        {"socially", {}},
        {"watch", {"video"}},
        {"AI", {"AI"}},
        {"mail", {"email and communication"}},
        {"web development", {"development"}},
        {"play music", {"music", "games"}},
        {"...", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(queryCategories(c.query), c.categories) << c.query.toStdString();
    }
}

TEST(TabKeywords, IndexByHostAndTitle)
{
    const QList<SearchableTab> tabs {
        searchable("deep", "Some clip", "a.b.youtube.com"),
        searchable("middle", "Clip", "youtube.com.example.org"),
        searchable("prefix", "Clip", "myyoutube.com"),
        searchable("both", "Server", "discord.com"),
        searchable("lyrics", "Song Lyrics - Artist"),
        searchable("upper", "x", "WWW.GitHub.COM"),
        searchable("daily", "Daily notes"), // "ai" is no word of "daily"
        searchable("hyphen", "Widgets: API-Reference"),
        searchable("none", "Nothing here", "example.org"),
    };
    const QHash<QString, QSet<QString>> index = categoryIndex(tabs);
    EXPECT_EQ(index.value("deep"), QSet<QString> {"video"});
    EXPECT_FALSE(index.contains("middle"));
    EXPECT_FALSE(index.contains("prefix"));
    EXPECT_EQ(index.value("both"), (QSet<QString> {"social media", "email and communication"}));
    EXPECT_EQ(index.value("lyrics"), QSet<QString> {"music"});
    EXPECT_EQ(index.value("upper"), QSet<QString> {"development"});
    EXPECT_FALSE(index.value("daily").contains("AI"));
    EXPECT_EQ(index.value("hyphen"), QSet<QString> {"development"});
    EXPECT_FALSE(index.contains("none"));

    struct Case {
        QString query;
        QSet<QString> ids;
    };
    const std::vector<Case> cases {
        {"watch", {"deep"}},
        {"social", {"both"}},
        {"chat", {"both"}},
        {"songs", {"lyrics"}},
        {"coding", {"upper", "hyphen"}},
        {"weather", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keywordMatches(c.query, tabs, index), c.ids) << c.query.toStdString();
    }
}

// A model whose answers the test gives.
class FakeMeaningModel final : public TabMeaningModel {
public:
    struct Call {
        QString query;
        QList<SearchableTab> tabs;
        std::shared_ptr<TabMatchAbort> abort;
        std::shared_ptr<QPromise<std::optional<QSet<QString>>>> promise;
    };

    QCoro::Task<std::optional<QSet<QString>>> match(QString query, QList<SearchableTab> tabs,
                                                    std::shared_ptr<TabMatchAbort> abort) override
    {
        auto promise = std::make_shared<QPromise<std::optional<QSet<QString>>>>();
        promise->start();
        QFuture<std::optional<QSet<QString>>> future = promise->future();
        calls.push_back({query, tabs, abort, promise});
        co_await future;
        co_return future.result();
    }
    void answer(std::size_t index, std::optional<QSet<QString>> ids)
    {
        calls.at(index).promise->addResult(ids);
        calls.at(index).promise->finish();
    }
    std::deque<Call> calls;
};

class SearchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        search.matched = [this](const QString& query, const QSet<QString>& ids) { reports.push_back({query, ids}); };
        search.indexed = [this](int count) { indexedCounts.push_back(count); };
    }
    // Gives the search the list and waits for its indexing and the pass that follows.
    void indexList(const QString& query, const QList<SearchableTab>& list)
    {
        const std::size_t before = indexedCounts.size();
        search.update(query, list);
        ASSERT_TRUE(waitUntil([&] { return indexedCounts.size() == before + 1; }));
    }

    std::shared_ptr<FakeMeaningModel> model = std::make_shared<FakeMeaningModel>();
    ManualScheduler scheduler;
    SerialQueue queue {SerialQueue::labelFor("tab-index-test")};
    SemanticTabSearch search {model, scheduler, queue};
    std::vector<std::pair<QString, QSet<QString>>> reports;
    std::vector<int> indexedCounts;
};

QList<SearchableTab> numberedTabs(int count)
{
    QList<SearchableTab> tabs;
    for (int i = 1; i <= count; ++i) {
        tabs.append(searchable(QString("t%1").arg(i), QString("Tab %1").arg(i),
                               i == 2 ? std::optional<QString>("youtube.com") : std::nullopt));
    }
    return tabs;
}

TEST_F(SearchFixture, ANewListIsMatchedWithTheOldIndexThenAgainWhenIndexed)
{
    const QList<SearchableTab> tabs = numberedTabs(10);
    indexList("video ", tabs);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (std::pair<QString, QSet<QString>> {"video ", {}})); // the old (empty) index
    EXPECT_EQ(reports[1], (std::pair<QString, QSet<QString>> {"video ", {"t2"}}));
    EXPECT_EQ(indexedCounts, std::vector<int> {10});

    // One model pass, for the last pass, 0.35 s after it; with the trimmed query and all tabs.
    scheduler.advance(349ms);
    EXPECT_TRUE(model->calls.empty());
    scheduler.advance(1ms);
    ASSERT_EQ(model->calls.size(), 1u);
    EXPECT_EQ(model->calls[0].query, "video");
    EXPECT_EQ(model->calls[0].tabs, tabs);
    model->answer(0, QSet<QString> {"t3", "t7"});
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports[2], (std::pair<QString, QSet<QString>> {"video ", {"t2", "t3", "t7"}}));

    // "none" from the model: the keyword matches alone, a second time.
    search.update("video", tabs);
    scheduler.advance(350ms);
    model->answer(1, QSet<QString> {});
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 5; }));
    EXPECT_EQ(reports[4], (std::pair<QString, QSet<QString>> {"video", {"t2"}}));
    EXPECT_EQ(indexedCounts.size(), 1u); // the same list is not indexed again
}

TEST_F(SearchFixture, BlankQueriesEmptyListsAndSupersededPasses)
{
    const QList<SearchableTab> tabs = numberedTabs(3);
    indexList("", tabs);
    search.update("video", tabs);
    scheduler.advance(350ms);
    ASSERT_EQ(model->calls.size(), 1u);
    reports.clear();

    // A blank query: reported at once with its spaces, no model pass, and the running request of
    // the earlier pass is aborted and its late answer dropped.
    search.update("   ", tabs);
    EXPECT_EQ(reports, (std::vector<std::pair<QString, QSet<QString>>> {{"   ", {}}}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_TRUE(model->calls[0].abort->isAborted());
    model->answer(0, QSet<QString> {"t1"});
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(reports.size(), 1u);

    // Two passes 0.2 s apart: one model pass, for the second.
    search.update("vid", tabs);
    scheduler.advance(200ms);
    search.update("video", tabs);
    scheduler.advance(349ms);
    EXPECT_EQ(model->calls.size(), 1u);
    scheduler.advance(1ms);
    ASSERT_EQ(model->calls.size(), 2u);
    EXPECT_EQ(model->calls[1].query, "video");

    // A model that cannot answer: nothing more is reported.
    const std::size_t before = reports.size();
    model->answer(1, std::nullopt);
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(reports.size(), before);

    // An empty list is reported like a blank query.
    reports.clear();
    search.update("video", {});
    EXPECT_EQ(reports, (std::vector<std::pair<QString, QSet<QString>>> {{"video", {}}}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SearchFixture, ASupersededIndexingIsDropped)
{
    search.update("video", numberedTabs(4));
    search.update("video", numberedTabs(2));
    ASSERT_TRUE(waitUntil([&] { return !indexedCounts.empty(); }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(indexedCounts, std::vector<int> {2});
    EXPECT_EQ(reports.back(), (std::pair<QString, QSet<QString>> {"video", {"t2"}}));
}

} // namespace
