#include "left_panel/LeftPanelSearchIndex.h"

#include "core/FoldForSearch.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace brenlux {

LeftPanelSearchIndex::LeftPanelSearchIndex(QList<LeftPanelSearchItem> corpus, QList<LeftPanelSearchItem> tabs)
    : m_corpus(std::move(corpus))
    , m_tabs(std::move(tabs))
{
    const qsizetype count = size();
    m_starts.reserve(count + 1);
    QString text;
    for (qsizetype position = 0; position < count; ++position) {
        const LeftPanelSearchItem& entry = item(position);
        m_starts.append(m_texts.size());
        text = entry.title;
        if (entry.subtitle) {
            text += QLatin1Char('\n');
            text += *entry.subtitle;
        }
        m_texts += foldForSearch(text);
    }
    m_starts.append(m_texts.size());
    m_texts.squeeze();
    m_tabPositions.reserve(m_tabs.size());
    for (qsizetype i = m_tabs.size() - 1; i >= 0; --i) {
        m_tabPositions.insert(m_tabs[i].id, i); // backwards, so the first one of an id is inserted last
    }
    QSet<QString> appIDs;
    for (const LeftPanelSearchItem& entry : std::as_const(m_corpus)) {
        if (entry.kind == LeftPanelResultKind::app) {
            appIDs.insert(entry.id);
        }
    }
    m_ids.reserve(count);
    m_firstTabs.reserve(count);
    m_firstTabOrigins.reserve(count);
    m_appIDs.reserve(count);
    for (qsizetype position = 0; position < count; ++position) {
        const QString& id = item(position).id;
        const qsizetype firstTab = m_tabPositions.value(id, -1);
        // A copy of the text of its own: made one after the other, the ids lie together in
        // memory, so a pass over many results reads them in order instead of one here and there.
        m_ids.append(QString(id.constData(), id.size()));
        m_firstTabs.append(firstTab);
        m_firstTabOrigins.append(firstTab >= 0 && m_tabs[firstTab].tabOrigin.has_value());
        m_appIDs.append(appIDs.contains(id));
    }
}

bool LeftPanelSearchIndex::hasCorpus(const QList<LeftPanelSearchItem>& corpus) const
{
    return corpus == m_corpus;
}

bool LeftPanelSearchIndex::hasTabs(const QList<LeftPanelSearchItem>& tabs) const
{
    return tabs == m_tabs;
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
    QList<LeftPanelSearchItem> items;
    items.reserve(positions.size());
    for (const qsizetype position : positions) {
        items.append(item(position));
    }
    return items;
}

QList<LeftPanelSearchItem> LeftPanelSearchItems::toList() const
{
    if (!m_index) {
        return m_items;
    }
    return m_index->itemsAt(m_positions);
}

QList<LeftPanelSearchItem>& LeftPanelSearchItems::ownList()
{
    if (m_index) {
        m_items = toList();
        m_index.reset();
        m_positions.clear();
    }
    return m_items;
}

bool LeftPanelSearchItems::isSameAs(const LeftPanelSearchItems& other) const
{
    if (m_index || other.m_index) {
        return m_index == other.m_index && m_positions.constData() == other.m_positions.constData()
            && m_positions.size() == other.m_positions.size();
    }
    return m_items.constData() == other.m_items.constData() && m_items.size() == other.m_items.size();
}

} // namespace brenlux
