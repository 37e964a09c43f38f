#include "LeftPanelTestSupport.h"

#include "core/FoldForSearch.h"
#include "core/SerialQueue.h"
#include "fakes/FakeTabMeaningSearch.h"
#include "left_panel/LeftPanelSearchIndex.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <random>
#include <semaphore>

namespace brenlux::test {
namespace {

// Pieces that folding treats differently: case, precomposed and combining accents, sharp s
// (which folds to two letters), a ligature, whitespace and a newline.
const QStringList kPieces {"a", "A", "é", "E", "e\u0301", "É", "ß", "SS", "ss", "s", "ẞ", "ﬁ", "fi", "o",
                           "Ö", "ö", "x", " ", "\n", "\t", "Straße", "CAFÉ", "cafe", "Über", "uber", "ı", "İ"};

QString randomText(std::mt19937& random, int maxPieces)
{
    QString text;
    const int pieces = std::uniform_int_distribution<int>(0, maxPieces)(random);
    for (int i = 0; i < pieces; ++i) {
        text += kPieces[std::uniform_int_distribution<qsizetype>(0, kPieces.size() - 1)(random)];
    }
    return text;
}

LeftPanelSearchItem randomItem(std::mt19937& random, const QString& id, LeftPanelResultKind kind)
{
    LeftPanelSearchItem item;
    item.id = id;
    item.title = randomText(random, 6);
    if (random() % 2 == 0) {
        item.subtitle = randomText(random, 3);
    }
    item.kind = kind;
    if (kind == LeftPanelResultKind::tab) {
        item.tabOrigin = SearchTabOrigin {1};
    }
    return item;
}

// The results as the rule states them, by a plain scan: every item whose title (and subtitle
// after a newline), folded, contains the trimmed and folded query; every item for a blank query.
QList<LeftPanelSearchItem> scan(const QList<LeftPanelSearchItem>& items, const QString& query)
{
    const QString needle = foldForSearch(query.trimmed());
    QList<LeftPanelSearchItem> found;
    for (const LeftPanelSearchItem& item : items) {
        const QString text = item.subtitle ? item.title + "\n" + *item.subtitle : item.title;
        if (needle.isEmpty() || foldForSearch(text).contains(needle)) {
            found.append(item);
        }
    }
    return found;
}

// A query: a blank one, random pieces, or a piece of an item's text with its case changed.
QString randomQuery(std::mt19937& random, const QList<LeftPanelSearchItem>& items)
{
    switch (random() % 6) {
    case 0: return QStringList {"", " ", "  \n\t ", "\n"}[random() % 4];
    case 1:
    case 2: return randomText(random, 3);
    default: {
        const LeftPanelSearchItem& item = items[random() % items.size()];
        const QString text = item.subtitle && random() % 2 == 0 ? item.title + "\n" + *item.subtitle : item.title;
        const qsizetype from = text.isEmpty() ? 0 : random() % text.size();
        const QString part = text.mid(from, 1 + random() % 6);
        return random() % 2 == 0 ? part.toUpper() : part;
    }
    }
}

// The index and the model's results against the plain scan, over random items and queries; the
// model sees each query typed letter by letter, so earlier results are reused as it narrows.
TEST(LeftPanelSearchIndex, MatchesAPlainScanOverRandomItemsAndQueries)
{
    for (const unsigned seed : {1u, 2u, 3u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QList<LeftPanelSearchItem> corpus;
        QList<LeftPanelSearchItem> tabs;
        for (int i = 0; i < 40; ++i) {
            corpus.append(randomItem(random, QString("app.%1").arg(i), LeftPanelResultKind::app));
        }
        for (int i = 0; i < 160; ++i) {
            tabs.append(randomItem(random, QString("tab.%1").arg(i % 150), LeftPanelResultKind::tab)); // some ids twice
        }
        const QList<LeftPanelSearchItem> all = corpus + tabs;
        const LeftPanelSearchIndex index(corpus, tabs);
        ModelFixture f;
        f.model->setSearchCorpus(corpus);
        f.model->setSearchTabs(tabs);

        for (int q = 0; q < 300; ++q) {
            const QString query = randomQuery(random, all);
            SCOPED_TRACE(query.toStdString());
            const QList<LeftPanelSearchItem> expected = scan(all, query);
            EXPECT_EQ(index.itemsAt(index.find(foldForSearch(query.trimmed()))), expected);
            for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                f.model->setQuery(query.left(typed));
                EXPECT_EQ(f.model->searchResults(), scan(all, query.left(typed)));
            }
            f.model->setQuery(query);
            EXPECT_EQ(f.model->searchResults(), expected);
        }
    }
}

TEST(LeftPanelSearchIndex, FindsWithinTextsOnlyAndAmongGivenPositions)
{
    LeftPanelSearchItem a {"a", "ab", std::nullopt, std::nullopt, LeftPanelResultKind::app};
    LeftPanelSearchItem empty {"e", "", std::nullopt, std::nullopt, LeftPanelResultKind::app};
    LeftPanelSearchItem c {"c", "cd", QString("Éf"), std::nullopt, LeftPanelResultKind::tab};
    LeftPanelSearchItem again {"c", "x", std::nullopt, std::nullopt, LeftPanelResultKind::tab};
    const LeftPanelSearchIndex index({a, empty}, {c, again});
    ASSERT_EQ(index.size(), 4);
    EXPECT_EQ(index.corpusSize(), 2);
    EXPECT_EQ(index.text(2), QString("cd\nef"));
    EXPECT_EQ(index.find("bc"), QList<qsizetype> {}); // across two texts is no match
    EXPECT_EQ(index.find("d\ne"), QList<qsizetype> {2});
    EXPECT_EQ(index.find(""), (QList<qsizetype> {0, 1, 2, 3}));
    const QList<qsizetype> among {0, 3};
    EXPECT_EQ(index.find("x", &among), QList<qsizetype> {3});
    EXPECT_EQ(index.find("", &among), among);
    // The first tab of each id, for corpus items and tabs alike.
    EXPECT_EQ(index.firstTabWithID(0), -1);
    EXPECT_EQ(index.firstTabWithID(2), 0);
    EXPECT_EQ(index.firstTabWithID(3), 0);
    EXPECT_TRUE(index.hasAppWithID(0));
    EXPECT_EQ(index.id(3), "c");
    EXPECT_FALSE(index.firstTabHasOrigin(3)); // the first "c" tab came from no tab read
    EXPECT_FALSE(index.hasAppWithID(2));
    EXPECT_FALSE(LeftPanelSearchIndex({c}, {}).hasAppWithID(0)); // a tab of the corpus is no app
    EXPECT_EQ(index.itemsAt({3, 0}), (QList<LeftPanelSearchItem> {again, a}));
    // The index keeps the lists it is given, without a copy of their items.
    const QList<LeftPanelSearchItem> corpus {a, empty};
    const LeftPanelSearchIndex sharing(corpus, {c});
    EXPECT_EQ(&sharing.item(1), &corpus[1]);
}

// Built on a worker: a query typed while the new index is being built searches the last whole
// index; the new one is swapped in whole, once, even when the lists changed again meanwhile.
TEST(LeftPanelSearchIndex, BuiltOnAWorkerAndSwappedInWhole)
{
    SerialQueue queue("brenlux.test.search-index");
    ModelFixture f;
    auto& m = *f.model;
    m.buildSearchIndexOn(&queue);
    LeftPanelSearchItem news {"tab.news", "Front page", QString("news.example"), std::nullopt, LeftPanelResultKind::tab};
    news.tabOrigin = SearchTabOrigin {1};
    LeftPanelSearchItem video = news;
    video.id = "tab.video";
    video.title = "Evening show";
    m.setQuery("e");
    EXPECT_TRUE(m.searchResults().isEmpty()); // no index yet

    m.setSearchTabs({news});
    ASSERT_TRUE(waitUntil([&] { return m.hasSearchIndex(); }));
    EXPECT_EQ(ids(m.searchResults()), QStringList {"tab.news"});
    const qint64 version = m.searchIndexVersion();

    std::binary_semaphore gate(0);
    queue.post([&] { gate.acquire(); }); // holds the worker until the lists changed twice
    QSignalSpy changes(&m, &LeftPanelModel::changed);
    m.setSearchTabs({news, video});
    m.setSearchTabs({video});
    EXPECT_FALSE(m.hasSearchIndex());
    EXPECT_EQ(ids(m.searchResults()), QStringList {"tab.news"}); // the last whole index
    EXPECT_EQ(m.searchIndexVersion(), version);
    const qsizetype changesBefore = changes.size();
    gate.release();
    ASSERT_TRUE(waitUntil([&] { return m.hasSearchIndex(); }));
    EXPECT_EQ(ids(m.searchResults()), QStringList {"tab.video"});
    EXPECT_EQ(m.searchIndexVersion(), version + 1); // the superseded build was dropped
    EXPECT_EQ(changes.size(), changesBefore + 1);   // the views are told once

    // A model gone before its build is done is left alone.
    auto gone = std::make_unique<ModelFixture>();
    gone->model->buildSearchIndexOn(&queue);
    gone->model->setSearchTabs({news});
    gone.reset();
    queue.post([&] { gate.release(); });
    gate.acquire();
    QCoreApplication::processEvents();
}

// With a worker, a new tab list is compared there, with the tabs of the index at hand: a list
// equal to them (made anew, so not the same storage) changes nothing once the worker answers, not
// even when it comes back between a change and that change's build; a changed list is published
// and handed to the meaning search once, with its index and the query's results found with it.
TEST(LeftPanelSearchIndex, WorkerComparesNewTabListsWithTheIndexAtHand)
{
    SerialQueue queue("brenlux.test.search-index");
    ModelFixture f;
    auto& m = *f.model;
    auto meaning = std::make_shared<FakeTabMeaningSearch>();
    m.meaningSearch = meaning;
    m.connectMeaningSearch();
    m.buildSearchIndexOn(&queue);
    const auto tab = [](const QString& id, const QString& title) {
        LeftPanelSearchItem item {id, title, QString("news.example"), std::nullopt, LeftPanelResultKind::tab};
        item.tabOrigin = SearchTabOrigin {1};
        return item;
    };
    m.setQuery("page");
    m.setSearchTabs({tab("tab.1", "Front page")});
    ASSERT_TRUE(waitUntil([&] { return m.hasSearchIndex(); }));
    const qint64 version = m.searchIndexVersion();
    EXPECT_EQ(ids(m.searchResults()), QStringList {"tab.1"});

    struct Case {
        const char* name;
        QList<QList<LeftPanelSearchItem>> lists; // set one after the other
        qint64 builds;                           // new indexes swapped in
        QStringList results;
    };
    const QList<Case> cases {
        {"an equal list", {{tab("tab.1", "Front page")}}, 0, {"tab.1"}},
        {"a change undone before its build", {{tab("tab.2", "Other page")}, {tab("tab.1", "Front page")}}, 0, {"tab.1"}},
        {"a changed list", {{tab("tab.1", "Front page"), tab("tab.2", "Other page")}}, 1, {"tab.1", "tab.2"}},
    };
    qint64 builds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changes(&m, &LeftPanelModel::changed);
        const qsizetype passesBefore = meaning->passes.size();
        std::binary_semaphore gate(0);
        queue.post([&] { gate.acquire(); }); // the lists are all set before the worker looks
        for (const QList<LeftPanelSearchItem>& list : c.lists) {
            m.setSearchTabs(list);
        }
        EXPECT_FALSE(m.hasSearchIndex());
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return m.hasSearchIndex(); }));
        builds += c.builds;
        EXPECT_EQ(m.searchIndexVersion(), version + builds);
        EXPECT_EQ(changes.size(), c.builds);
        EXPECT_EQ(meaning->passes.size(), passesBefore + c.builds);
        const qint64 computations = m.searchResultsComputations();
        EXPECT_EQ(ids(m.searchResults()), c.results);
        EXPECT_EQ(m.searchResultsComputations(), computations) << "the worker searched the query with the new index";
    }
    EXPECT_EQ(meaning->passes.last().tabs.size(), 2); // the pass of the changed list
}

} // namespace
} // namespace brenlux::test
