#include "left_panel/LeftPanelSearch.h"

#include "left_panel/LeftPanelText.h"

#include <QPointer>

#include <algorithm>
#include <tuple>

namespace brenlux {

namespace {

// What the meaning search is given for the candidates of a corpus and tabs: the corpus's tab
// items, then the tabs.
QList<MeaningSearchTab> meaningTabsOf(const QList<LeftPanelSearchItem>& corpus, const QList<LeftPanelSearchItem>& tabs)
{
    QList<MeaningSearchTab> meaningTabs;
    meaningTabs.reserve(tabs.size());
    for (const LeftPanelSearchItem& item : corpus) {
        if (item.kind == LeftPanelResultKind::tab) {
            meaningTabs.append({item.id, item.title, item.subtitle});
        }
    }
    for (const LeftPanelSearchItem& item : tabs) {
        meaningTabs.append({item.id, item.title, item.subtitle});
    }
    return meaningTabs;
}

} // namespace

LeftPanelSearch::LeftPanelSearch(QList<LeftPanelSearchItem> corpus, const QString& query, std::function<void()> changed)
    : m_query(query)
    , m_changed(std::move(changed))
    , m_corpus(std::move(corpus))
{
}

LeftPanelSearch::~LeftPanelSearch() = default;

void LeftPanelSearch::setCorpus(const QList<LeftPanelSearchItem>& corpus)
{
    const bool differs = corpus != m_corpus;
    m_corpus = corpus;
    m_corpusAppIDs.reset();
    if (differs && m_queue == nullptr) {
        m_meaningTabs.reset();
    }
    if (differs) {
        dropIndex();
    }
}

void LeftPanelSearch::setTabs(const QList<LeftPanelSearchItem>& tabs)
{
    if (m_queue != nullptr) {
        // A long list is compared with the old one on the worker, against the tabs of the index
        // at hand: a list that comes back equal changes nothing, and a changed one is published
        // and handed to the meaning search when its index is swapped in.
        if (tabs.constData() == m_tabs.constData() && tabs.size() == m_tabs.size()) {
            return;
        }
        // Freeing a long list is work of its own: the worker does it when this was the last holder.
        m_queue->post([old = std::exchange(m_tabs, tabs)]() mutable { old = {}; });
        dropIndex();
        return;
    }
    if (tabs == m_tabs) {
        return;
    }
    m_tabs = tabs;
    m_meaningTabs.reset();
    dropIndex();
    m_changed();
    runMeaningSearch();
}

void LeftPanelSearch::dropIndex()
{
    m_indexDropped = true;
    if (m_queue != nullptr) {
        startIndexBuild(); // the last whole index serves until the new one is in
        return;
    }
    m_index.reset();
    m_resultsCache.clear();
    m_lastResults.reset();
}

void LeftPanelSearch::startIndexBuild()
{
    const qint64 ticket = ++*m_indexTicket;
    const auto run = [](QPointer<LeftPanelSearch> self, SerialQueue* queue, std::shared_ptr<std::atomic<qint64>> latest,
                        qint64 ticket, SharedSearchIndex current, QList<LeftPanelSearchItem> corpus,
                        QList<LeftPanelSearchItem> tabs, QString needle) -> QCoro::Task<> {
        // The lists are shared, not copied: the search's own lists detach if they change. Only the
        // newest build is applied, and the index at hand stays until then, so it is the one the
        // lists are compared with.
        // The answer comes in a box that the main thread empties, so that an index it does not
        // take is freed on the worker, never with the finished task on the main thread.
        auto build = [latest, ticket, current = std::move(current), corpus = std::move(corpus), tabs = std::move(tabs),
                      needle = std::move(needle)]() -> std::shared_ptr<BuiltIndex> {
            auto built = std::make_shared<BuiltIndex>();
            if (latest->load() != ticket) {
                return built; // a newer build is queued behind this one
            }
            built->tabsChanged = !current || !current->hasTabs(tabs);
            if (!built->tabsChanged && current->hasCorpus(corpus)) {
                built->index = current;
                return built;
            }
            built->index = std::make_shared<const LeftPanelSearchIndex>(corpus, tabs);
            built->meaningTabs = meaningTabsOf(corpus, tabs);
            // The query typed when the build started is searched here too: its results are
            // there when the index is swapped in, unless the query moved on meanwhile.
            built->needle = needle;
            built->textMatches = built->index->find(needle);
            return built;
        };
        auto task = queue->run(std::move(build));
        const std::shared_ptr<BuiltIndex> box = co_await std::move(task);
        BuiltIndex built = std::exchange(*box, {});
        if (self && built.index && latest->load() == ticket) {
            self->swapInIndex(std::move(built));
        } else if (self && built.index) {
            // The queue outlives the search; without the search it may be gone too.
            queue->post([built = std::move(built)]() mutable { built = {}; });
        }
    };
    run(QPointer<LeftPanelSearch>(this), m_queue, m_indexTicket, ticket, m_index, m_corpus, m_tabs,
        LeftPanelQuery(m_query).folded());
}

void LeftPanelSearch::swapInIndex(BuiltIndex built)
{
    if (built.index == m_index) {
        m_indexDropped = false; // the lists came back as the index has them
        return;
    }
    // The old index and the results made from it are let go on the worker once the views have
    // taken the new ones (they do as they are told of the change), so that it frees them there.
    auto old = std::make_shared<
        std::tuple<SharedSearchIndex, QList<CachedResults>, decltype(m_lastResults), decltype(m_meaningTabs)>>(
        std::exchange(m_index, std::move(built.index)), std::exchange(m_resultsCache, {}),
        std::exchange(m_lastResults, std::nullopt), std::nullopt);
    m_indexDropped = false;
    ++m_indexVersion;
    // The meaning search is given the candidates of the lists the index was made from, made on
    // the worker with it.
    std::get<3>(*old) = std::exchange(m_meaningTabs, std::move(built.meaningTabs));
    // The results the worker found for the query, when it is still the query and no tabs found
    // by meaning join them.
    SearchResultsKey key = currentResultsKey();
    if (built.textMatches && built.needle == LeftPanelQuery(m_query).folded() && key.meaningTabIDs.isEmpty()) {
        m_resultsCache.prepend({std::move(key), built.needle, std::move(*built.textMatches), {}});
    }
    m_changed();
    m_queue->post([old = std::move(old)]() mutable { old.reset(); });
    if (built.tabsChanged) {
        runMeaningSearch();
    }
}

const LeftPanelSearchIndex& LeftPanelSearch::buildIndex() const
{
    if (m_queue != nullptr) {
        static const LeftPanelSearchIndex none;
        return m_index ? *m_index : none; // until the first build is in
    }
    if (!m_index) {
        m_index = std::make_shared<const LeftPanelSearchIndex>(m_corpus, m_tabs);
        m_indexDropped = false;
        ++m_indexVersion;
    }
    return *m_index;
}

LeftPanelSearch::SearchResultsKey LeftPanelSearch::currentResultsKey() const
{
    // Only an answer for the query as it stands now takes part.
    const bool answerIsCurrent = m_meaningQuery == m_query;
    return {m_query, m_indexVersion, answerIsCurrent ? m_meaningQuery : QString(),
            answerIsCurrent ? m_meaningTabIDs : QSet<QString>()};
}

LeftPanelSearchItems LeftPanelSearch::results() const
{
    const LeftPanelSearchIndex& index = buildIndex();
    if (!m_index) {
        return {}; // until the first index is built
    }
    SearchResultsKey key = currentResultsKey();
    if (m_lastResults && m_lastResults->first == key) {
        return m_lastResults->second;
    }
    // The results are positions in the index, handed on without copying their items.
    const auto materialize = [&](const CachedResults& found) {
        QList<qsizetype> positions = found.textMatches;
        positions.append(found.meaningMatches);
        const LeftPanelSearchItems results(m_index, std::move(positions));
        m_lastResults = {found.key, results};
        return results;
    };
    for (qsizetype i = 0; i < m_resultsCache.size(); ++i) {
        if (m_resultsCache[i].key == key) {
            m_resultsCache.move(i, 0);
            return materialize(m_resultsCache.front());
        }
    }
    ++m_resultsComputations;
    const LeftPanelQuery needle(m_query);

    // A text holding the new needle holds every part of it, so when an earlier needle of the same
    // index is part of the new one, only that needle's matches can match.
    const CachedResults* narrower = nullptr;
    if (!needle.isEmpty()) {
        for (const CachedResults& cached : std::as_const(m_resultsCache)) {
            if (cached.key.items == key.items && !cached.needle.isEmpty() && needle.folded().contains(cached.needle)
                && (narrower == nullptr || cached.textMatches.size() < narrower->textMatches.size())) {
                narrower = &cached;
            }
        }
    }
    CachedResults found {std::move(key),
                         needle.folded(),
                         index.find(needle.folded(), narrower != nullptr ? &narrower->textMatches : nullptr),
                         {}};
    // Tabs found by meaning follow the text matches, in index order, each once.
    if (!found.key.meaningTabIDs.isEmpty()) {
        QSet<QString> listed;
        for (const qsizetype position : std::as_const(found.textMatches)) {
            listed.insert(index.item(position).id);
        }
        for (qsizetype position = 0; position < index.size(); ++position) {
            const LeftPanelSearchItem& item = index.item(position);
            if (item.kind == LeftPanelResultKind::tab && found.key.meaningTabIDs.contains(item.id)
                && !listed.contains(item.id)) {
                found.meaningMatches.append(position);
                listed.insert(item.id);
            }
        }
    }
    m_resultsCache.prepend(std::move(found));
    if (m_resultsCache.size() > kCachedResults) {
        m_resultsCache.removeLast();
    }
    return materialize(m_resultsCache.front());
}

const LeftPanelSearchItem* LeftPanelSearch::firstTab(const QString& id) const
{
    // The index of the current lists holds their tabs by id; while a newer one is being built,
    // the list itself is searched.
    const LeftPanelSearchIndex& index = buildIndex();
    if (m_index && !m_indexDropped) {
        const qsizetype position = index.firstTabOf(id);
        return position < 0 ? nullptr : &m_tabs[position];
    }
    const auto found
        = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const LeftPanelSearchItem& tab) { return tab.id == id; });
    return found == m_tabs.end() ? nullptr : &*found;
}

