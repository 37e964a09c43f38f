#pragma once

#include "library/window/PinnedPageRules.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brenlux {

// The drag state of the Pinned page's list: the rows report their resting frames and their drag
// gestures here; the list reads which row is lifted, how far it moved, and where the insertion
// line stands. A released drag asks `move` for the new place; Escape cancels the drag while one
// runs (and only then, so that Escape otherwise reaches the rest of the window).
class PinnedReorderStack final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString dragID READ dragID NOTIFY changed)
    Q_PROPERTY(double translation READ translation NOTIFY changed)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY changed)
    Q_PROPERTY(bool isCancelled READ isCancelled NOTIFY changed)
    Q_PROPERTY(bool hasInsertion READ hasInsertion NOTIFY changed)
    Q_PROPERTY(double insertionY READ insertionY NOTIFY changed)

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

private:
    std::function<QStringList()> m_reorderableIDs;
    std::function<void(const QString&, int)> m_move;
    std::optional<PinnedDrag> m_drag;
    PinnedRowFrames m_frames;
};

} // namespace brenlux
