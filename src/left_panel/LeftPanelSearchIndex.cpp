#include "left_panel/LeftPanelSearchIndex.h"

#include "core/FoldForSearch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace brenlux {

LeftPanelSearchIndex::LeftPanelSearchIndex(QList<LeftPanelSearchItem> corpus, QList<LeftPanelSearchItem> tabs)
    : m_items(std::move(corpus))
    , m_corpusSize(m_items.size())
{
    m_items.append(tabs);
    m_starts.reserve(m_items.size() + 1);
    QString text;
    for (const LeftPanelSearchItem& item : std::as_const(m_items)) {
        m_starts.append(m_texts.size());
        text = item.title;
        if (item.subtitle) {
            text += QLatin1Char('\n');
            text += *item.subtitle;
        }
        m_texts += foldForSearch(text);
    }
    m_starts.append(m_texts.size());
    m_texts.squeeze();
    QHash<QString, qsizetype> firstTabs;
    firstTabs.reserve(tabs.size());
    for (qsizetype i = tabs.size() - 1; i >= 0; --i) {
        firstTabs.insert(tabs[i].id, i); // backwards, so the first one of an id is inserted last
    }
    QSet<QString> appIDs;
    for (qsizetype i = 0; i < m_corpusSize; ++i) {
        if (m_items[i].kind == LeftPanelResultKind::app) {
            appIDs.insert(m_items[i].id);
        }
    }
    m_firstTabs.reserve(m_items.size());
    m_appIDs.reserve(m_items.size());
    for (const LeftPanelSearchItem& item : std::as_const(m_items)) {
        m_firstTabs.append(firstTabs.value(item.id, -1));
        m_appIDs.append(appIDs.contains(item.id));
    }
}

QStringView LeftPanelSearchIndex::text(qsizetype position) const
{
    return QStringView(m_texts).sliced(m_starts[position], m_starts[position + 1] - m_starts[position]);
}

QList<qsizetype> LeftPanelSearchIndex::find(const QString& folded, const QList<qsizetype>* among) const
{
    QList<qsizetype> found;
    if (folded.isEmpty()) {
        if (among != nullptr) {
            return *among;
        }
        found.resize(size());
        std::iota(found.begin(), found.end(), qsizetype(0));
        return found;
    }
    if (among != nullptr) {
        for (const qsizetype position : *among) {
            if (text(position).contains(folded)) {
                found.append(position);
            }
        }
        return found;
    }
    // One pass over the buffer: a hit that lies inside one text finds that text, and the search
    // goes on after it; a hit that runs over the end of a text is tried again one further on.
    const QStringView texts(m_texts);
    qsizetype position = 0;
    qsizetype from = 0;
    while (from <= texts.size() - folded.size()) {
        const qsizetype hit = texts.indexOf(folded, from);
        if (hit < 0) {
            break;
        }
        while (m_starts[position + 1] <= hit) { // the texts are passed once each over the whole search
            ++position;
        }
        if (hit + folded.size() <= m_starts[position + 1]) {
            found.append(position);
            from = m_starts[position + 1];
        } else {
            from = hit + 1;
        }
    }
    return found;
}

QList<LeftPanelSearchItem> LeftPanelSearchIndex::itemsAt(const QList<qsizetype>& positions) const
{
    if (positions.size() == size()) {
        return m_items; // positions are distinct and in order, so they are all of them
    }
    QList<LeftPanelSearchItem> items;
    items.reserve(positions.size());
    for (const qsizetype position : positions) {
        items.append(m_items[position]);
    }
    return items;
}

} // namespace brenlux