bool LeftPanelSearch::holdsTab(const LeftPanelSearchItem& item) const
{
    const LeftPanelSearchItem* tab = firstTab(item.id);
    if (tab == nullptr || *tab == item) {
        return tab != nullptr;
    }
    // Another tab with the same id may be the equal one.
    return std::find(m_tabs.begin() + (tab - m_tabs.constData()) + 1, m_tabs.end(), item) != m_tabs.end();
}

bool LeftPanelSearch::hasCorpusApp(const QString& id) const
{
    if (!m_corpusAppIDs) {
        QSet<QString> ids;
        for (const LeftPanelSearchItem& item : m_corpus) {
            if (item.kind == LeftPanelResultKind::app) {
                ids.insert(item.id);
            }
        }
        m_corpusAppIDs = std::move(ids);
    }
    return m_corpusAppIDs->contains(id);
}

QList<LeftPanelSearchItem> LeftPanelSearch::meaningCandidates() const
{
    QList<LeftPanelSearchItem> candidates;
    for (const LeftPanelSearchItem& item : m_corpus) {
        if (item.kind == LeftPanelResultKind::tab) {
            candidates.append(item);
        }
    }
    candidates.append(m_tabs);
    return candidates;
}

void LeftPanelSearch::runMeaningSearch()
{
    if (!m_meaningSearch) {
        return;
    }
    // The candidates are made once per change of the lists, not per query.
    if (!m_meaningTabs) {
        m_meaningTabs = meaningTabsOf(m_corpus, m_tabs);
    }
    m_meaningSearch->update(m_query, *m_meaningTabs);
}

void LeftPanelSearch::connectMeaningSearch(std::shared_ptr<TabMeaningSearching> search)
{
    m_meaningSearch = std::move(search);
    if (!m_meaningSearch) {
        return;
    }
    QPointer<LeftPanelSearch> self(this);
    m_meaningSearch->setMatched([self](const QString& query, const QSet<QString>& tabIDs) {
        if (self) {
            self->receiveMeaningResult(query, tabIDs);
        }
    });
    runMeaningSearch();
}

void LeftPanelSearch::receiveMeaningResult(const QString& query, const QSet<QString>& tabIDs)
{
    if (query != m_query || (m_meaningQuery == query && m_meaningTabIDs == tabIDs)) {
        return;
    }
    m_meaningQuery = query;
    m_meaningTabIDs = tabIDs;
    m_changed();
}

} // namespace brenlux
