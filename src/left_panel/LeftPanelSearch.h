#pragma once

#include "core/SerialQueue.h"
#include "left_panel/LeftPanelSearchIndex.h"
#include "left_panel/LeftPanelTypes.h"
#include "left_panel/TabMeaningSearching.h"

#include <QObject>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brenlux {

// The search of the left panel's `all` section: the corpus of running apps and the live tabs,
// their index (built on a worker when it is given one), the results of the last few queries, and
// the meaning search with its latest answer. It reads the query its owner holds and tells the
// owner of every change it publishes through `changed`. Main thread only; a QObject so that work
// that finishes after it has gone is dropped.
class LeftPanelSearch final : public QObject {
public:
    LeftPanelSearch(QList<LeftPanelSearchItem> corpus, const QString& query, std::function<void()> changed);
    ~LeftPanelSearch() override;

    const QList<LeftPanelSearchItem>& corpus() const { return m_corpus; }
    // Stores the corpus; a list that differs drops the index. The owner publishes the change.
    void setCorpus(const QList<LeftPanelSearchItem>& corpus);
    const QList<LeftPanelSearchItem>& tabs() const { return m_tabs; }
    // Stores the tabs; a list that differs drops the index, is published and reaches the meaning
    // search (with a worker, once its index is swapped in).
    void setTabs(const QList<LeftPanelSearchItem>& tabs);

    qint64 indexVersion() const { return m_indexVersion; }
    // Whether the index of the current corpus and tabs is at hand (not dropped, not being built).
    bool hasIndex() const { return m_index && !m_indexDropped; }
    // Whether `index` is the index of the current lists.
    bool isCurrentIndex(const LeftPanelSearchIndex* index) const { return index == m_index.get() && !m_indexDropped; }
    // Builds the index on `queue` from then on (see LeftPanelModel::buildSearchIndexOn).
    void buildIndexOn(SerialQueue* queue) { m_queue = queue; }

    // The results for the query as it stands, with the tabs the meaning search found for it.
    LeftPanelSearchItems results() const;
    // How often the results were worked out rather than taken from the cache.
    qint64 resultsComputations() const { return m_resultsComputations; }

    // The first of the tabs with the id, or null.
    const LeftPanelSearchItem* firstTab(const QString& id) const;
    // Whether the tabs hold an item equal to `item` (every field).
    bool holdsTab(const LeftPanelSearchItem& item) const;
    // Whether an app item of the corpus has the id.
    bool hasCorpusApp(const QString& id) const;

    // The meaning search: connected once, run with the query and the candidates; its answer.
    void connectMeaningSearch(std::shared_ptr<TabMeaningSearching> search);
    void runMeaningSearch();
    void receiveMeaningResult(const QString& query, const QSet<QString>& tabIDs);
    QList<LeftPanelSearchItem> meaningCandidates() const;
    const QString& meaningQuery() const { return m_meaningQuery; }
    const QSet<QString>& meaningTabIDs() const { return m_meaningTabIDs; }

private:
    const LeftPanelSearchIndex& buildIndex() const;
    void dropIndex();
    void startIndexBuild();
    // A build's answer: a new index, or the one at hand when the lists came back equal to its own.
    struct BuiltIndex {
        SharedSearchIndex index;
        bool tabsChanged = false;
        std::optional<QList<MeaningSearchTab>> meaningTabs; // of a new index
        // The folded query of when the build started, and the positions of its text matches.
        QString needle;
        std::optional<QList<qsizetype>> textMatches;
    };
    void swapInIndex(BuiltIndex built);
    struct SearchResultsKey {
        QString query;
        qint64 items = 0;
        QString meaningQuery;
        QSet<QString> meaningTabIDs;
        bool operator==(const SearchResultsKey&) const = default;
    };
    // The key of the results for the query, the index and the meaning answer as they are now.
    SearchResultsKey currentResultsKey() const;

    const QString& m_query;
    std::function<void()> m_changed;
    QList<LeftPanelSearchItem> m_corpus;
    QList<LeftPanelSearchItem> m_tabs;
    // The last whole index, and whether the lists changed since it was made.
    mutable SharedSearchIndex m_index;
    mutable bool m_indexDropped = false;
    mutable qint64 m_indexVersion = 0;
    SerialQueue* m_queue = nullptr;
    // The build the next index must come from; an older build that finishes later is dropped.
    std::shared_ptr<std::atomic<qint64>> m_indexTicket = std::make_shared<std::atomic<qint64>>(0);
    // The results of the last few queries as positions in the index: going back a letter finds
    // them again, and a query that extends one of them searches only that one's text matches.
    // The newest results are kept as handed out too.
    struct CachedResults {
        SearchResultsKey key;
        QString needle;
        QList<qsizetype> textMatches;
        QList<qsizetype> meaningMatches;
    };
    static constexpr qsizetype kCachedResults = 8;
    mutable QList<CachedResults> m_resultsCache;
    mutable std::optional<std::pair<SearchResultsKey, LeftPanelSearchItems>> m_lastResults;
    mutable qint64 m_resultsComputations = 0;
    // The ids of the corpus's apps, made when first asked.
    mutable std::optional<QSet<QString>> m_corpusAppIDs;
    std::shared_ptr<TabMeaningSearching> m_meaningSearch;
    QString m_meaningQuery;
    QSet<QString> m_meaningTabIDs;
    // What the meaning search is given as candidates, made when first asked after the lists
    // changed (with a worker: with each new index).
    std::optional<QList<MeaningSearchTab>> m_meaningTabs;
};

} // namespace brenlux
