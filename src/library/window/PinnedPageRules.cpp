#include "library/window/PinnedPageRules.h"

#include "library/LibraryModel.h"

namespace brenlux {

QList<LibraryPinnedItem> pinnedPageItems(const QList<LibraryPinnedItem>& items, LibraryPinnedFilter filter)
{
    QList<LibraryPinnedItem> kept;
    for (const LibraryPinnedItem& item : items) {
        if (libraryFilterKeeps(filter, item.kind)) {
            kept.append(item);
        }
    }
    return kept;
}

bool canOpenPinnedItem(const LibraryModel& model, const LibraryPinnedItem& item)
{
    return item.kind == LibraryPinnedKind::app && bool(model.openApp) && libraryBundleID(item.id).has_value();
}

PinnedRowState pinnedRowState(const LibraryModel& model, const LibraryPinnedItem& item)
{
    return pinnedRowState(model, item, pinnedOrder(model.reorderablePinnedIDs()));
}

QHash<QString, int> pinnedOrder(const QStringList& reorderableIDs)
{
    QHash<QString, int> order;
    order.reserve(reorderableIDs.size());
    for (int i = 0; i < int(reorderableIDs.size()); ++i) {
        order.insert(reorderableIDs.at(i), i);
    }
    return order;
}

PinnedRowState pinnedRowState(const LibraryModel& model, const LibraryPinnedItem& item, const QHash<QString, int>& order)
{
    PinnedRowState state;
    state.id = item.id;
    state.isPendingUnpin = model.isUnpinPending(item.id);
    state.canMoveToTop = model.canMovePinnedToTop(item.id);
    state.canOpen = canOpenPinnedItem(model, item);
    state.isMoreAvailable = !state.isPendingUnpin
                            && (item.kind == LibraryPinnedKind::app || item.kind == LibraryPinnedKind::tab);
    state.canDrag = order.contains(item.id);
    return state;
}

bool pinnedRowIsActive(bool previewRevealed, bool isHovered, bool isMenuOpen, PinnedRowFocus focus)
{
    return previewRevealed || isHovered || isMenuOpen || focus == PinnedRowFocus::info || focus == PinnedRowFocus::more;
}

std::optional<QList<std::optional<PinnedItemMenuEntry>>> pinnedRowMenu(LibraryPinnedKind kind, bool isPendingUnpin,
                                                                       bool canMoveToTop, bool canOpen)
{
    if (isPendingUnpin || kind == LibraryPinnedKind::window || kind == LibraryPinnedKind::file) {
        return std::nullopt;
    }
    return PinnedItemMenuEntry::entries(kind == LibraryPinnedKind::app, canMoveToTop, canOpen);
}

std::optional<PinnedRowFocus> pinnedFocusAfterMenu(PinnedRowFocus before,
                                                   std::optional<PinnedItemMenuEntry::Action> chosen)
{
    if (before == PinnedRowFocus::more && chosen == PinnedItemMenuEntry::Action::unpin) {
        return PinnedRowFocus::pin;
    }
    return std::nullopt;
}

std::optional<int> pinnedDragTarget(const std::optional<PinnedDrag>& drag, const QStringList& reorderableIDs,
                                    const PinnedRowFrames& frames)
{
    if (!drag || drag->isCancelled || !frames.contains(drag->id)) {
        return std::nullopt;
    }
    const double y = frames.value(drag->id).center().y() + drag->translation;
    int target = 0;
    for (const QString& id : reorderableIDs) {
        if (id != drag->id && frames.contains(id) && frames.value(id).center().y() < y) {
            ++target;
        }
    }
    return target;
}

std::optional<double> pinnedInsertionY(const std::optional<PinnedDrag>& drag, const QStringList& reorderableIDs,
                                       const PinnedRowFrames& frames)
{
    const std::optional<int> target = pinnedDragTarget(drag, reorderableIDs, frames);
    if (!target) {
        return std::nullopt;
    }
    const auto current = reorderableIDs.indexOf(drag->id);
    if (current < 0 || current == *target) {
        return std::nullopt;
    }
    QStringList others = reorderableIDs;
    others.removeAt(current);
    if (*target < others.size() && frames.contains(others[*target])) {
        return frames.value(others[*target]).top() - 8;
    }
    if (!others.isEmpty() && frames.contains(others.last())) {
        return frames.value(others.last()).bottom() + 8;
    }
    return std::nullopt;
}

std::optional<PinnedMove> pinnedDragCommit(const std::optional<PinnedDrag>& drag, const QStringList& reorderableIDs,
                                           const PinnedRowFrames& frames)
{
    const std::optional<int> target = pinnedDragTarget(drag, reorderableIDs, frames);
    if (!target || reorderableIDs.indexOf(drag->id) == *target) {
        return std::nullopt;
    }
    return PinnedMove {drag->id, *target};
}

void pinnedDragChange(std::optional<PinnedDrag>& drag, const QString& id, double translation)
{
    if (!drag) {
        drag = PinnedDrag {id, 0, false};
        return;
    }
    if (drag->id == id && !drag->isCancelled) {
        drag->translation = translation;
    }
}

} // namespace brenlux
