#include "left_panel/views/LeftPanelResultRows.h"

#include <algorithm>

namespace brenlux {

LeftPanelResultRows::LeftPanelResultRows(RowMaker makeRow, QObject* parent)
    : KeyedListModel(parent)
    , m_makeRow(std::move(makeRow))
{
}

void LeftPanelResultRows::setItems(const LeftPanelSearchItems& items)
{
    const qsizetype before = m_items.size();
    // The same positions of the same index are the same rows (a query that differs only in
    // surrounding spaces finds them again).
    const bool samePositions = items.index() != nullptr && items.index() == m_items.index()
        && items.positions() == m_items.positions();
    if (items.isSameAs(m_items) || samePositions) {
        m_items = items;
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            remake(row);
        }
        return;
    }
    if (m_items.isEmpty() || items.isEmpty()) {
        // A first list (or none after one) arrives as one insert (or one removal).
        if (m_items.isEmpty() && !items.isEmpty()) {
            beginInsertRows({}, 0, int(items.size()) - 1);
            m_items = items;
            m_made = QList<QVariant>(items.size());
            endInsertRows();
        } else if (!m_items.isEmpty()) {
            beginRemoveRows({}, 0, int(m_items.size()) - 1);
            m_items = {};
            m_made.clear();
            endRemoveRows();
        }
    } else if (m_items.size() > kKeyedRows || items.size() > kKeyedRows) {
        // A long list changes place by place: the rows past the shorter list's end come or go,
        // and every place takes its new row, so the view keeps its delegates and reads again
        // only the rows it shows.
        const qsizetype count = items.size();
        if (count > m_items.size()) {
            beginInsertRows({}, int(m_items.size()), int(count) - 1);
            m_items = items;
            endInsertRows();
        } else if (count < m_items.size()) {
            beginRemoveRows({}, int(count), int(m_items.size()) - 1);
            m_items = items;
            endRemoveRows();
        } else {
            m_items = items;
        }
        m_made = QList<QVariant>(count);
        emit dataChanged(index(0), index(int(count) - 1), {RowRole});
    } else {
        // A short list is changed in place as a list of its own.
        struct Rows {
            LeftPanelResultRows& list;
            QList<LeftPanelSearchItem>& rows;
            const LeftPanelSearchItems& wanted;
            qsizetype size() const { return rows.size(); }
            const QString& idAt(qsizetype i) const { return rows.at(i).id; }
            qsizetype wantedSize() const { return wanted.size(); }
            const QString& wantedIDAt(qsizetype i) const { return wanted.at(i).id; }
            void removeAt(qsizetype i)
            {
                rows.removeAt(i);
                list.m_made.removeAt(i);
            }
            void moveRow(qsizetype from, qsizetype to)
            {
                rows.move(from, to);
                list.m_made.move(from, to);
            }
            void insertWanted(qsizetype i)
            {
                rows.insert(i, wanted.at(i));
                list.m_made.insert(i, QVariant());
            }
            void updateFromWanted(qsizetype i)
            {
                rows[i] = wanted.at(i);
                list.remake(i);
            }
        } keyed {*this, m_items.ownList(), items};
        applyKeyed(keyed);
    }
    if (m_items.size() != before) {
        emit countChanged();
    }
}

void LeftPanelResultRows::remake(qsizetype row)
{
    if (!m_made.at(row).isValid()) {
        return;
    }
    QVariant made = m_makeRow(m_items.at(row));
    if (made != m_made.at(row)) {
        m_made[row] = std::move(made);
        emit dataChanged(index(int(row)), index(int(row)), {RowRole});
    }
}

const LeftPanelSearchItem* LeftPanelResultRows::item(const QString& id) const
{
    const int row = indexOf(id);
    return row < 0 ? nullptr : &m_items.at(row);
}

int LeftPanelResultRows::indexOf(const QString& id) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const LeftPanelSearchItem& item) { return item.id == id; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

LeftPanelResultRows* LeftPanelResultRows::frozenCopy(QObject* parent) const
{
    auto* copy = new LeftPanelResultRows(m_makeRow, parent);
    copy->m_items = m_items;
    copy->m_made = m_made;
    return copy;
}

int LeftPanelResultRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant LeftPanelResultRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    switch (role) {
    case RowRole:
        if (!m_made.at(index.row()).isValid()) {
            m_made[index.row()] = m_makeRow(m_items.at(index.row()));
        }
        return m_made.at(index.row());
    case IDRole: return m_items.at(index.row()).id;
    default: return {};
    }
}

} // namespace brenlux
