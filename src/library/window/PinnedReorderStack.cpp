#include "library/window/PinnedReorderStack.h"

namespace brenlux {

PinnedReorderStack::PinnedReorderStack(std::function<QStringList()> reorderableIDs,
                                       std::function<void(const QString&, int)> move, QObject* parent)
    : QObject(parent)
    , m_reorderableIDs(std::move(reorderableIDs))
    , m_move(std::move(move))
{
}

bool PinnedReorderStack::hasInsertion() const
{
    return pinnedInsertionY(m_drag, m_reorderableIDs(), m_frames).has_value();
}

double PinnedReorderStack::insertionY() const
{
    return pinnedInsertionY(m_drag, m_reorderableIDs(), m_frames).value_or(0);
}

void PinnedReorderStack::setFrame(const QString& id, double x, double y, double width, double height)
{
    const QRectF frame(x, y, width, height);
    if (m_frames.value(id) == frame && m_frames.contains(id)) {
        return;
    }
    m_frames.insert(id, frame);
    if (m_drag) {
        emit changed();
    }
}

void PinnedReorderStack::forgetFrame(const QString& id)
{
    m_frames.remove(id);
}

void PinnedReorderStack::change(const QString& id, double translation)
{
    if (!m_reorderableIDs().contains(id) && !(m_drag && m_drag->id == id)) {
        return;
    }
    const std::optional<PinnedDrag> before = m_drag;
    pinnedDragChange(m_drag, id, translation);
    if (m_drag != before) {
        emit changed();
    }
}

void PinnedReorderStack::end(bool commit)
{
    if (!m_drag) {
        return;
    }
    const std::optional<PinnedMove> move = commit ? pinnedDragCommit(m_drag, m_reorderableIDs(), m_frames) : std::nullopt;
    // The move is asked for before the drag is cleared, so the row lands at its new place.
    if (move && m_move) {
        m_move(move->id, move->target);
    }
    m_drag.reset();
    emit changed();
}

void PinnedReorderStack::cancelGesture(const QString& id)
{
    if (m_drag && m_drag->id == id) {
        end(false);
    }
}

bool PinnedReorderStack::escape()
{
    if (!m_drag) {
        return false;
    }
    if (!m_drag->isCancelled) {
        m_drag->isCancelled = true;
        emit changed();
    }
    return true;
}

} // namespace brenlux
