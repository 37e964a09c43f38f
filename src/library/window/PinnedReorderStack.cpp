#include "library/window/PinnedReorderStack.h"

#include <algorithm>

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

void PinnedReorderStack::setRows(const QStringList& ids, const QList<bool>& subtitled)
{
    if (ids == m_rowIDs && subtitled == m_subtitled) {
        return;
    }
    m_rowIDs = ids;
    m_subtitled = subtitled;
    layOut();
}

void PinnedReorderStack::setRowMetrics(double plainHeight, double subtitledHeight, double spacing, double width)
{
    if (plainHeight == m_plainHeight && subtitledHeight == m_subtitledHeight && spacing == m_spacing
        && width == m_width) {
        return;
    }
    m_plainHeight = plainHeight;
    m_subtitledHeight = subtitledHeight;
    m_spacing = spacing;
    m_width = width;
    layOut();
}

void PinnedReorderStack::layOut()
{
    m_tops.clear();
    m_tops.reserve(m_rowIDs.size());
    PinnedRowFrames frames;
    frames.reserve(m_rowIDs.size());
    double y = 0;
    for (qsizetype i = 0; i < m_rowIDs.size(); ++i) {
        if (i > 0) {
            y += m_spacing;
        }
        const double height = m_subtitled.value(i) ? m_subtitledHeight : m_plainHeight;
        m_tops.append(y);
        frames.insert(m_rowIDs[i], QRectF(0, y, m_width, height));
        y += height;
    }
    m_listHeight = y;
    m_frames = std::move(frames);
    ++m_layoutRevision;
    emit layoutChanged();
    if (m_drag) {
        emit changed();
    }
}

std::pair<int, int> PinnedReorderStack::rowsWithin(double top, double bottom) const
{
    // The last row that starts at or above `top` (the one after it when it ends above `top`),
    // and the first row that starts below `bottom`.
    int first = std::max(0, int(std::upper_bound(m_tops.begin(), m_tops.end(), top) - m_tops.begin()) - 1);
    if (first < m_tops.size() && rowFrame(first).bottom() < top) {
        ++first;
    }
    const auto past = std::upper_bound(m_tops.begin() + first, m_tops.end(), bottom);
    return {first, int(past - m_tops.begin())};
}

QRectF PinnedReorderStack::rowFrame(int index) const
{
    if (index < 0 || index >= m_tops.size()) {
        return {};
    }
    return QRectF(0, m_tops[index], m_width, m_subtitled.value(index) ? m_subtitledHeight : m_plainHeight);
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
