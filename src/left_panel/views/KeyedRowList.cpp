#include "left_panel/views/KeyedRowList.h"

#include <algorithm>

namespace brenlux {

KeyedRowList::KeyedRowList(QObject* parent)
    : KeyedListModel(parent)
{
}

void KeyedRowList::setRows(const QVariantList& rows)
{
    if (rows == m_source) {
        return;
    }
    m_source = rows;
    m_sourceIDs.clear();
    list(listedRows());
    emit rowsChanged();
}

void KeyedRowList::setFiltersByID(bool filters)
{
    if (filters == m_filtersByID) {
        return;
    }
    m_filtersByID = filters;
    emit filterChanged();
    if (list(listedRows())) {
        emit rowsChanged();
    }
}

void KeyedRowList::setShownIDs(const QStringList& ids)
{
    if (ids == m_shownIDs) {
        return;
    }
    m_shownIDs = ids;
    m_shown = QSet<QString>(ids.cbegin(), ids.cend());
    emit filterChanged();
    if (m_filtersByID && list(listedRows())) {
        emit rowsChanged();
    }
}

QVariantList KeyedRowList::listedRows() const
{
    if (!m_filtersByID) {
        return m_source;
    }
    if (m_sourceIDs.size() != m_source.size()) {
        m_sourceIDs.clear();
        m_sourceIDs.reserve(m_source.size());
        for (const QVariant& row : m_source) {
            m_sourceIDs.append(idOf(row));
        }
    }
    QVariantList shown;
    for (qsizetype i = 0; i < m_source.size(); ++i) {
        if (m_shown.contains(m_sourceIDs.at(i))) {
            shown.append(m_source.at(i));
        }
    }
    return shown;
}

bool KeyedRowList::list(const QVariantList& rows)
{
    if (rows == m_rows) {
        return false;
    }
    m_indexValid = false;
    // A first list (or none after one) arrives as one insert (or one removal).
    if (m_rows.isEmpty() || rows.isEmpty()) {
        const int count = int(std::max(m_rows.size(), rows.size()));
        if (m_rows.isEmpty()) {
            beginInsertRows({}, 0, count - 1);
            m_rows = rows;
            endInsertRows();
        } else {
            beginRemoveRows({}, 0, count - 1);
            m_rows.clear();
            endRemoveRows();
        }
        return true;
    }
    struct Rows {
        KeyedRowList& list;
        const QVariantList& wanted;
        qsizetype size() const { return list.m_rows.size(); }
        QString idAt(qsizetype i) const { return idOf(list.m_rows.at(i)); }
        qsizetype wantedSize() const { return wanted.size(); }
        QString wantedIDAt(qsizetype i) const { return idOf(wanted.at(i)); }
        void removeAt(qsizetype i) { list.m_rows.removeAt(i); }
        void moveRow(qsizetype from, qsizetype to) { list.m_rows.move(from, to); }
        void insertWanted(qsizetype i) { list.m_rows.insert(i, wanted.at(i)); }
        void updateFromWanted(qsizetype i)
        {
            if (list.m_rows.at(i) != wanted.at(i)) {
                list.m_rows[i] = wanted.at(i);
                emit list.dataChanged(list.index(int(i)), list.index(int(i)), {RowRole});
            }
        }
    } keyed {*this, rows};
    applyKeyed(keyed);
    return true;
}

int KeyedRowList::indexOf(const QString& id) const
{
    if (!m_indexValid) {
        m_index.clear();
        m_index.reserve(m_rows.size());
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            m_index.insert(idOf(m_rows.at(i)), i);
        }
        m_indexValid = true;
    }
    return m_index.value(id, -1);
}

int KeyedRowList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KeyedRowList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    switch (role) {
    case RowRole: return m_rows.at(index.row());
    case IDRole: return idOf(m_rows.at(index.row()));
    default: return {};
    }
}

} // namespace brenlux
