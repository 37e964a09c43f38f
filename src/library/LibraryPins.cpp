#include "library/LibraryPins.h"

#include "library/LibraryContentHost.h"

#include <QCoreApplication>

#include <algorithm>

namespace brenlux {

LibraryPins::LibraryPins(LibraryContentHost& host)
    : m_host(host)
{
}

const QList<LibraryPinnedItem>& LibraryPins::pinned() const
{
    return m_host.currentContent().pinned;
}

const LibraryPinnedItem* LibraryPins::pinnedItem(const QString& itemID) const
{
    return m_lookup.find(pinned(), itemID);
}

void LibraryPins::assignPendingUnpins(QList<LibraryPendingUnpin> records)
{
    m_pendingUnpins = std::move(records);
    ++m_stateVersion;
    m_host.publishChange();
}

bool LibraryPins::isUnpinPending(const QString& itemID) const
{
    return pendingUnpinID(itemID).has_value();
}

std::optional<QUuid> LibraryPins::pendingUnpinID(const QString& itemID) const
{
    for (const auto& record : m_pendingUnpins) {
        if (record.itemID == itemID) {
            return record.id;
        }
    }
    return std::nullopt;
}

LeftPanelPinMarker LibraryPins::pinMarker(const QString& itemID) const
{
    if (pinnedItem(itemID) == nullptr) {
        return LeftPanelPinMarker::none;
    }
    return isUnpinPending(itemID) ? LeftPanelPinMarker::pendingUnpin : LeftPanelPinMarker::pinned;
}

void LibraryPins::pin(const SharedPinRequest& request)
{
    if (isUnpinPending(request.pinID)) {
        m_host.runAnimated([&] { cancelPendingUnpin(request.pinID); });
        return;
    }
    if (pinnedItem(request.pinID) != nullptr) {
        return;
    }
    LibraryPinnedItem item;
    item.id = request.pinID;
    item.title = request.title;
    if (request.kind == LeftPanelResultKind::tab) {
        item.subtitle = request.subtitle;
    }
    item.app = LibraryApp {kPinAppPrefix + request.pinID, request.appName, request.icon};
    item.kind = libraryPinnedKind(request.kind);
    item.pinnedAt = QCoreApplication::translate("Library", "Pinned just now");
    m_host.runAnimated([&] {
        LibraryOverviewContent next = m_host.currentContent();
        next.pinned.prepend(item);
        m_host.applyOwnChange(next);
    });
}

void LibraryPins::unpin(const QString& itemID)
{
    if (pinnedItem(itemID) == nullptr || isUnpinPending(itemID)) {
        return;
    }
    const qint64 sequence = m_host.takeUndoSequence();
    const LibraryPendingUnpin record {QUuid::createUuid(), itemID, m_host.currentTime().addSecs(kLibraryUndoTime.count()),
                                      sequence};
    m_host.runAnimated([&] {
        auto records = m_pendingUnpins;
        records.append(record);
        assignPendingUnpins(std::move(records));
    });
    m_host.scheduleCommit(kLibraryUndoTime, record.id);
}

void LibraryPins::undoUnpin(const QUuid& pendingID)
{
    const auto* record = findPendingRecord(m_pendingUnpins, pendingID);
    if (record == nullptr) {
        return;
    }
    const QString itemID = record->itemID;
    m_host.runAnimated([&] { cancelPendingUnpin(itemID); });
}

void LibraryPins::cancelPendingUnpin(const QString& itemID)
{
    auto records = m_pendingUnpins;
    records.removeIf([&](const LibraryPendingUnpin& record) { return record.itemID == itemID; });
    assignPendingUnpins(std::move(records));
}

void LibraryPins::restorePendingUnpin(const QString& itemID)
{
    m_host.runAnimated([&] { cancelPendingUnpin(itemID); });
}

std::optional<LeftPanelPendingUnpin> LibraryPins::pendingUnpinNotice() const
{
    if (m_pendingUnpins.isEmpty()) {
        return std::nullopt;
    }
    const auto& record = m_pendingUnpins.last();
    const auto* item = pinnedItem(record.itemID);
    if (item == nullptr) {
        return std::nullopt;
    }
    return LeftPanelPendingUnpin {record.id, item->id, record.deadline, item->app.name, item->title};
}

QList<LeftPanelPendingUnpin> LibraryPins::pendingUnpins() const
{
    QList<LeftPanelPendingUnpin> result;
    for (const auto& record : m_pendingUnpins) {
        if (const auto* item = pinnedItem(record.itemID)) {
            result.append({record.id, item->id, record.deadline, item->app.name, item->title});
        }
    }
    return result;
}

QList<LibraryPinnedItem> LibraryPins::visiblePinned() const
{
    QList<LibraryPinnedItem> result;
    for (const auto& item : pinned()) {
        if (!isUnpinPending(item.id)) {
            result.append(item);
        }
    }
    return result;
}

QList<LibraryPinnedItem> LibraryPins::filteredPinned() const
{
    QList<LibraryPinnedItem> result;
    for (const auto& item : pinned()) {
        if (libraryFilterKeeps(m_filter, item.kind)) {
            result.append(item);
        }
    }
    return result;
}

QStringList LibraryPins::reorderablePinnedIDs() const
{
    QStringList result;
    for (const auto& item : filteredPinned()) {
        if (!isUnpinPending(item.id)) {
            result.append(item.id);
        }
    }
    return result;
}

void LibraryPins::movePinned(const QString& itemID, int target)
{
    QStringList ids = reorderablePinnedIDs();
    const auto current = ids.indexOf(itemID);
    if (current < 0 || target < 0 || target >= ids.size() || target == current) {
        return;
    }
    ids.removeAt(current);
    ids.insert(target, itemID);
    LibraryOverviewContent next = m_host.currentContent();
    qsizetype nextID = 0;
    for (qsizetype position = 0; position < next.pinned.size(); ++position) {
        if (!ids.contains(pinned()[position].id)) {
            continue;
        }
        next.pinned[position] = *pinnedItem(ids[nextID++]);
    }
    m_host.runAnimated([&] { m_host.applyOwnChange(next); });
}

bool LibraryPins::canMovePinnedToTop(const QString& itemID) const
{
    const LibraryPinnedItem* item = pinnedItem(itemID);
    return item != nullptr && item != pinned().constData() && !isUnpinPending(itemID);
}

void LibraryPins::movePinnedToTop(const QString& itemID)
{
    if (!canMovePinnedToTop(itemID)) {
        return;
    }
    LibraryOverviewContent next = m_host.currentContent();
    const auto index = std::find_if(next.pinned.begin(), next.pinned.end(),
                                    [&](const LibraryPinnedItem& item) { return item.id == itemID; })
        - next.pinned.begin();
    next.pinned.move(index, 0);
    m_host.runAnimated([&] { m_host.applyOwnChange(next); });
}

std::optional<QDateTime> LibraryPins::pendingDeadline(const QUuid& pendingID) const
{
    const auto* record = findPendingRecord(m_pendingUnpins, pendingID);
    return record ? std::optional<QDateTime>(record->deadline) : std::nullopt;
}

void LibraryPins::commit(const QUuid& pendingID)
{
    const auto* record = findPendingRecord(m_pendingUnpins, pendingID);
    if (record == nullptr) {
        return;
    }
    const QString itemID = record->itemID;
    m_host.runAnimated([&] {
        auto records = m_pendingUnpins;
        records.removeIf([&](const LibraryPendingUnpin& pending) { return pending.id == pendingID; });
        assignPendingUnpins(std::move(records));
        LibraryOverviewContent next = m_host.currentContent();
        next.pinned.removeIf([&](const LibraryPinnedItem& item) { return item.id == itemID; });
        m_host.applyOwnChange(next);
    });
}

} // namespace brenlux
