#pragma once

#include "left_panel/views/KeyedListModel.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// A list model over rows (maps with an "id"), for the panel's ListViews. A new list of rows is
// applied as removals, moves, inserts and changes of single rows, so that a row whose id stays
// keeps its delegate and the delegate's state. Roles: "row" (the whole map) and "rowID".
// While `filtersByID` is set, only the rows whose id is in `shownIDs` are listed, in the order of
// `rows` (for views that make items for a few of many rows).
class KeyedRowList : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
    Q_PROPERTY(bool filtersByID READ filtersByID WRITE setFiltersByID NOTIFY filterChanged)
    Q_PROPERTY(QStringList shownIDs READ shownIDs WRITE setShownIDs NOTIFY filterChanged)

public:
    explicit KeyedRowList(QObject* parent = nullptr);

    const QVariantList& rows() const { return m_source; }
    void setRows(const QVariantList& rows);
    bool filtersByID() const { return m_filtersByID; }
    void setFiltersByID(bool filters);
    QStringList shownIDs() const { return m_shownIDs; }
    void setShownIDs(const QStringList& ids);
    // The number of rows listed.
    int count() const { return int(m_rows.size()); }
    // The index of the listed row with that id, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void rowsChanged();
    void filterChanged();

private:
    static QString idOf(const QVariant& row) { return row.toMap().value(QStringLiteral("id")).toString(); }
    // The rows to list: all of `rows`, or those the filter shows.
    QVariantList listedRows() const;
    // Brings the listed rows to `rows`; false when they were the same.
    bool list(const QVariantList& rows);

    // The rows as given, and what is listed of them.
    QVariantList m_source;
    QVariantList m_rows;
    bool m_filtersByID = false;
    QStringList m_shownIDs;
    QSet<QString> m_shown;
    // The ids of `m_source`, made when the filter first needs them.
    mutable QStringList m_sourceIDs;
    // Row index by id, rebuilt on the first lookup after a change.
    mutable QHash<QString, int> m_index;
    mutable bool m_indexValid = false;
};

} // namespace brenlux
