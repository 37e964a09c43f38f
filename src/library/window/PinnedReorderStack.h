#pragma once

#include "library/window/PinnedPageRules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace brenlux {

// The drag state of the Pinned page's list: the rows report their resting frames and their drag
// gestures here; the list reads which row is lifted, how far it moved, and where the insertion
// line stands. A released drag asks `move` for the new place; Escape cancels the drag while one
// runs (and only then, so that Escape otherwise reaches the rest of the window).
//
// It also lays the list out: every row's top and height from whether it has a subtitle and the
// two row heights the view measures, so that the view makes only the rows near what is on
// screen while the drop rules, the list's height and the rows' places count every row.
class PinnedReorderStack final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString dragID READ dragID NOTIFY changed)
    Q_PROPERTY(double translation READ translation NOTIFY changed)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY changed)
    Q_PROPERTY(bool isCancelled READ isCancelled NOTIFY changed)
    Q_PROPERTY(bool hasInsertion READ hasInsertion NOTIFY changed)
    Q_PROPERTY(double insertionY READ insertionY NOTIFY changed)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY layoutChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY layoutChanged)
    // Counts the layouts: a change means rows may stand elsewhere.
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY layoutChanged)

public:
    PinnedReorderStack(std::function<QStringList()> reorderableIDs, std::function<void(const QString&, int)> move,
                       QObject* parent = nullptr);

    QString dragID() const { return m_drag ? m_drag->id : QString(); }
    double translation() const { return m_drag ? m_drag->translation : 0; }
    bool isDragging() const { return m_drag.has_value(); }
    bool isCancelled() const { return m_drag && m_drag->isCancelled; }
    bool hasInsertion() const;
    double insertionY() const;
    const std::optional<PinnedDrag>& drag() const { return m_drag; }

    double listHeight() const { return m_listHeight; }
    int rowCount() const { return int(m_rowIDs.size()); }
    int layoutRevision() const { return m_layoutRevision; }

    // The rows in list order, by id, and which of them show a subtitle (two lines).
    void setRows(const QStringList& ids, const QList<bool>& subtitled);
    // The heights of a row of one line and of two lines, the gap between rows, and the width.
    Q_INVOKABLE void setRowMetrics(double plainHeight, double subtitledHeight, double spacing, double width);
    // The rows whose frames reach into [top, bottom], as the range [first, last) of indexes.
    std::pair<int, int> rowsWithin(double top, double bottom) const;
    // The resting frame of the row at `index` (in list order).
    QRectF rowFrame(int index) const;

    // A row's resting frame in the list's space.
    Q_INVOKABLE void setFrame(const QString& id, double x, double y, double width, double height);
    Q_INVOKABLE void forgetFrame(const QString& id);
    // The pointer moved by `translation` since the press on row `id` (past the threshold).
    Q_INVOKABLE void change(const QString& id, double translation);
    // The press ended: with `commit`, the pin moves to the target; the drag is cleared either way.
    Q_INVOKABLE void end(bool commit);
    // The gesture of row `id` was cancelled by the system: ends its drag without a move.
    Q_INVOKABLE void cancelGesture(const QString& id);
    // Escape: cancels a running drag and answers true (the key is used), else false.
    Q_INVOKABLE bool escape();

signals:
    void changed();
    void layoutChanged();

private:
    void layOut();

    std::function<QStringList()> m_reorderableIDs;
    std::function<void(const QString&, int)> m_move;
    std::optional<PinnedDrag> m_drag;
    PinnedRowFrames m_frames;
    QStringList m_rowIDs;
    QList<bool> m_subtitled;
    QList<double> m_tops;
    double m_plainHeight = 0;
    double m_subtitledHeight = 0;
    double m_spacing = 0;
    double m_width = 0;
    double m_listHeight = 0;
    int m_layoutRevision = 0;
};

} // namespace brenlux
