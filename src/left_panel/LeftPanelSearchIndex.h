#pragma once

#include "left_panel/LeftPanelTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace brenlux {

// The search index of the `all` section: the search corpus followed by the live tabs, each item
// with its text (title, and subtitle after a newline) folded once. Immutable once made, so it can
// be built on a worker from a snapshot of the two lists and handed to the main thread whole. It
// keeps the two lists as it is given them (shared, not copied) and addresses their items as one.
//
// The folded texts sit one after the other in one buffer, so a search is one pass of a substring
// search over that buffer instead of one test per item; results are positions into the index,
// and the items are copied only when a caller asks for them as a list.
class LeftPanelSearchIndex {
public:
    LeftPanelSearchIndex() = default;
    LeftPanelSearchIndex(QList<LeftPanelSearchItem> corpus, QList<LeftPanelSearchItem> tabs);

    qsizetype size() const { return m_corpus.size() + m_tabs.size(); }
    bool isEmpty() const { return size() == 0; }
    // The corpus followed by the tabs, in their orders.
    const LeftPanelSearchItem& item(qsizetype position) const
    {
        return position < m_corpus.size() ? m_corpus[position] : m_tabs[position - m_corpus.size()];
    }
    // The folded text of the item at `position`.
    QStringView text(qsizetype position) const;
    // How many of the items came from the corpus (the tabs follow them).
    qsizetype corpusSize() const { return m_corpus.size(); }
    // The position among the tabs of the first tab with the id of the item at `position`; -1
    // when no tab has that id.
    qsizetype firstTabWithID(qsizetype position) const { return m_firstTabs[position]; }
    // The position among the tabs of the first tab with the id; -1 when there is none.
    qsizetype firstTabOf(const QString& id) const { return m_tabPositions.value(id, -1); }
    // The id of the item at `position`, from the index's own copies (the items stay untouched).
    const QString& id(qsizetype position) const { return m_ids[position]; }
    // Whether the first tab with the id of the item at `position` has a tab origin.
    bool firstTabHasOrigin(qsizetype position) const { return m_firstTabOrigins[position]; }
    // Whether an app item of the corpus has the id of the item at `position`.
    bool hasAppWithID(qsizetype position) const { return m_appIDs[position]; }
    // Whether the index was made from a corpus, or from tabs, equal to these (element by element).
    bool hasCorpus(const QList<LeftPanelSearchItem>& corpus) const;
    bool hasTabs(const QList<LeftPanelSearchItem>& tabs) const;

    // The positions, in order, of the items whose folded text contains `folded` (already folded);
    // every position for an empty text. With `among` (positions in order), only those are tried.
    QList<qsizetype> find(const QString& folded, const QList<qsizetype>* among = nullptr) const;
    // The items at `positions`, as a list of their own.
    QList<LeftPanelSearchItem> itemsAt(const QList<qsizetype>& positions) const;

private:
    QList<LeftPanelSearchItem> m_corpus;
    QList<LeftPanelSearchItem> m_tabs;
    QString m_texts;            // every folded text, one after the other
    QList<qsizetype> m_starts;  // where each text starts in m_texts; one more entry for the end
    QList<QString> m_ids;
    QList<qsizetype> m_firstTabs;
    QList<bool> m_firstTabOrigins;
    QHash<QString, qsizetype> m_tabPositions; // the first tab of each id
    QList<bool> m_appIDs;
};

using SharedSearchIndex = std::shared_ptr<const LeftPanelSearchIndex>;

// A list of search items, read-only: a list of its own, or positions into a search index, which
// it keeps, so that results are handed on without a copy of their items.
class LeftPanelSearchItems {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = LeftPanelSearchItem;
        using difference_type = qsizetype;
        using pointer = const LeftPanelSearchItem*;
        using reference = const LeftPanelSearchItem&;
        const_iterator() = default;
        const_iterator(const LeftPanelSearchItems* items, qsizetype at) : m_items(items), m_at(at) {}
        reference operator*() const { return (*m_items)[m_at]; }
        pointer operator->() const { return &(*m_items)[m_at]; }
        reference operator[](difference_type n) const { return (*m_items)[m_at + n]; }
        const_iterator& operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_at; return was; }
        const_iterator& operator--() { --m_at; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_at; return was; }
        const_iterator& operator+=(difference_type n) { m_at += n; return *this; }
        const_iterator& operator-=(difference_type n) { m_at -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_at - b.m_at; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_at <=> b.m_at; }

    private:
        const LeftPanelSearchItems* m_items = nullptr;
        qsizetype m_at = 0;
    };
    using iterator = const_iterator;
    using value_type = LeftPanelSearchItem;

    LeftPanelSearchItems() = default;
    LeftPanelSearchItems(QList<LeftPanelSearchItem> items) : m_items(std::move(items)) {}
    LeftPanelSearchItems(std::initializer_list<LeftPanelSearchItem> items) : m_items(items) {}
    // The items at `positions` (in that order) of `index`.
    LeftPanelSearchItems(SharedSearchIndex index, QList<qsizetype> positions)
        : m_index(std::move(index))
        , m_positions(std::move(positions))
    {
    }

    qsizetype size() const { return m_index ? m_positions.size() : m_items.size(); }
    bool isEmpty() const { return size() == 0; }
    const LeftPanelSearchItem& operator[](qsizetype i) const
    {
        return m_index ? m_index->item(m_positions[i]) : m_items[i];
    }
    const LeftPanelSearchItem& at(qsizetype i) const { return (*this)[i]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    QList<LeftPanelSearchItem> toList() const;
    // The items as a list of their own, to be changed in place.
    QList<LeftPanelSearchItem>& ownList();
    // The index the items are positions of (null for a list of its own), and the positions.
    const SharedSearchIndex& index() const { return m_index; }
    const QList<qsizetype>& positions() const { return m_positions; }
    // Whether both are the same list: the same positions of the same index, or one list's storage.
    bool isSameAs(const LeftPanelSearchItems& other) const;

    friend bool operator==(const LeftPanelSearchItems& a, const LeftPanelSearchItems& b)
    {
        return a.size() == b.size() && (a.isSameAs(b) || std::equal(a.begin(), a.end(), b.begin()));
    }
    friend bool operator==(const LeftPanelSearchItems& a, const QList<LeftPanelSearchItem>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    QList<LeftPanelSearchItem> m_items;
    SharedSearchIndex m_index;
    QList<qsizetype> m_positions;
};

} // namespace brenlux
