#pragma once

#include "core/Subscription.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class Scheduler;
class SerialQueue;

// One tab as the search sees it.
struct SearchableTab {
    QString id; // unique within one list
    QString title;
    std::optional<QString> host;
    bool operator==(const SearchableTab&) const = default;
};

// One kind of site: the words a search names it by, its hosts, and the title words that give
// it away. All words are lower case and may hold spaces.
struct SiteCategory {
    QString name;
    QStringList queryWords;
    QStringList sites;
    QStringList titleWords;
    bool operator==(const SiteCategory&) const = default;
};

// The built-in table of 15 kinds of site, in its fixed order.
const QList<SiteCategory>& siteCategories();
// Every host of the table to the names of all categories that list it.
const QHash<QString, QSet<QString>>& siteCategoryNamesByHost();

// The words of a text: folded (case and diacritics, no locale), split at everything that is not
// a letter or a digit.
QStringList searchWords(const QString& text);
// Tab id to its category names; tabs without any category are left out.
QHash<QString, QSet<QString>> categoryIndex(const QList<SearchableTab>& tabs);
// The names of the categories a query names, in table order.
QStringList queryCategories(const QString& query);
// The ids of the tabs whose categories meet the query's.
QSet<QString> keywordMatches(const QString& query, const QList<SearchableTab>& tabs,
                             const QHash<QString, QSet<QString>>& kinds);

// Tells a running model request that its answer is no longer wanted.
class TabMatchAbort final : public QObject {
    Q_OBJECT
public:
    void abort()
    {
        if (!m_aborted) {
            m_aborted = true;
            emit aborted();
        }
    }
    bool isAborted() const { return m_aborted; }

signals:
    void aborted();

private:
    bool m_aborted = false;
};

// A language model that picks the tabs that are about what a search means.
class TabMeaningModel {
public:
    virtual ~TabMeaningModel() = default;
    // The matching tab ids (possibly none) when the model answered; nothing when it could not.
    virtual QCoro::Task<std::optional<QSet<QString>>> match(QString query, QList<SearchableTab> tabs,
                                                            std::shared_ptr<TabMatchAbort> abort) = 0;
};

// Finds browser tabs by meaning: a keyword layer over a built-in table of kinds of site, at
// once, and a model layer, when there is a model, 0.35 s after the last change. Reports through
// `matched` with the query exactly as given. Lives on the main thread.
class SemanticTabSearch final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kModelDelay {350};

    // `indexQueue` is where tab lists are indexed, away from the main thread.
    SemanticTabSearch(std::shared_ptr<TabMeaningModel> model, Scheduler& scheduler, SerialQueue& indexQueue,
                      QObject* parent = nullptr);
    ~SemanticTabSearch() override;

    // One search pass.
    void update(const QString& query, const QList<SearchableTab>& tabs);

    std::function<void(const QString& query, const QSet<QString>& ids)> matched;
    std::function<void(int count)> indexed;

    qint64 generation() const { return m_generation; }
    const QHash<QString, QSet<QString>>& kinds() const { return m_kinds; }

private:
    QCoro::Task<void> runIndexing(QList<SearchableTab> tabs, qint64 indexing);
    QCoro::Task<void> runModel(QString trimmed, QList<SearchableTab> tabs, qint64 generation, QString query,
                               QSet<QString> keyword);

    std::shared_ptr<TabMeaningModel> m_model;
    Scheduler& m_scheduler;
    SerialQueue& m_indexQueue;
    qint64 m_generation = 0;
    QList<SearchableTab> m_indexedTabs;
    QHash<QString, QSet<QString>> m_kinds;
    qint64 m_indexing = 0;
    QString m_lastQuery;
    Subscription m_pending;
    std::shared_ptr<TabMatchAbort> m_running;
};

} // namespace brenlux
