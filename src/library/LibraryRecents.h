#pragma once

#include "core/ChangedValue.h"
#include "library/LibraryTypes.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace brenlux {

class LibraryContentHost;

// The recents of the library with their undoable removal and clearing. A removal or a clear is
// a pending record that hides its entries for the undo time; only its commit takes them out of
// the content. Also the recents page's filter and the Clear Recents dialog's range. Part of
// LibraryModel, which publishes its state.
class LibraryRecents {
public:
    explicit LibraryRecents(LibraryContentHost& host);

    LibraryPinnedFilter filter() const { return m_filter; }
    // These two answer whether the value changed.
    bool setFilter(LibraryPinnedFilter filter) { return assignIfChanged(m_filter, filter); }
    const std::optional<LibraryClearRange>& clearRangeSelection() const { return m_clearRangeSelection; }
    bool setClearRangeSelection(const std::optional<LibraryClearRange>& range)
    {
        return assignIfChanged(m_clearRangeSelection, range);
    }

    QList<LibraryRecentItem> visibleRecents() const;
    const LibraryRecentItem* recentItem(const QString& entryID) const;
    bool isRecentRemovalPending(const QString& entryID) const;
    bool isRecentClearPending(const QString& entryID) const;
    // A pending removal names the entry or a pending clear lists it.
    bool isRecentHidden(const QString& entryID) const;
    void removeRecent(const QString& entryID);
    void cancelPendingRecentRemoval(const QString& entryID);
    void clearRecents(LibraryRecentDay day);
    QStringList recentIDsOfDay(LibraryRecentDay day) const;
    QStringList recentIDs(LibraryClearRange range) const;
    void confirmClearRecents();
    void undoRecentsClear(const QUuid& pendingID);
    // The left panel's undo of a pending removal or clear.
    void undoRecentsAction(const QUuid& pendingID);
    void setRecents(const QList<LibraryRecentItem>& rows);
    const QList<LibraryPendingRecentRemoval>& pendingRecentRemovals() const { return m_pendingRecentRemovals; }
    const QList<LibraryPendingRecentsClear>& pendingRecentsClears() const { return m_pendingRecentsClears; }
    // Drops every pending removal and clear (an outside replacement of the content).
    void dropPending();

    // The deadline of the pending removal or clear with this UUID; none when there is none.
    std::optional<QDateTime> pendingDeadline(const QUuid& pendingID) const;
    // The commit of a pending removal or clear: the record goes, and its entries leave the content.
    void commit(const QUuid& pendingID);

private:
    const QList<LibraryRecentItem>& recents() const;
    // Makes one pending clear of `ids`; false when there are none.
    bool addRecentsClear(const QStringList& ids, bool endsRangeSelection);

    LibraryContentHost& m_host;
    LibraryPinnedFilter m_filter = LibraryPinnedFilter::all;
    std::optional<LibraryClearRange> m_clearRangeSelection;
    QList<LibraryPendingRecentRemoval> m_pendingRecentRemovals;
    QList<LibraryPendingRecentsClear> m_pendingRecentsClears;
};

} // namespace brenlux
