#pragma once

#include "left_panel/LeftPanelTypes.h"

#include <QList>
#include <QString>

#include <memory>

namespace brenlux {

// The search index of the `all` section: the search corpus followed by the live tabs, each item
// with its text (title, and subtitle after a newline) folded once. Immutable once made, so it can
// be built on a worker from a snapshot of the two lists and handed to the main thread whole.
//
// The folded texts sit one after the other in one buffer, so a search is one pass of a substring
// search over that buffer instead of one test per item; results are positions into the index,
// and the items are copied only when a caller asks for them as a list.
class LeftPanelSearchIndex {
public:
    LeftPanelSearchIndex() = default;
    LeftPanelSearchIndex(QList<LeftPanelSearchItem> corpus, QList<LeftPanelSearchItem> tabs);

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // The corpus followed by the tabs, in their orders.
    const QList<LeftPanelSearchItem>& items() const { return m_items; }
    const LeftPanelSearchItem& item(qsizetype position) const { return m_items[position]; }
    // The folded text of the item at `position`.
    QStringView text(qsizetype position) const;
    // How many of the items came from the corpus (the tabs follow them).
    qsizetype corpusSize() const { return m_corpusSize; }
    // The position among the tabs of the first tab with the id of the item at `position`; -1
    // when no tab has that id.
    qsizetype firstTabWithID(qsizetype position) const { return m_firstTabs[position]; }
    // Whether an app item of the corpus has the id of the item at `position`.
    bool hasAppWithID(qsizetype position) const { return m_appIDs[position]; }

    // The positions, in order, of the items whose folded text contains `folded` (already folded);
    // every position for an empty text. With `among` (positions in order), only those are tried.
    QList<qsizetype> find(const QString& folded, const QList<qsizetype>* among = nullptr) const;
    // The items at `positions`; every position in order gives the index's own list, shared.
    QList<LeftPanelSearchItem> itemsAt(const QList<qsizetype>& positions) const;

private:
    QList<LeftPanelSearchItem> m_items;
    qsizetype m_corpusSize = 0;
    QString m_texts;            // every folded text, one after the other
    QList<qsizetype> m_starts;  // where each text starts in m_texts; one more entry for the end
    QList<qsizetype> m_firstTabs;
    QList<bool> m_appIDs;
};

using SharedSearchIndex = std::shared_ptr<const LeftPanelSearchIndex>;

} // namespace brenlux
