#pragma once

#include "left_panel/LeftPanelSearchIndex.h"
#include "left_panel/views/KeyedListModel.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brenlux {

// The rows of the result list (search results or pinned items) for its ListView. A row's QML
// value is made from its item only when the view first asks for it, so a list of tens of
// thousands of results costs the rows in view, not one value per result. A new list of a few
// rows is applied as removals, moves, inserts and changes of single rows, so that a row whose id
// stays keeps its delegate and the delegate's state; a longer list is applied place by place
// (its delegates stay where they are and show the new rows). Roles: "row" (the row's map) and
// "rowID".
class LeftPanelResultRows : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel's view data makes the result rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using RowMaker = std::function<QVariantMap(const LeftPanelSearchItem&)>;
    // Lists longer than this change place by place.
    static constexpr qsizetype kKeyedRows = 1000;

    explicit LeftPanelResultRows(RowMaker makeRow, QObject* parent = nullptr);

    // Takes the items as the rows; the rows already made are made again, and the view is told
    // of the ones that changed.
    void setItems(const LeftPanelSearchItems& items);
    const LeftPanelSearchItems& items() const { return m_items; }
    // The first item with the id, or null.
    const LeftPanelSearchItem* item(const QString& id) const;
    int count() const { return int(m_items.size()); }
    // The index of the first row with that id, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;
    // The rows as they are now, kept as they are from then on (for a list fading out), owned by
    // `parent`.
    LeftPanelResultRows* frozenCopy(QObject* parent) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void countChanged();

private:
    // Makes the row at `row` again if it was made, and tells the view when it changed.
    void remake(qsizetype row);

    RowMaker m_makeRow;
    LeftPanelSearchItems m_items;
    // The rows made so far, one place per item (an invalid value: not made yet).
    mutable QList<QVariant> m_made;
};

} // namespace brenlux
