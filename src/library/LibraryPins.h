#pragma once

#include "core/ChangedValue.h"
#include "core/ListLookup.h"
#include "left_panel/LeftPanelSources.h"
#include "library/LibraryTypes.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace brenlux {

class LibraryContentHost;

// The pinned items of the library and their undoable unpin. Pinning changes the content at
// once; an unpin is a pending record that keeps the item pinned for the undo time, and only
// its commit takes the item out of the content. Also the pinned page's filter and the
// reordering of the pinned list. Part of LibraryModel, which publishes its state.
class LibraryPins {
public:
    explicit LibraryPins(LibraryContentHost& host);

    // Increases whenever the pin state may have changed.
    qint64 stateVersion() const { return m_stateVersion; }
    void advanceStateVersion() { ++m_stateVersion; }
    LibraryPinnedFilter filter() const { return m_filter; }
    // Answers whether the filter changed.
    bool setFilter(LibraryPinnedFilter filter) { return assignIfChanged(m_filter, filter); }

    void pin(const SharedPinRequest& request);
    void unpin(const QString& itemID);
    bool isUnpinPending(const QString& itemID) const;
    LeftPanelPinMarker pinMarker(const QString& itemID) const;
    std::optional<QUuid> pendingUnpinID(const QString& itemID) const;
    std::optional<LeftPanelPendingUnpin> pendingUnpinNotice() const;
    void undoUnpin(const QUuid& pendingID);
    void cancelPendingUnpin(const QString& itemID);
    void restorePendingUnpin(const QString& itemID);
    const QList<LibraryPendingUnpin>& records() const { return m_pendingUnpins; }
    QList<LeftPanelPendingUnpin> pendingUnpins() const;
    // Drops every pending unpin (an outside replacement of the content).
    void dropPending() { assignPendingUnpins({}); }

    QList<LibraryPinnedItem> visiblePinned() const;
    QList<LibraryPinnedItem> filteredPinned() const;
    QStringList reorderablePinnedIDs() const;
    void movePinned(const QString& itemID, int target);
    bool canMovePinnedToTop(const QString& itemID) const;
    void movePinnedToTop(const QString& itemID);

    // The deadline of the pending unpin with this UUID; none when there is none.
    std::optional<QDateTime> pendingDeadline(const QUuid& pendingID) const;
    // The unpin commit: the record goes, and its item leaves the content.
    void commit(const QUuid& pendingID);

private:
    const QList<LibraryPinnedItem>& pinned() const;
    const LibraryPinnedItem* pinnedItem(const QString& itemID) const;
    // Every assignment of the pending list advances the pin state's version.
    void assignPendingUnpins(QList<LibraryPendingUnpin> records);

    LibraryContentHost& m_host;
    qint64 m_stateVersion = 0;
    LibraryPinnedFilter m_filter = LibraryPinnedFilter::all;
    QList<LibraryPendingUnpin> m_pendingUnpins;
    // The pins by id, for the pinned list of the content (made again when the pins change).
    ListLookup<LibraryPinnedItem, &LibraryPinnedItem::id> m_lookup;
};

} // namespace brenlux
