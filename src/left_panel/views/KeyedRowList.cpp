#include "left_panel/views/KeyedRowList.h"

#include <QSet>

#include <algorithm>

namespace brenlux {

KeyedRowList::KeyedRowList(QObject* parent)
    : QAbstractListModel(parent)
{
}

void KeyedRowList::setRows(const QVariantList& rows)
{
    if (rows == m_rows) {
        return;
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
        emit rowsChanged();
        return;
    }
    QSet<QString> wanted;
    for (const QVariant& row : rows) {
        wanted.insert(idOf(row));
    }
    // Rows whose id is gone, or that repeat an id, leave first.
    QSet<QString> kept;
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        const QString id = idOf(m_rows.at(i));
        if (!wanted.contains(id) || kept.contains(id)) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        } else {
            kept.insert(id);
        }
    }
    // Then each place is filled in order: by moving the row up from further down, or by a new row.
    for (int target = 0; target < rows.size(); ++target) {
        const QString id = idOf(rows.at(target));
        int from = -1;
        for (int i = target; i < m_rows.size(); ++i) {
            if (idOf(m_rows.at(i)) == id) {
                from = i;
                break;
            }
        }
        if (from < 0) {
            beginInsertRows({}, target, target);
            m_rows.insert(target, rows.at(target));
            endInsertRows();
            continue;
        }
        if (from != target) {
            beginMoveRows({}, from, from, {}, target);
            m_rows.move(from, target);
            endMoveRows();
        }
        if (m_rows.at(target) != rows.at(target)) {
            m_rows[target] = rows.at(target);
            emit dataChanged(index(target), index(target), {RowRole});
        }
    }
    emit rowsChanged();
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

QHash<int, QByteArray> KeyedRowList::roleNames() const
{
    return {{RowRole, "row"}, {IDRole, "rowID"}};
}

} // namespace brenlux
