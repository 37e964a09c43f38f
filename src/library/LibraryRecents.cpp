#include "library/LibraryRecents.h"

#include "library/LibraryContentHost.h"

#include <QSet>

#include <algorithm>

namespace brenlux {

LibraryRecents::LibraryRecents(LibraryContentHost& host)
    : m_host(host)
{
}

const QList<LibraryRecentItem>& LibraryRecents::recents() const
{
    return m_host.currentContent().recents;
}

const LibraryRecentItem* LibraryRecents::recentItem(const QString& entryID) const
{
    const auto it = std::find_if(recents().begin(), recents().end(),
                                 [&](const LibraryRecentItem& entry) { return entry.id == entryID; });
    return it == recents().end() ? nullptr : &*it;
}

bool LibraryRecents::isRecentRemovalPending(const QString& entryID) const
{
    return std::any_of(m_pendingRecentRemovals.begin(), m_pendingRecentRemovals.end(),
                       [&](const LibraryPendingRecentRemoval& record) { return record.entryID == entryID; });
}

bool LibraryRecents::isRecentClearPending(const QString& entryID) const
{
    return std::any_of(m_pendingRecentsClears.begin(), m_pendingRecentsClears.end(),
                       [&](const LibraryPendingRecentsClear& record) { return record.entryIDs.contains(entryID); });
}

bool LibraryRecents::isRecentHidden(const QString& entryID) const
{
    return isRecentRemovalPending(entryID) || isRecentClearPending(entryID);
}

QList<LibraryRecentItem> LibraryRecents::visibleRecents() const
{
    if (m_pendingRecentRemovals.isEmpty() && m_pendingRecentsClears.isEmpty()) {
        return recents();
    }
    QList<LibraryRecentItem> result;
    for (const auto& entry : recents()) {
        if (!isRecentHidden(entry.id)) {
            result.append(entry);
        }
    }
    return result;
}

void LibraryRecents::removeRecent(const QString& entryID)
{
    if (recentItem(entryID) == nullptr || isRecentHidden(entryID)) {
        return;
    }
    const qint64 sequence = m_host.takeUndoSequence();
    const LibraryPendingRecentRemoval record {QUuid::createUuid(), entryID,
                                              m_host.currentTime().addSecs(kLibraryUndoTime.count()), sequence};
    m_host.runAnimated([&] {
        m_pendingRecentRemovals.append(record);
        m_host.publishChange();
    });
    m_host.scheduleCommit(kLibraryUndoTime, record.id);
}

void LibraryRecents::cancelPendingRecentRemoval(const QString& entryID)
{
    m_pendingRecentRemovals.removeIf([&](const LibraryPendingRecentRemoval& record) { return record.entryID == entryID; });
    m_host.publishChange();
}

QStringList LibraryRecents::recentIDsOfDay(LibraryRecentDay day) const
{
    QStringList result;
    for (const auto& entry : recents()) {
        if (entry.day == day && !isRecentClearPending(entry.id)) {
            result.append(entry.id);
        }
    }
    return result;
}

QStringList LibraryRecents::recentIDs(LibraryClearRange range) const
{
    const QDateTime now = m_host.currentTime();
    QStringList result;
    for (const auto& entry : recents()) {
        if (isRecentClearPending(entry.id)) {
            continue;
        }
        bool counts = true;
        switch (range) {
        case LibraryClearRange::today:
            counts = entry.visitedAt ? entry.visitedAt->toLocalTime().date() == now.toLocalTime().date()
                                     : entry.day == LibraryRecentDay::today;
            break;
        case LibraryClearRange::last7Days:
            counts = !entry.visitedAt || *entry.visitedAt >= now.addSecs(-604800);
            break;
        case LibraryClearRange::last30Days:
            counts = !entry.visitedAt || *entry.visitedAt >= now.addSecs(-2592000);
            break;
        case LibraryClearRange::allHistory:
            break;
        }
        if (counts) {
            result.append(entry.id);
        }
    }
    return result;
}

void LibraryRecents::clearRecents(LibraryRecentDay day)
{
    addRecentsClear(recentIDsOfDay(day), false);
}

bool LibraryRecents::addRecentsClear(const QStringList& ids, bool endsRangeSelection)
{
    if (ids.isEmpty()) {
        return false;
    }
    const qint64 sequence = m_host.takeUndoSequence();
    const LibraryPendingRecentsClear record {QUuid::createUuid(), ids,
                                             m_host.currentTime().addSecs(kLibraryUndoTime.count()), sequence};
    m_host.runAnimated([&] {
        if (endsRangeSelection) {
            m_clearRangeSelection.reset();
        }
        m_pendingRecentRemovals.removeIf(
            [&](const LibraryPendingRecentRemoval& removal) { return ids.contains(removal.entryID); });
        m_pendingRecentsClears.append(record);
        m_host.publishChange();
    });
    m_host.scheduleCommit(kLibraryUndoTime, record.id);
    return true;
}

void LibraryRecents::confirmClearRecents()
{
    if (!m_clearRangeSelection) {
        return;
    }
    addRecentsClear(recentIDs(*m_clearRangeSelection), true);
}

void LibraryRecents::undoRecentsClear(const QUuid& pendingID)
{
    if (findPendingRecord(m_pendingRecentsClears, pendingID) == nullptr) {
        return;
    }
    m_host.runAnimated([&] {
        m_pendingRecentsClears.removeIf([&](const LibraryPendingRecentsClear& record) { return record.id == pendingID; });
        m_host.publishChange();
    });
}

void LibraryRecents::undoRecentsAction(const QUuid& pendingID)
{
    if (const auto* removal = findPendingRecord(m_pendingRecentRemovals, pendingID)) {
        const QString entryID = removal->entryID;
        m_host.runAnimated([&] { cancelPendingRecentRemoval(entryID); });
        return;
    }
    undoRecentsClear(pendingID);
}

void LibraryRecents::setRecents(const QList<LibraryRecentItem>& rows)
{
    if (rows == recents()) {
        return;
    }
    LibraryOverviewContent next = m_host.currentContent();
    next.recents = rows;
    m_host.applyOwnChange(next);
    QSet<QString> ids;
    for (const auto& row : rows) {
        ids.insert(row.id);
    }
    m_pendingRecentRemovals.removeIf([&](const LibraryPendingRecentRemoval& record) { return !ids.contains(record.entryID); });
    for (auto& clear : m_pendingRecentsClears) {
        clear.entryIDs.removeIf([&](const QString& id) { return !ids.contains(id); });
    }
    m_pendingRecentsClears.removeIf([](const LibraryPendingRecentsClear& record) { return record.entryIDs.isEmpty(); });
    m_host.publishChange();
}

void LibraryRecents::dropPending()
{
    m_pendingRecentRemovals.clear();
    m_pendingRecentsClears.clear();
}

std::optional<QDateTime> LibraryRecents::pendingDeadline(const QUuid& pendingID) const
{
    if (const auto* removal = findPendingRecord(m_pendingRecentRemovals, pendingID)) {
        return removal->deadline;
    }
    if (const auto* clear = findPendingRecord(m_pendingRecentsClears, pendingID)) {
        return clear->deadline;
    }
    return std::nullopt;
}

void LibraryRecents::commit(const QUuid& pendingID)
{
    if (const auto* removal = findPendingRecord(m_pendingRecentRemovals, pendingID)) {
        const QString entryID = removal->entryID;
        m_host.runAnimated([&] {
            m_pendingRecentRemovals.removeIf(
                [&](const LibraryPendingRecentRemoval& record) { return record.id == pendingID; });
            m_host.publishChange();
            LibraryOverviewContent next = m_host.currentContent();
            next.recents.removeIf([&](const LibraryRecentItem& entry) { return entry.id == entryID; });
            m_host.applyOwnChange(next);
        });
        return;
    }
    const auto* clear = findPendingRecord(m_pendingRecentsClears, pendingID);
    if (clear == nullptr) {
        return;
    }
    const QStringList entryIDs = clear->entryIDs;
    m_host.runAnimated([&] {
        m_pendingRecentsClears.removeIf([&](const LibraryPendingRecentsClear& record) { return record.id == pendingID; });
        m_host.publishChange();
        LibraryOverviewContent next = m_host.currentContent();
        next.recents.removeIf([&](const LibraryRecentItem& entry) { return entryIDs.contains(entry.id); });
        m_host.applyOwnChange(next);
    });
}

} // namespace brenlux
