#include "tabs/SemanticTabSearch.h"

#include "core/FoldForSearch.h"
#include "core/Scheduler.h"
#include "core/SerialQueue.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

namespace {

// " w1 w2 … ": a table word w occurs when " w " is a substring.
QString padded(const QStringList& words)
{
    return QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

// Each row's title words and query words as " w ", made once.
struct PaddedWords {
    QList<QStringList> title;
    QList<QStringList> query;
};

const PaddedWords& paddedWords()
{
    static const PaddedWords words = [] {
        const auto pad = [](const QStringList& list) {
            QStringList out;
            for (const QString& word : list) {
                out.append(QLatin1Char(' ') + word + QLatin1Char(' '));
            }
            return out;
        };
        PaddedWords made;
        for (const SiteCategory& category : siteCategories()) {
            made.title.append(pad(category.titleWords));
            made.query.append(pad(category.queryWords));
        }
        return made;
    }();
    return words;
}

bool occurs(const QString& paddedText, const QStringList& paddedList)
{
    return std::any_of(paddedList.cbegin(), paddedList.cend(),
                       [&paddedText](const QString& word) { return paddedText.contains(word); });
}

} // namespace

QStringList searchWords(const QString& text)
{
    const QString folded = foldForSearch(text);
    QStringList words;
    QString word;
    for (const QChar c : folded) {
        if (c.isLetterOrNumber()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty()) {
        words.append(word);
    }
    return words;
}

QHash<QString, QSet<QString>> categoryIndex(const QList<SearchableTab>& tabs)
{
    const QHash<QString, QSet<QString>>& byHost = siteCategoryNamesByHost();
    QHash<QString, QSet<QString>> index;
    for (const SearchableTab& tab : tabs) {
        QSet<QString> names;
        if (tab.host) {
            QStringList labels = tab.host->toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
            while (!labels.isEmpty()) {
                const auto found = byHost.constFind(labels.join(QLatin1Char('.')));
                if (found != byHost.constEnd()) {
                    names.unite(*found);
                }
                labels.removeFirst();
            }
        }
        const QString title = padded(searchWords(tab.title));
        const QList<SiteCategory>& table = siteCategories();
        for (qsizetype row = 0; row < table.size(); ++row) {
            if (!names.contains(table[row].name) && occurs(title, paddedWords().title[row])) {
                names.insert(table[row].name);
            }
        }
        if (!names.isEmpty()) {
            index.insert(tab.id, names);
        }
    }
    return index;
}

QStringList queryCategories(const QString& query)
{
    const QStringList words = searchWords(query);
    if (words.isEmpty()) {
        return {};
    }
    const QString text = padded(words);
    QStringList names;
    const QList<SiteCategory>& table = siteCategories();
    for (qsizetype row = 0; row < table.size(); ++row) {
        if (occurs(text, paddedWords().query[row])) {
            names.append(table[row].name);
        }
    }
    return names;
}

QSet<QString> keywordMatches(const QString& query, const QList<SearchableTab>& tabs,
                             const QHash<QString, QSet<QString>>& kinds)
{
    const QStringList names = queryCategories(query);
    QSet<QString> ids;
    if (names.isEmpty()) {
        return ids;
    }
    const QSet<QString> wanted(names.cbegin(), names.cend());
    for (const SearchableTab& tab : tabs) {
        const auto found = kinds.constFind(tab.id);
        if (found != kinds.constEnd() && found->intersects(wanted)) {
            ids.insert(tab.id);
        }
    }
    return ids;
}

SemanticTabSearch::SemanticTabSearch(std::shared_ptr<TabMeaningModel> model, Scheduler& scheduler,
                                     SerialQueue& indexQueue, QObject* parent)
    : QObject(parent)
    , m_model(std::move(model))
    , m_scheduler(scheduler)
    , m_indexQueue(indexQueue)
{
}

SemanticTabSearch::~SemanticTabSearch()
{
    if (m_running) {
        m_running->abort();
    }
}

void SemanticTabSearch::update(const QString& query, const QList<SearchableTab>& tabs)
{
    const qint64 generation = ++m_generation;
    m_pending.reset();
    if (m_running) {
        // The request of a superseded pass is of no use any more.
        m_running->abort();
        m_running.reset();
    }
    const QString trimmed = query.trimmed();
    m_lastQuery = query;
    if (tabs != m_indexedTabs) {
        m_indexedTabs = tabs;
        runIndexing(tabs, ++m_indexing);
    }
    if (trimmed.isEmpty() || tabs.isEmpty()) {
        if (matched) {
            matched(query, {});
        }
        return;
    }
    const QSet<QString> keyword = keywordMatches(trimmed, tabs, m_kinds);
    if (matched) {
        matched(query, keyword);
    }
    if (!m_model) {
        return;
    }
    QPointer<SemanticTabSearch> self(this);
    m_pending = m_scheduler.schedule(kModelDelay, [self, trimmed, tabs, generation, query, keyword] {
        if (self) {
            self->runModel(trimmed, tabs, generation, query, keyword);
        }
    });
}

QCoro::Task<void> SemanticTabSearch::runIndexing(QList<SearchableTab> tabs, qint64 indexing)
{
    QPointer<SemanticTabSearch> self(this);
    auto work = [tabs] { return categoryIndex(tabs); };
    auto task = m_indexQueue.run(std::move(work));
    QHash<QString, QSet<QString>> index = co_await std::move(task);
    if (!self) {
        co_return;
    }
    // Applied in a later turn of the event loop, also when the work was done before it was
    // awaited: never inside the update() that started it.
    QMetaObject::invokeMethod(
        self.data(),
        [self, tabs = std::move(tabs), indexing, index = std::move(index)]() mutable {
            if (!self || self->m_indexing != indexing) {
                return;
            }
            self->m_kinds = std::move(index);
            if (self->indexed) {
                self->indexed(int(tabs.size()));
            }
            if (self) {
                self->update(self->m_lastQuery, tabs);
            }
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> SemanticTabSearch::runModel(QString trimmed, QList<SearchableTab> tabs, qint64 generation,
                                              QString query, QSet<QString> keyword)
{
    QPointer<SemanticTabSearch> self(this);
    const std::shared_ptr<TabMeaningModel> model = m_model;
    auto abort = std::make_shared<TabMatchAbort>();
    m_running = abort;
    auto task = model->match(trimmed, tabs, abort);
    const std::optional<QSet<QString>> answer = co_await std::move(task);
    if (!self || self->m_generation != generation || !answer) {
        co_return;
    }
    if (self->m_running == abort) {
        self->m_running.reset();
    }
    if (self->matched) {
        self->matched(query, keyword | *answer);
    }
}

} // namespace brenlux
