#pragma once

#include "core/Subscription.h"
#include "left_panel/LeftPanelSources.h"
#include "library/LibraryActivityHistory.h"
#include "library/LibraryContentHost.h"
#include "library/LibraryPins.h"
#include "library/LibraryRecents.h"
#include "library/LibraryTypes.h"
#include "library/LibraryWorkspaceEditor.h"
#include "preferences/SettingsEnums.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <map>
#include <optional>

namespace brenlux {

class Clock;
class Scheduler;

// The one in-memory owner of the user's workspaces, pins and recents. It stores nothing:
// the persistence controllers save what its content shows. A removal becomes a pending
// record that keeps the item in the content for ten seconds, so an undone removal never
// reaches a store. changed() follows every assignment of a published field.
//
// The content changes in two ways. The model's own operations mark themselves while they
// assign it; any other assignment (setContent) is an outside replacement, which advances
// sourceGeneration and drops the editing, filter and pending-undo state.
//
// The model holds the content, the change rule, the pages, the workspaces and the left panel's
// view; its parts keep the rest: LibraryPins (pins and their undo), LibraryRecents (recents
// removal and clearing), LibraryWorkspaceEditor (the workspace draft) and LibraryActivityHistory.
class LibraryModel final : public QObject,
                           public SharedPinState,
                           public SharedHistory,
                           public SharedWorkspaces,
                           private LibraryContentHost {
    Q_OBJECT
    Q_PROPERTY(qint64 sourceGeneration READ sourceGeneration NOTIFY changed)
    Q_PROPERTY(qint64 pinStateVersion READ pinStateVersion NOTIFY changed)
    Q_PROPERTY(qint64 undoSequence READ undoSequence NOTIFY changed)
    Q_PROPERTY(QString selectedPage READ selectedPageRawValue NOTIFY changed)
    Q_PROPERTY(QString pinnedFilter READ pinnedFilterRawValue NOTIFY changed)
    Q_PROPERTY(QString recentsFilter READ recentsFilterRawValue NOTIFY changed)
    Q_PROPERTY(bool isCustomizingWidgetOrder READ isCustomizingWidgetOrder WRITE setCustomizingWidgetOrder NOTIFY changed)
    Q_PROPERTY(QString expandedWorkspaceID READ expandedWorkspaceIDText NOTIFY changed)
    Q_PROPERTY(bool canCreateWorkspace READ canCreateWorkspace NOTIFY changed)
    Q_PROPERTY(bool confirmsWorkspaceItemRemoval READ confirmsWorkspaceItemRemoval NOTIFY changed)

public:
    static constexpr std::chrono::seconds kUndoTime = kLibraryUndoTime;

    LibraryModel(LibraryOverviewContent content, LibraryWorkspaceCandidates candidates, const Clock& clock,
                 Scheduler& scheduler, QObject* parent = nullptr);
    ~LibraryModel() override;

    // Closures the app wires after construction; an empty one is a missing action.
    // Launches a workspace's apps, the first ending in front. The apps of the second list are
    // started right after by `openWorkspaceTabs` opening their tabs: they are not launched on
    // their own as well.
    std::function<bool(const QStringList& apps, const QSet<QString>& startedWithTabs)> launchWorkspaceApps;
    // Opens a workspace's tabs once its apps were launched, and names the apps (bundle
    // identifiers) that this starts.
    std::function<void(const QString&)> openWorkspaceTabs;
    std::function<QSet<QString>(const QString&)> workspaceTabApps;
    std::function<void(const QString&)> openApp;
    std::function<void(const QString& url, const QString& browser)> openTab;
    std::function<void()> startWorkspaceCreation;
    // Opens Search in the left panel.
    std::function<void()> openSearch;
    // Opens the settings window on a page.
    std::function<void(SettingsPage)> openSettingsPage;
    // Asks the app to change the activity page's history length.
    std::function<void(ActivityHistoryRange)> changeActivityHistory;
    // Wraps list changes that views animate; runs the change before returning.
    std::function<void(const std::function<void()>&)> animation;

    // Content and the change rule.
    const LibraryOverviewContent& content() const { return m_content; }
    // An outside replacement.
    void setContent(LibraryOverviewContent content);
    // The activity summary computed by the activity service: an own change, made only when it
    // differs from the content's.
    void applyContent(const std::optional<LibraryActivitySummary>& activity)
    {
        m_activityHistory.applySummary(activity);
    }
    qint64 sourceGeneration() const override { return m_sourceGeneration; }
    qint64 pinStateVersion() const override { return m_pins.stateVersion(); }
    qint64 undoSequence() const { return m_undoSequence; }
    bool isApplyingOwnChange() const { return m_isApplyingOwnChange; }

    // Page, filters and small state.
    LibraryPage selectedPage() const { return m_selectedPage; }
    QString selectedPageRawValue() const { return libraryPageRawValue(m_selectedPage); }
    void selectPage(LibraryPage page);
    LibraryPinnedFilter pinnedFilter() const { return m_pins.filter(); }
    QString pinnedFilterRawValue() const { return libraryPinnedFilterRawValue(m_pins.filter()); }
    void setPinnedFilter(LibraryPinnedFilter filter);
    LibraryPinnedFilter recentsFilter() const { return m_recents.filter(); }
    QString recentsFilterRawValue() const { return libraryPinnedFilterRawValue(m_recents.filter()); }
    void setRecentsFilter(LibraryPinnedFilter filter);
    bool isCustomizingWidgetOrder() const { return m_isCustomizingWidgetOrder; }
    void setCustomizingWidgetOrder(bool on);
    const std::optional<QString>& expandedWorkspaceID() const { return m_workspaceEditor.expandedWorkspaceID(); }
    QString expandedWorkspaceIDText() const { return expandedWorkspaceID().value_or(QString()); }
    void setExpandedWorkspaceID(const std::optional<QString>& id) { m_workspaceEditor.setExpandedWorkspaceID(id); }
    const std::optional<LibraryClearRange>& clearRangeSelection() const { return m_recents.clearRangeSelection(); }
    void setClearRangeSelection(const std::optional<LibraryClearRange>& range);
    // The raw field; activeWorkspaceID() answers only for a workspace that exists.
    const std::optional<QString>& storedActiveWorkspaceID() const { return m_activeWorkspaceID; }
    void setActiveWorkspaceID(const std::optional<QString>& id);
    const LibraryWorkspaceCandidates& workspaceCandidates() const { return m_candidates; }
    void setWorkspaceCandidates(const QList<LibraryApp>& apps, const QList<LibraryTab>& tabs);
    QList<LibraryWorkspace> workspacesActiveFirst() const;
    // The history length the activity page shows.
    ActivityHistoryRange activityHistory() const { return m_activityHistory.range(); }
    void setActivityHistory(ActivityHistoryRange range) { m_activityHistory.setRange(range); }

    // Workspaces.
    std::optional<QString> createWorkspace(const QString& name, const QSet<QString>& appIDs,
                                           const QSet<QString>& tabIDs) override;
    bool openWorkspace(const QString& id) override;
    bool canOpenWorkspace(const QString& id) const override;
    // True when the name changed.
    bool renameWorkspaceTo(const QString& id, const QString& name);
    void renameWorkspace(const QString& id, const QString& name) override { renameWorkspaceTo(id, name); }
    bool removeWorkspace(const QString& id) override;
    void setLastSessionWorkspace(const LibraryWorkspace& workspace);
    QStringList appBundleIDs(const QString& id) const;
    LeftPanelCreationCandidates creationCandidates() const override;
    bool canCreateWorkspace() const;

    // Editing the expanded workspace: at most one draft, closed by cancelling, saving, another
    // page, the library window closing, an outside replacement or the workspace's removal.
    const std::optional<LibraryWorkspaceDraft>& draft() const { return m_workspaceEditor.draft(); }
    const std::optional<LibraryPendingRemoval>& pendingRemoval() const { return m_workspaceEditor.pendingRemoval(); }
    bool confirmsWorkspaceItemRemoval() const { return m_workspaceEditor.confirmsWorkspaceItemRemoval(); }
    void toggleWorkspace(const QString& id) { m_workspaceEditor.toggleWorkspace(id); }
    void collapseWorkspace(const QString& id) { m_workspaceEditor.collapseWorkspace(id); }
    void beginEditing(const QString& id) { m_workspaceEditor.beginEditing(id); }
    void cancelEditing() { m_workspaceEditor.cancelEditing(); }
    void saveDraft() { m_workspaceEditor.saveDraft(); }
    QList<LibraryApp> addableDraftApps() const { return m_workspaceEditor.addableDraftApps(); }
    QList<LibraryTab> addableDraftTabs() const { return m_workspaceEditor.addableDraftTabs(); }
    void addDraftApp(const QString& appID) { m_workspaceEditor.addDraftApp(appID); }
    void addDraftTab(const QString& tabID) { m_workspaceEditor.addDraftTab(tabID); }
    void moveDraftApp(const QString& appID, int target) { m_workspaceEditor.moveDraftApp(appID, target); }
    void moveDraftTab(const QString& tabID, int target) { m_workspaceEditor.moveDraftTab(tabID, target); }
    void removeDraftApp(const QString& appID) { m_workspaceEditor.removeDraftApp(appID); }
    void removeDraftTab(const QString& tabID) { m_workspaceEditor.removeDraftTab(tabID); }
    // Asks before removing: the returned record is the one now pending; none while another
    // waits, without a draft, or for an item the draft does not hold.
    std::optional<LibraryPendingRemoval> requestItemRemoval(const WorkspaceEditItem& item)
    {
        return m_workspaceEditor.requestItemRemoval(item);
    }
    // The answer to the pending record; true when it still named an item of the open draft.
    bool resolveItemRemoval(const LibraryPendingRemoval& record, bool remove, bool dontAskAgain)
    {
        return m_workspaceEditor.resolveItemRemoval(record, remove, dontAskAgain);
    }
    // The library window closed: its draft and range selection end.
    void libraryWindowClosed();
    void selectPinnedFilter(LibraryPinnedFilter filter);

    // Pins.
    void pin(const SharedPinRequest& request) override { m_pins.pin(request); }
    void unpin(const QString& itemID) override { m_pins.unpin(itemID); }
    bool isUnpinPending(const QString& itemID) const override { return m_pins.isUnpinPending(itemID); }
    LeftPanelPinMarker pinMarker(const QString& itemID) const override { return m_pins.pinMarker(itemID); }
    std::optional<QUuid> pendingUnpinID(const QString& itemID) const override { return m_pins.pendingUnpinID(itemID); }
    std::optional<LeftPanelPendingUnpin> pendingUnpinNotice() const override { return m_pins.pendingUnpinNotice(); }
    void undoUnpin(const QUuid& pendingID) { m_pins.undoUnpin(pendingID); }
    void undoUnpin(const LeftPanelPendingUnpin& notice) override { undoUnpin(notice.pendingID); }
    void cancelPendingUnpin(const QString& itemID) { m_pins.cancelPendingUnpin(itemID); }
    void restorePendingUnpin(const QString& itemID) override { m_pins.restorePendingUnpin(itemID); }
    const QList<LibraryPendingUnpin>& pendingUnpinRecords() const { return m_pins.records(); }
    QList<LeftPanelPendingUnpin> pendingUnpins() const override { return m_pins.pendingUnpins(); }
    QList<LibraryPinnedItem> visiblePinned() const { return m_pins.visiblePinned(); }
    QList<LibraryPinnedItem> filteredPinned() const { return m_pins.filteredPinned(); }
    QStringList reorderablePinnedIDs() const { return m_pins.reorderablePinnedIDs(); }
    void movePinned(const QString& itemID, int target) { m_pins.movePinned(itemID, target); }
    bool canMovePinnedToTop(const QString& itemID) const { return m_pins.canMovePinnedToTop(itemID); }
    void movePinnedToTop(const QString& itemID) { m_pins.movePinnedToTop(itemID); }
    // The step every undo deadline runs.
    void commitPendingAction(const QUuid& pendingID);

    // Recents.
    QList<LibraryRecentItem> visibleRecents() const { return m_recents.visibleRecents(); }
    bool isRecentRemovalPending(const QString& entryID) const { return m_recents.isRecentRemovalPending(entryID); }
    bool isRecentClearPending(const QString& entryID) const { return m_recents.isRecentClearPending(entryID); }
    void removeRecent(const QString& entryID) override { m_recents.removeRecent(entryID); }
    void cancelPendingRecentRemoval(const QString& entryID) { m_recents.cancelPendingRecentRemoval(entryID); }
    void clearRecents(LibraryRecentDay day) { m_recents.clearRecents(day); }
    void clearRecents(LeftPanelRecentEntry::Day section) override;
    QStringList recentIDsOfDay(LibraryRecentDay day) const { return m_recents.recentIDsOfDay(day); }
    QStringList recentIDs(LibraryClearRange range) const { return m_recents.recentIDs(range); }
    void confirmClearRecents() { m_recents.confirmClearRecents(); }
    void undoRecentsClear(const QUuid& pendingID) { m_recents.undoRecentsClear(pendingID); }
    std::optional<LibraryUndoAction> latestUndoAction() const;
    void setRecents(const QList<LibraryRecentItem>& rows) { m_recents.setRecents(rows); }
    const QList<LibraryPendingRecentRemoval>& pendingRecentRemovals() const
    {
        return m_recents.pendingRecentRemovals();
    }
    const QList<LibraryPendingRecentsClear>& pendingRecentsClears() const { return m_recents.pendingRecentsClears(); }

    // The left panel's view of the library.
    Subscription subscribeChanges(std::function<void()> changed) override;
    Subscription subscribeWorkspaceReset(std::function<void()> reset) override;
    QList<LeftPanelSearchItem> pinnedSearchItems() const override;
    QList<LeftPanelRecentEntry> recentEntries() const override;
    QList<LeftPanelWorkspace> panelWorkspaces() const override;
    std::optional<LeftPanelRecentsNotice> recentsNotice() const override;
    void undoRecentsAction(const QUuid& pendingID) { m_recents.undoRecentsAction(pendingID); }
    void undoRecentsAction(const LeftPanelRecentsNotice& notice) override { undoRecentsAction(notice.pendingID); }
    std::optional<QString> activeWorkspaceID() const override;
    bool canOpenRecent(const LibraryRecentItem& entry) const;
    bool openRecent(const LibraryRecentItem& entry);
    void animateChange(const std::function<void()>& change) override;
    QDateTime now() const override;

signals:
    void changed();
    // One event after each outside replacement of the content.
    void workspaceSampleReset();

private:
    // LibraryContentHost: what the parts use.
    const LibraryOverviewContent& currentContent() const override { return m_content; }
    void applyOwnChange(const LibraryOverviewContent& next) override;
    void runAnimated(const std::function<void()>& change) override { animateChange(change); }
    QDateTime currentTime() const override;
    void publishChange() override { emit changed(); }
    qint64 takeUndoSequence() override { return ++m_undoSequence; }
    void scheduleCommit(std::chrono::milliseconds delay, const QUuid& pendingID) override;

    void contentDidChange(const LibraryOverviewContent& old);

    const Clock& m_clock;
    Scheduler& m_scheduler;
    LibraryOverviewContent m_content;
    LibraryWorkspaceCandidates m_candidates;
    qint64 m_sourceGeneration = 0;
    qint64 m_undoSequence = 0;
    bool m_isApplyingOwnChange = false;
    std::optional<QString> m_activeWorkspaceID;
    bool m_isCustomizingWidgetOrder = false;
    LibraryPage m_selectedPage = LibraryPage::overview;
    LibraryPins m_pins;
    LibraryRecents m_recents;
    LibraryWorkspaceEditor m_workspaceEditor;
    LibraryActivityHistory m_activityHistory;
    // Each deadline's timer, kept until it fires; dropping the model cancels them all.
    std::map<quint64, Subscription> m_deadlines;
    quint64 m_nextDeadline = 1;
};

} // namespace brenlux
