#pragma once

#include "left_panel/views/KeyedListModel.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// A list model over rows (maps with an "id"), for the panel's ListViews. A new list of rows is
// applied as removals, moves, inserts and changes of single rows, so that a row whose id stays
// keeps its delegate and the delegate's state. Roles: "row" (the whole map) and "rowID".
class KeyedRowList : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)

public:
    explicit KeyedRowList(QObject* parent = nullptr);

    const QVariantList& rows() const { return m_rows; }
    void setRows(const QVariantList& rows);
    int count() const { return int(m_rows.size()); }
    // The index of the row with that id, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void rowsChanged();

private:
    static QString idOf(const QVariant& row) { return row.toMap().value(QStringLiteral("id")).toString(); }

    QVariantList m_rows;
    // Row index by id, rebuilt on the first lookup after a change.
    mutable QHash<QString, int> m_index;
    mutable bool m_indexValid = false;
};

} // namespace brenlux
