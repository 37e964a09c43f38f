#include "left_panel/views/KeyedRowList.h"

#include <QSet>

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
    for (int i = 0; i < m_rows.size(); ++i) {
        if (idOf(m_rows.at(i)) == id) {
            return i;
        }
    }
    return -1;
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
