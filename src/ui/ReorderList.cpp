#include "ui/ReorderList.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

namespace brenlux {

std::optional<int> reorderTargetIndex(const ReorderDragState& drag, double pitch)
{
    if (drag.isCancelled || drag.items.isEmpty() || pitch <= 0) {
        return std::nullopt;
    }
    // std::round takes halves away from zero.
    const double raw = std::round((drag.from * pitch + drag.translation) / pitch);
    const double last = double(drag.items.size() - 1);
    return int(std::clamp(raw, 0.0, last));
}

double reorderRowOffset(int index, const QVariant& item, const std::optional<ReorderDragState>& drag, double pitch)
{
    const double y = pitch * index;
    if (!drag) {
        return y;
    }
    if (drag->item == item) {
        return drag->isCancelled ? y : y + drag->translation;
    }
    const auto target = reorderTargetIndex(*drag, pitch);
    if (!target) {
        return y;
    }
    const int from = drag->from;
    const int t = *target;
    if (from < index && index <= t) {
        return y - pitch;
    }
    if (t <= index && index < from) {
        return y + pitch;
    }
    return y;
}

int ReorderRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ReorderRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != entryRole) {
        return {};
    }
    return m_items.at(index.row());
}

QHash<int, QByteArray> ReorderRowModel::roleNames() const
{
    return {{entryRole, "entry"}};
}

void ReorderRowModel::setItems(const QVariantList& items)
{
    // Items that went away.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (!items.contains(m_items.at(i))) {
            beginRemoveRows({}, int(i), int(i));
            m_items.removeAt(i);
            endRemoveRows();
        }
    }
    // Then slot by slot: the item already there stays, one further down moves up into the
    // slot, a new one is inserted.
    for (qsizetype slot = 0; slot < items.size(); ++slot) {
        if (slot < m_items.size() && m_items.at(slot) == items.at(slot)) {
            continue;
        }
        const qsizetype found = m_items.indexOf(items.at(slot), slot + 1);
        if (found > slot) {
            beginMoveRows({}, int(found), int(found), {}, int(slot));
            m_items.move(found, slot);
            endMoveRows();
        } else {
            beginInsertRows({}, int(slot), int(slot));
            m_items.insert(slot, items.at(slot));
            endInsertRows();
        }
    }
    // Left over only when the old list held an item twice.
    if (m_items.size() > items.size()) {
        beginRemoveRows({}, int(items.size()), int(m_items.size() - 1));
        m_items.resize(items.size());
        endRemoveRows();
    }
}

ReorderController::ReorderController(QObject* parent)
    : QObject(parent)
{
}

ReorderController::~ReorderController()
{
    removeEscapeMonitor();
}

void ReorderController::setItems(const QVariantList& items)
{
    if (items == m_items) {
        return;
    }
    m_items = items;
    m_rows.setItems(items);
    emit itemsChanged();
    emit layoutChanged();
    if (m_drag && !m_drag->isCancelled && m_drag->items != items) {
        auto drag = *m_drag;
        drag.isCancelled = true;
        setDrag(drag);
    } else {
        emit offsetsChanged();
    }
}

void ReorderController::setRowHeight(double height)
{
    if (height != m_rowHeight) {
        m_rowHeight = height;
        emit layoutChanged();
        emit offsetsChanged();
    }
}

void ReorderController::setSpacing(double spacing)
{
    if (spacing != m_spacing) {
        m_spacing = spacing;
        emit layoutChanged();
        emit offsetsChanged();
    }
}

void ReorderController::setEnabled(bool enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged();
    }
}

std::optional<int> ReorderController::targetIndex() const
{
    return m_drag ? reorderTargetIndex(*m_drag, pitch()) : std::nullopt;
}

double ReorderController::contentHeight() const
{
    return std::max(0.0, m_items.size() * pitch() - m_spacing);
}

QVariantList ReorderController::rowOffsets() const
{
    QVariantList offsets;
    offsets.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        offsets.append(reorderRowOffset(i, m_items.at(i), m_drag, pitch()));
    }
    return offsets;
}

double ReorderController::outlineY() const
{
    const auto target = targetIndex();
    return target ? pitch() * *target - 7 : 0;
}

bool ReorderController::isLifted(int index) const
{
    return m_drag && !m_drag->isCancelled && index >= 0 && index < m_items.size() && m_items.at(index) == m_drag->item;
}

bool ReorderController::isDragged(int index) const
{
    return m_drag && index >= 0 && index < m_items.size() && m_items.at(index) == m_drag->item;
}

bool ReorderController::canMoveUp(int index) const
{
    return m_enabled && index > 0;
}

bool ReorderController::canMoveDown(int index) const
{
    return m_enabled && index < m_items.size() - 1;
}

ReorderRow ReorderController::row(int index)
{
    ReorderRow row;
    row.index = index;
    row.isLast = index == m_items.size() - 1;
    row.isLifted = isLifted(index);
    row.canMoveUp = canMoveUp(index);
    row.canMoveDown = canMoveDown(index);
    QPointer<ReorderController> self(this);
    row.moveUp = [self, index] {
        if (self) {
            self->moveUp(index);
        }
    };
    row.moveDown = [self, index] {
        if (self) {
            self->moveDown(index);
        }
    };
    return row;
}

void ReorderController::dragChangedAt(int index, double translation)
{
    if (!m_enabled || index < 0 || index >= m_items.size()) {
        return;
    }
    ReorderDragState drag;
    if (!m_drag) {
        drag = ReorderDragState {m_items.at(index), index, m_items, 0, false};
        installEscapeMonitor();
    } else {
        drag = *m_drag;
    }
    if (drag.item != m_items.at(index) || drag.isCancelled) {
        setDrag(drag);
        return;
    }
    drag.translation = translation;
    setDrag(drag);
}

void ReorderController::endDrag(bool commit)
{
    removeEscapeMonitor();
    if (!m_drag) {
        return;
    }
    const ReorderDragState drag = *m_drag;
    const auto target = reorderTargetIndex(drag, pitch());
    setDrag(std::nullopt);
    if (commit && target && *target != drag.from) {
        emit moveRequested(drag.item, *target);
    }
}

void ReorderController::cancelDrag()
{
    if (m_drag && !m_drag->isCancelled) {
        auto drag = *m_drag;
        drag.isCancelled = true;
        setDrag(drag);
    }
}

void ReorderController::keyboardMove(int from, int to)
{
    if (!m_enabled || from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size()) {
        return;
    }
    emit moveRequested(m_items.at(from), to);
}

void ReorderController::setDrag(std::optional<ReorderDragState> drag)
{
    if (drag == m_drag) {
        return;
    }
    m_drag = std::move(drag);
    emit dragChanged();
    emit offsetsChanged();
}

void ReorderController::installEscapeMonitor()
{
    removeEscapeMonitor();
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_monitoring = true;
    }
}

void ReorderController::removeEscapeMonitor()
{
    if (m_monitoring && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_monitoring = false;
}

bool ReorderController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_drag) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Key presses reach the application filter once per receiver in the chain;
            // answer the first and swallow the rest of this press too.
            cancelDrag();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brenlux
