#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace brenlux {

// One live tab handed to the meaning search: the tab's item id, its title and its site's host.
struct MeaningSearchTab {
    QString id;
    QString title;
    std::optional<QString> host;
    bool operator==(const MeaningSearchTab&) const = default;
};

// What the left panel model needs of the search that finds tabs by what a query means. The
// search answers on the main thread through the callback, with the query exactly as it was
// passed to update() and the ids of the tabs that fit it, possibly more than once per query.
class TabMeaningSearching {
public:
    using Matched = std::function<void(const QString& query, const QSet<QString>& tabIDs)>;

    virtual ~TabMeaningSearching() = default;
    virtual void setMatched(Matched matched) = 0;
    virtual void update(const QString& query, const QList<MeaningSearchTab>& tabs) = 0;
};

} // namespace brenlux
