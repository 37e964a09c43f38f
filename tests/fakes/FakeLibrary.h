#pragma once

#include "core/Clock.h"
#include "left_panel/LeftPanelSources.h"

#include <QList>

#include <functional>
#include <map>

namespace brenlux::test {

// The three library sources of the left panel in one object, as the library model is: lists a
// test sets directly, a change notice it sends with notify(), undoable unpins with a 10 s
// deadline on a ManualClock, a count of the changes run inside animateChange and of the reads of
// the pinned items and the recents.
class FakeLibrary final : public SharedPinState, public SharedHistory, public SharedWorkspaces {
public:
    QList<LeftPanelSearchItem> pinned;
    QList<LeftPanelPendingUnpin> unpins;
    QList<LeftPanelRecentEntry> recents;
    std::optional<LeftPanelRecentsNotice> notice;
    QList<LeftPanelWorkspace> workspaces;
    LeftPanelCreationCandidates candidates;
    std::optional<QString> activeWorkspace;
    qint64 generation = 1;
    qint64 version = 0;
    int animatedChanges = 0;
    QList<SharedPinRequest> pinRequests;
    QStringList removedRecents;
    QList<LeftPanelRecentEntry::Day> clearedDays;
    QStringList openedWorkspaces;
    ManualClock clock;
    // How often the panel asked for the pinned items and for the recents (a copy each time, as
    // the library hands them out).
    mutable int pinnedReads = 0;
    mutable int recentReads = 0;

    // Sends the change notice of every source, as the library does before it changes.
    void notify()
    {
        ++version;
        for (const auto& [id, listener] : m_listeners) {
            listener();
        }
    }
    void resetWorkspaces()
    {
        for (const auto& [id, listener] : m_resetListeners) {
            listener();
        }
    }
    std::size_t listenerCount() const { return m_listeners.size(); }
    // Carries out the unpins whose deadline has passed on the clock, as the library does.
    void commitDueUnpins()
    {
        const QDateTime now = clock.now();
        QStringList committed;
        for (const auto& unpin : unpins) {
            if (unpin.deadline <= now) {
                committed.append(unpin.pinID);
            }
        }
        if (committed.isEmpty()) {
            return;
        }
        unpins.removeIf([&](const auto& unpin) { return committed.contains(unpin.pinID); });
        pinned.removeIf([&](const auto& item) { return item.pinID && committed.contains(*item.pinID); });
        notify();
    }

    // SharedPinState
    Subscription subscribeChanges(std::function<void()> changed) override { return add(m_listeners, std::move(changed)); }
    QList<LeftPanelSearchItem> pinnedSearchItems() const override
    {
        ++pinnedReads;
        return pinned;
    }
    QList<LeftPanelPendingUnpin> pendingUnpins() const override { return unpins; }
    LeftPanelPinMarker pinMarker(const QString& pinID) const override
    {
        const bool isPinned = std::any_of(pinned.begin(), pinned.end(), [&](const auto& item) { return item.pinID == pinID; });
        if (!isPinned) {
            return LeftPanelPinMarker::none;
        }
        return isUnpinPending(pinID) ? LeftPanelPinMarker::pendingUnpin : LeftPanelPinMarker::pinned;
    }
    std::optional<QUuid> pendingUnpinID(const QString& pinID) const override
    {
        for (const auto& unpin : unpins) {
            if (unpin.pinID == pinID) {
                return unpin.pendingID;
            }
        }
        return std::nullopt;
    }
    void pin(const SharedPinRequest& request) override
    {
        pinRequests.append(request);
        notify();
    }
    void unpin(const QString& pinID) override
    {
        animateChange([&] {
            unpins.append({QUuid::createUuid(), pinID, clock.now().addSecs(10), pinID, pinID});
            notify();
        });
    }
    bool isUnpinPending(const QString& pinID) const override { return pendingUnpinID(pinID).has_value(); }
    void restorePendingUnpin(const QString& pinID) override
    {
        unpins.removeIf([&](const auto& unpin) { return unpin.pinID == pinID; });
        notify();
    }
    void undoUnpin(const LeftPanelPendingUnpin& notice) override
    {
        unpins.removeIf([&](const auto& unpin) { return unpin.pendingID == notice.pendingID; });
        notify();
    }
    std::optional<LeftPanelPendingUnpin> pendingUnpinNotice() const override
    {
        return unpins.isEmpty() ? std::nullopt : std::optional(unpins.last());
    }
    qint64 pinStateVersion() const override { return version; }
    qint64 sourceGeneration() const override { return generation; }
    void animateChange(const std::function<void()>& change) override
    {
        ++animatedChanges;
        change();
    }
    QDateTime now() const override { return clock.now(); }

    // SharedHistory
    QList<LeftPanelRecentEntry> recentEntries() const override
    {
        ++recentReads;
        return recents;
    }
    std::optional<LeftPanelRecentsNotice> recentsNotice() const override { return notice; }
    void removeRecent(const QString& entryID) override
    {
        removedRecents.append(entryID);
        notify();
    }
    void clearRecents(LeftPanelRecentEntry::Day day) override
    {
        clearedDays.append(day);
        notify();
    }
    void undoRecentsAction(const LeftPanelRecentsNotice&) override { notify(); }

    // SharedWorkspaces
    Subscription subscribeWorkspaceReset(std::function<void()> reset) override
    {
        return add(m_resetListeners, std::move(reset));
    }
    QList<LeftPanelWorkspace> panelWorkspaces() const override { return workspaces; }
    LeftPanelCreationCandidates creationCandidates() const override { return candidates; }
    std::optional<QString> activeWorkspaceID() const override { return activeWorkspace; }
    bool canOpenWorkspace(const QString& id) const override
    {
        return std::any_of(workspaces.begin(), workspaces.end(), [&](const auto& w) { return w.id == id; });
    }
    bool openWorkspace(const QString& id) override
    {
        if (!canOpenWorkspace(id)) {
            return false;
        }
        openedWorkspaces.append(id);
        return true;
    }
    void renameWorkspace(const QString&, const QString&) override { notify(); }
    bool removeWorkspace(const QString& id) override
    {
        const auto removed = workspaces.removeIf([&](const auto& w) { return w.id == id; });
        notify();
        return removed > 0;
    }
    std::optional<QString> createWorkspace(const QString& name, const QSet<QString>& apps, const QSet<QString>& tabs) override
    {
        if (name.trimmed().isEmpty() || (apps.isEmpty() && tabs.isEmpty())) {
            return std::nullopt;
        }
        return QStringLiteral("created.workspace.%1").arg(workspaces.size());
    }

private:
    using Listeners = std::map<int, std::function<void()>>;
    Subscription add(Listeners& listeners, std::function<void()> listener)
    {
        const int id = m_nextID++;
        listeners[id] = std::move(listener);
        return Subscription([&listeners, id] { listeners.erase(id); });
    }

    Listeners m_listeners;
    Listeners m_resetListeners;
    int m_nextID = 1;
};

} // namespace brenlux::test
