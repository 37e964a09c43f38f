#include "LeftPanelTestSupport.h"

#include "fakes/FakeTabMeaningSearch.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

LeftPanelSearchItem liveTab(const QString& id, const QString& title, const QString& host, qint64 window = 1)
{
    LeftPanelSearchItem tab;
    tab.id = id;
    tab.title = title;
    tab.subtitle = host;
    tab.kind = LeftPanelResultKind::tab;
    tab.tabOrigin = SearchTabOrigin {window};
    return tab;
}

// Two running apps and three live tabs, with a meaning search connected.
struct SearchFixture : ModelFixture {
    std::shared_ptr<FakeTabMeaningSearch> meaning = std::make_shared<FakeTabMeaningSearch>();

    SearchFixture()
    {
        deliver({runningRow(1, "Café Noir"), runningRow(2, "Terminal")});
        model->setSearchTabs({liveTab("tab.news", "Front page", "news.example"),
                              liveTab("tab.draft", "Résumé draft", "docs.example"),
                              liveTab("tab.video", "Evening show", "watch.example")});
        model->meaningSearch = meaning;
        model->connectMeaningSearch();
    }
};

TEST(LeftPanelSearch, SearchFoldsBothSidesAndListsAppsThenTabs)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({runningRow(1, "Café"), runningRow(2, "Terminal")});
    const LeftPanelSearchItem tab = liveTab("browser.b.1.1", "Front page", "news.example");
    m.setSearchTabs({tab});

    m.setQuery("CAFE");
    EXPECT_EQ(ids(m.display().items), (QStringList {"running.1"}));
    m.setQuery("news"); // the host, not the title
    EXPECT_EQ(ids(m.display().items), (QStringList {"browser.b.1.1"}));
    m.setQuery(" ");
    EXPECT_EQ(ids(m.searchResults()), (QStringList {"running.1", "running.2", "browser.b.1.1"}));

    // An equal tab list keeps the index; another one drops it.
    const qint64 version = m.searchIndexVersion();
    m.setSearchTabs({tab});
    EXPECT_TRUE(m.hasSearchIndex());
    m.setSearchTabs({});
    EXPECT_FALSE(m.hasSearchIndex());
    m.searchResults();
    EXPECT_EQ(m.searchIndexVersion(), version + 1);
}

struct Answer {
    QString query;
    QSet<QString> ids;
};

