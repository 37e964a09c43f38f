#pragma once

#include "core/Subscription.h"
#include "left_panel/LeftPanelTypes.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

namespace brenlux {

// What the panel hands the pin source to pin one row.
struct SharedPinRequest {
    QString pinID;
    QString title;
    std::optional<QString> subtitle;
    QString appName;
    AppListIcon icon;
    LeftPanelResultKind kind = LeftPanelResultKind::app;
    bool operator==(const SharedPinRequest&) const = default;
};

// The pinned items the left panel reads and changes. The library model implements it; the
// panel keeps no copy of its lists and asks afresh on every change notice.
class SharedPinState {
public:
    virtual ~SharedPinState() = default;

    // Calls `changed` before every change of the pinned items or the waiting unpins.
    virtual Subscription subscribeChanges(std::function<void()> changed) = 0;
    // In the user's order; ids "pinned:" + pin id.
    virtual QList<LeftPanelSearchItem> pinnedSearchItems() const = 0;
    virtual QList<LeftPanelPendingUnpin> pendingUnpins() const = 0;
    virtual LeftPanelPinMarker pinMarker(const QString& pinID) const = 0;
    virtual std::optional<QUuid> pendingUnpinID(const QString& pinID) const = 0;
    virtual void pin(const SharedPinRequest& request) = 0;
    virtual void unpin(const QString& pinID) = 0;
    virtual bool isUnpinPending(const QString& pinID) const = 0;
    virtual void restorePendingUnpin(const QString& pinID) = 0;
    virtual void undoUnpin(const LeftPanelPendingUnpin& notice) = 0;
    virtual std::optional<LeftPanelPendingUnpin> pendingUnpinNotice() const = 0;
    virtual qint64 pinStateVersion() const = 0;
    virtual qint64 sourceGeneration() const = 0;
    // Runs a change inside the source's animation.
    virtual void animateChange(const std::function<void()>& change) = 0;
    virtual QDateTime now() const = 0;
};

// The recents the left panel reads and changes.
class SharedHistory {
public:
    virtual ~SharedHistory() = default;

    virtual Subscription subscribeChanges(std::function<void()> changed) = 0;
    // The visible recents (not waiting for removal or a clear), in the source's order.
    virtual QList<LeftPanelRecentEntry> recentEntries() const = 0;
    virtual std::optional<LeftPanelRecentsNotice> recentsNotice() const = 0;
    virtual void removeRecent(const QString& entryID) = 0;
    virtual void clearRecents(LeftPanelRecentEntry::Day section) = 0;
    virtual void undoRecentsAction(const LeftPanelRecentsNotice& notice) = 0;
    virtual qint64 sourceGeneration() const = 0;
};

// The saved workspaces the left panel reads and changes.
class SharedWorkspaces {
public:
    virtual ~SharedWorkspaces() = default;

    virtual Subscription subscribeChanges(std::function<void()> changed) = 0;
    // Calls `reset` when the workspace samples were reset.
    virtual Subscription subscribeWorkspaceReset(std::function<void()> reset) = 0;
    virtual QList<LeftPanelWorkspace> panelWorkspaces() const = 0;
    virtual LeftPanelCreationCandidates creationCandidates() const = 0;
    virtual std::optional<QString> activeWorkspaceID() const = 0;
    virtual bool canOpenWorkspace(const QString& id) const = 0;
    virtual bool openWorkspace(const QString& id) = 0;
    virtual void renameWorkspace(const QString& id, const QString& name) = 0;
    virtual bool removeWorkspace(const QString& id) = 0;
    virtual std::optional<QString> createWorkspace(const QString& name, const QSet<QString>& appIDs,
                                                   const QSet<QString>& tabIDs) = 0;
};

} // namespace brenlux
