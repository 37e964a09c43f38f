#pragma once

#include "library/LibraryTypes.h"
#include "library/menus/ItemMenuEntries.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenlux {

class LibraryModel;

// The pins `filter` keeps, in the user's order (pending unpins included).
QList<LibraryPinnedItem> pinnedPageItems(const QList<LibraryPinnedItem>& items, LibraryPinnedFilter filter);

// What one row of the Pinned page can do.
struct PinnedRowState {
    QString id;
    bool isPendingUnpin = false;
    bool canMoveToTop = false;
    // Only app pins open, through the model's app opener.
    bool canOpen = false;
    // The More button and the right-click menu: app and tab pins not pending.
    bool isMoreAvailable = false;
    // Whether the row may be dragged and moved (it is among the reorderable ids).
    bool canDrag = false;
    bool operator==(const PinnedRowState&) const = default;
};
PinnedRowState pinnedRowState(const LibraryModel& model, const LibraryPinnedItem& item);
// The place of each reorderable pin (LibraryModel::reorderablePinnedIDs) by its id.
QHash<QString, int> pinnedOrder(const QStringList& reorderableIDs);
// The same, with the places of the reorderable pins worked out once for all the rows.
PinnedRowState pinnedRowState(const LibraryModel& model, const LibraryPinnedItem& item, const QHash<QString, int>& order);
bool canOpenPinnedItem(const LibraryModel& model, const LibraryPinnedItem& item);

// Which part of a pinned row holds the keyboard focus.
enum class PinnedRowFocus { none, info, more, pin };

// The row shows its More column while hovered, while its menu is open, or while its text or More
// button holds the focus; focus on the pin button alone does not count.
bool pinnedRowIsActive(bool previewRevealed, bool isHovered, bool isMenuOpen, PinnedRowFocus focus);

// The entries of a pinned row's menu, or none when the row has no menu (a pending unpin, a window
// or a file).
std::optional<QList<std::optional<PinnedItemMenuEntry>>> pinnedRowMenu(LibraryPinnedKind kind, bool isPendingUnpin,
                                                                       bool canMoveToTop, bool canOpen);

// Where the focus goes once the menu closed: unpinning from a menu opened with the focus on More
// moves it to the row's pin button (the More button is then unavailable); otherwise it stays.
std::optional<PinnedRowFocus> pinnedFocusAfterMenu(PinnedRowFocus before,
                                                   std::optional<PinnedItemMenuEntry::Action> chosen);

// The drag of a pinned row: which row, how far it moved vertically, whether Escape cancelled it.
struct PinnedDrag {
    QString id;
    double translation = 0;
    bool isCancelled = false;
    bool operator==(const PinnedDrag&) const = default;
};
// Each row's resting frame in the stack's own space, by item id.
using PinnedRowFrames = QHash<QString, QRectF>;

// The pointer must travel this far (in the stack's space) before a press becomes a drag.
inline constexpr double kPinnedDragThreshold = 3;

// The index among `reorderableIDs` where the dragged pin would land: the number of other
// reorderable rows whose middle lies above the dragged row's moved middle. None without a live
// drag or without the dragged row's frame; rows without frames are not counted.
std::optional<int> pinnedDragTarget(const std::optional<PinnedDrag>& drag, const QStringList& reorderableIDs,
                                    const PinnedRowFrames& frames);

// The y of the insertion line: the middle of the gap above the target row, or below the last
// row; none when dropping would change nothing or the frames needed are missing.
std::optional<double> pinnedInsertionY(const std::optional<PinnedDrag>& drag, const QStringList& reorderableIDs,
                                       const PinnedRowFrames& frames);

// The move a released drag asks for (id and target index), or none.
struct PinnedMove {
    QString id;
    int target = 0;
    bool operator==(const PinnedMove&) const = default;
};
std::optional<PinnedMove> pinnedDragCommit(const std::optional<PinnedDrag>& drag, const QStringList& reorderableIDs,
                                           const PinnedRowFrames& frames);

// Drag changes: the first change starts a drag of `id`; later ones move it while it is the same
// row and not cancelled; a change from another row or after a cancel is ignored.
void pinnedDragChange(std::optional<PinnedDrag>& drag, const QString& id, double translation);

} // namespace brenlux