TEST(LeftPanelSearch, ResultsByTextAndMeaning)
{
    struct Case {
        const char* name;
        QStringList typed; // each set in turn; the last is the query answered for
        QList<Answer> answers;
        QStringList expected;
    };
    const QList<Case> cases {
        {"capitals find accented letters", {"CAFE"}, {}, {"running.1"}},
        {"an accented letter finds the plain one", {"términal"}, {}, {"running.2"}},
        {"accents on both sides", {"resume"}, {}, {"tab.draft"}},
        {"the host alone matches", {"news"}, {}, {"tab.news"}},
        {"a blank query lists every item, apps first", {"   "}, {},
         {"running.1", "running.2", "tab.news", "tab.draft", "tab.video"}},
        {"meaning adds tabs after the text matches, without repeats", {"watch"},
         {{"watch", {"tab.video", "tab.news"}}}, {"tab.video", "tab.news"}},
        {"tabs added by meaning follow index order", {"film"}, {{"film", {"tab.video", "tab.draft"}}},
         {"tab.draft", "tab.video"}},
        {"a second, larger answer replaces the first", {"film"},
         {{"film", {"tab.video"}}, {"film", {"tab.video", "tab.news"}}}, {"tab.news", "tab.video"}},
        {"a late answer for a shorter query is dropped", {"ev", "eve"}, {{"ev", {"tab.news"}}}, {"tab.video"}},
        {"an answer for the query before surrounding spaces changed is dropped", {"show", "show "},
         {{"show", {"tab.news"}}}, {"tab.video"}},
        {"ids of apps or of nothing indexed add nothing", {"zzz"}, {{"zzz", {"running.1", "tab.gone"}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f;
        for (const QString& text : c.typed) {
            f.model->setQuery(text);
        }
        for (const Answer& answer : c.answers) {
            f.meaning->answer(answer.query, answer.ids);
        }
        EXPECT_EQ(ids(f.model->searchResults()), c.expected);
    }
}

TEST(LeftPanelSearch, MeaningSearchPassesFollowQueryAndTabs)
{
    SearchFixture f;
    auto& m = *f.model;
    ASSERT_TRUE(f.meaning->isConnected());
    ASSERT_EQ(f.meaning->passes.size(), 1); // the pass at connection
    EXPECT_EQ(f.meaning->passes[0].query, "");
    const QList<MeaningSearchTab> tabs {{"tab.news", "Front page", QString("news.example")},
                                        {"tab.draft", "Résumé draft", QString("docs.example")},
                                        {"tab.video", "Evening show", QString("watch.example")}};
    EXPECT_EQ(f.meaning->passes[0].tabs, tabs);

    m.setQuery(" a"); // the raw text is handed over
    m.setQuery(" a");
    m.setSearchTabs(m.searchTabs()); // an equal list changes nothing
    ASSERT_EQ(f.meaning->passes.size(), 2);
    EXPECT_EQ(f.meaning->passes[1].query, " a");
    m.setSearchTabs({});
    m.setQuery("");
    ASSERT_EQ(f.meaning->passes.size(), 4);
    EXPECT_TRUE(f.meaning->passes[2].tabs.isEmpty());
    EXPECT_EQ(f.meaning->passes[3].query, "");

    // Tab items of the corpus come first among the candidates.
    LeftPanelSearchItem corpusTab = liveTab("corpus.tab", "Mail", "mail.example");
    m.setSearchCorpus({corpusItem(runningRow(1, "Café Noir")), corpusTab});
    m.setSearchTabs({liveTab("tab.news", "Front page", "news.example")});
    EXPECT_EQ(ids(m.meaningCandidates()), (QStringList {"corpus.tab", "tab.news"}));

    // An answer that finds the model gone does nothing.
    f.model.reset();
    f.meaning->answer("", {"tab.news"});
}

TEST(LeftPanelSearch, ResultsAreCachedUnderEverythingTheyDependOn)
{
    SearchFixture f;
    auto& m = *f.model;
    int changes = 0;
    QObject::connect(&m, &LeftPanelModel::changed, [&] { ++changes; });
    m.setQuery("e");
    m.searchResults();
    const qint64 computed = m.searchResultsComputations();
    m.searchResults();
    m.display();
    EXPECT_EQ(m.searchResultsComputations(), computed);

    m.setQuery("e "); // surrounding spaces change the key
    m.searchResults();
    EXPECT_EQ(m.searchResultsComputations(), computed + 1);

    changes = 0;
    f.meaning->answer("e ", {"tab.news"});
    EXPECT_EQ(changes, 1);
    m.searchResults();
    EXPECT_EQ(m.searchResultsComputations(), computed + 2);
    f.meaning->answer("e ", {"tab.news"}); // the same answer again is no change
    EXPECT_EQ(changes, 1);
    m.searchResults();
    EXPECT_EQ(m.searchResultsComputations(), computed + 2);

    m.setSearchTabs({liveTab("tab.other", "Evening", "other.example")});
    EXPECT_EQ(ids(m.searchResults()), (QStringList {"running.1", "running.2", "tab.other"}));
    EXPECT_EQ(m.searchResultsComputations(), computed + 3);
}

// Typing on from a query searches only its matches, and going back finds the earlier results
// again: either way the results are those a fresh search gives.
TEST(LeftPanelSearch, TypingOnAndBackGivesTheResultsOfAFreshSearch)
{
    SearchFixture typing;
    const QStringList typed {"e", "ev", "eve", "ev", "e", "ex", "exa", "exam", "e", "", "n", "ne", "new", "news",
                             "ne", "e", "  ev ", "é", "éx", "example", "xample", "ample"};
    for (const QString& query : typed) {
        SCOPED_TRACE(query.toStdString());
        typing.model->setQuery(query);
        SearchFixture fresh;
        fresh.model->setQuery(query);
        EXPECT_EQ(ids(typing.model->searchResults()), ids(fresh.model->searchResults()));
    }
    // A changed tab list is searched afresh, not narrowed from results of the old list.
    typing.model->setQuery("e");
    typing.model->searchResults();
    typing.model->setSearchTabs({liveTab("tab.new", "Nothing here", "other.test")});
    typing.model->setQuery("er");
    EXPECT_EQ(ids(typing.model->searchResults()), (QStringList {"running.2", "tab.new"}));
}

} // namespace
} // namespace brenlux::test
