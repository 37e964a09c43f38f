#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// A list model whose rows have ids and whose new lists are applied row by row: a row whose id
// stays keeps its place in the view (and so its delegate and the delegate's state).
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    // The roles: "row" (the row's map) and "rowID".
    QHash<int, QByteArray> roleNames() const override { return {{RowRole, "row"}, {IDRole, "rowID"}}; }

protected:
    enum Role { RowRole = Qt::UserRole + 1, IDRole };

    // Brings the model's rows to a new list as removals, moves, inserts and changes of single
    // rows. `rows` gives the model's rows (size(), idAt(i), removeAt(i), moveRow(from, to)) and
    // the new list (wantedSize(), wantedIDAt(i)); insertWanted(i) puts the new list's row i in
    // place i of the model's rows, and updateFromWanted(i) gives the model's row i the value of
    // the new list's row i, telling the view when it changed.
    template <typename Rows>
    void applyKeyed(Rows& rows)
    {
        QSet<QString> wantedIDs;
        for (qsizetype i = 0; i < rows.wantedSize(); ++i) {
            wantedIDs.insert(rows.wantedIDAt(i));
        }
        // Rows whose id is gone, or that repeat an id, leave first.
        QSet<QString> kept;
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            const QString id = rows.idAt(i);
            if (!wantedIDs.contains(id) || kept.contains(id)) {
                beginRemoveRows({}, int(i), int(i));
                rows.removeAt(i);
                endRemoveRows();
            } else {
                kept.insert(id);
            }
        }
        // Then each place is filled in order: by moving the row up from further down, or by a new row.
        for (qsizetype target = 0; target < rows.wantedSize(); ++target) {
            const QString id = rows.wantedIDAt(target);
            qsizetype from = -1;
            for (qsizetype i = target; i < rows.size(); ++i) {
                if (rows.idAt(i) == id) {
                    from = i;
                    break;
                }
            }
            if (from < 0) {
                beginInsertRows({}, int(target), int(target));
                rows.insertWanted(target);
                endInsertRows();
                continue;
            }
            if (from != target) {
                beginMoveRows({}, int(from), int(from), {}, int(target));
                rows.moveRow(from, target);
                endMoveRows();
            }
            rows.updateFromWanted(target);
        }
    }
};

} // namespace brenlux
