#pragma once

#include "core/ListLookup.h"
#include "core/Subscription.h"
#include "left_panel/LeftPanelSources.h"
#include "library/LibraryTypes.h"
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
class LibraryModel final : public QObject, public SharedPinState, public SharedHistory, public SharedWorkspaces {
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
    static constexpr std::chrono::seconds kUndoTime {10};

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
    void applyContent(const std::optional<LibraryActivitySummary>& activity);
    qint64 sourceGeneration() const override { return m_sourceGeneration; }
    qint64 pinStateVersion() const override { return m_pinStateVersion; }
    qint64 undoSequence() const { return m_undoSequence; }
    bool isApplyingOwnChange() const { return m_isApplyingOwnChange; }

    // Page, filters and small state.
    LibraryPage selectedPage() const { return m_selectedPage; }
    QString selectedPageRawValue() const { return libraryPageRawValue(m_selectedPage); }
    void selectPage(LibraryPage page);
    LibraryPinnedFilter pinnedFilter() const { return m_pinnedFilter; }
    QString pinnedFilterRawValue() const { return libraryPinnedFilterRawValue(m_pinnedFilter); }
    void setPinnedFilter(LibraryPinnedFilter filter);
    LibraryPinnedFilter recentsFilter() const { return m_recentsFilter; }
    QString recentsFilterRawValue() const { return libraryPinnedFilterRawValue(m_recentsFilter); }
    void setRecentsFilter(LibraryPinnedFilter filter);
    bool isCustomizingWidgetOrder() const { return m_isCustomizingWidgetOrder; }
    void setCustomizingWidgetOrder(bool on);
    const std::optional<QString>& expandedWorkspaceID() const { return m_expandedWorkspaceID; }
    QString expandedWorkspaceIDText() const { return m_expandedWorkspaceID.value_or(QString()); }
    void setExpandedWorkspaceID(const std::optional<QString>& id);
    const std::optional<LibraryClearRange>& clearRangeSelection() const { return m_clearRangeSelection; }
    void setClearRangeSelection(const std::optional<LibraryClearRange>& range);
    // The raw field; activeWorkspaceID() answers only for a workspace that exists.
    const std::optional<QString>& storedActiveWorkspaceID() const { return m_activeWorkspaceID; }
    void setActiveWorkspaceID(const std::optional<QString>& id);
    const LibraryWorkspaceCandidates& workspaceCandidates() const { return m_candidates; }
    void setWorkspaceCandidates(const QList<LibraryApp>& apps, const QList<LibraryTab>& tabs);
    QList<LibraryWorkspace> workspacesActiveFirst() const;
    // The history length the activity page shows.
    ActivityHistoryRange activityHistory() const { return m_activityHistory; }
    void setActivityHistory(ActivityHistoryRange range);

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
    const std::optional<LibraryWorkspaceDraft>& draft() const { return m_draft; }
    const std::optional<LibraryPendingRemoval>& pendingRemoval() const { return m_pendingRemoval; }
    bool confirmsWorkspaceItemRemoval() const { return m_confirmsWorkspaceItemRemoval; }
    void toggleWorkspace(const QString& id);
    void collapseWorkspace(const QString& id);
    void beginEditing(const QString& id);
    void cancelEditing();
    void saveDraft();
    QList<LibraryApp> addableDraftApps() const;
    QList<LibraryTab> addableDraftTabs() const;
    void addDraftApp(const QString& appID);
    void addDraftTab(const QString& tabID);
    void moveDraftApp(const QString& appID, int target);
    void moveDraftTab(const QString& tabID, int target);
    void removeDraftApp(const QString& appID);
    void removeDraftTab(const QString& tabID);
    // Asks before removing: the returned record is the one now pending; none while another
    // waits, without a draft, or for an item the draft does not hold.
    std::optional<LibraryPendingRemoval> requestItemRemoval(const WorkspaceEditItem& item);
    // The answer to the pending record; true when it still named an item of the open draft.
    bool resolveItemRemoval(const LibraryPendingRemoval& record, bool remove, bool dontAskAgain);
    // The library window closed: its draft and range selection end.
    void libraryWindowClosed();
    void selectPinnedFilter(LibraryPinnedFilter filter);

    // Pins.
    void pin(const SharedPinRequest& request) override;
    void unpin(const QString& itemID) override;
    bool isUnpinPending(const QString& itemID) const override;
    LeftPanelPinMarker pinMarker(const QString& itemID) const override;
    std::optional<QUuid> pendingUnpinID(const QString& itemID) const override;
    std::optional<LeftPanelPendingUnpin> pendingUnpinNotice() const override;
    void undoUnpin(const QUuid& pendingID);
    void undoUnpin(const LeftPanelPendingUnpin& notice) override { undoUnpin(notice.pendingID); }
    void cancelPendingUnpin(const QString& itemID);
    void restorePendingUnpin(const QString& itemID) override;
    const QList<LibraryPendingUnpin>& pendingUnpinRecords() const { return m_pendingUnpins; }
    QList<LeftPanelPendingUnpin> pendingUnpins() const override;
    QList<LibraryPinnedItem> visiblePinned() const;
    QList<LibraryPinnedItem> filteredPinned() const;
    QStringList reorderablePinnedIDs() const;
    void movePinned(const QString& itemID, int target);
    bool canMovePinnedToTop(const QString& itemID) const;
    void movePinnedToTop(const QString& itemID);
    // The step every undo deadline runs.
    void commitPendingAction(const QUuid& pendingID);

    // Recents.
    QList<LibraryRecentItem> visibleRecents() const;
    bool isRecentRemovalPending(const QString& entryID) const;
    bool isRecentClearPending(const QString& entryID) const;
    void removeRecent(const QString& entryID) override;
    void cancelPendingRecentRemoval(const QString& entryID);
    void clearRecents(LibraryRecentDay day);
    void clearRecents(LeftPanelRecentEntry::Day section) override;
    QStringList recentIDsOfDay(LibraryRecentDay day) const;
    QStringList recentIDs(LibraryClearRange range) const;
    void confirmClearRecents();
    void undoRecentsClear(const QUuid& pendingID);
    std::optional<LibraryUndoAction> latestUndoAction() const;
    void setRecents(const QList<LibraryRecentItem>& rows);
    const QList<LibraryPendingRecentRemoval>& pendingRecentRemovals() const { return m_pendingRecentRemovals; }
    const QList<LibraryPendingRecentsClear>& pendingRecentsClears() const { return m_pendingRecentsClears; }

    // The left panel's view of the library.
    Subscription subscribeChanges(std::function<void()> changed) override;
    Subscription subscribeWorkspaceReset(std::function<void()> reset) override;
    QList<LeftPanelSearchItem> pinnedSearchItems() const override;
    QList<LeftPanelRecentEntry> recentEntries() const override;
    QList<LeftPanelWorkspace> panelWorkspaces() const override;
    std::optional<LeftPanelRecentsNotice> recentsNotice() const override;
    void undoRecentsAction(const QUuid& pendingID);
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
    void applyOwnChange(const LibraryOverviewContent& next);
    // Every assignment of the draft: without a draft no removal is pending.
    void setDraft(std::optional<LibraryWorkspaceDraft> draft);
    std::optional<QString> draftItemName(const WorkspaceEditItem& item) const;
    void contentDidChange(const LibraryOverviewContent& old);
    void assignPendingUnpins(QList<LibraryPendingUnpin> records);
    void scheduleCommit(std::chrono::milliseconds delay, const QUuid& pendingID);
    bool isRecentHidden(const QString& entryID) const;
    // Makes one pending clear of `ids`; false when there are none.
    bool addRecentsClear(const QStringList& ids, bool endsRangeSelection);
    const LibraryPinnedItem* pinnedItem(const QString& itemID) const;
    const LibraryRecentItem* recentItem(const QString& entryID) const;

    const Clock& m_clock;
    Scheduler& m_scheduler;
    LibraryOverviewContent m_content;
    LibraryWorkspaceCandidates m_candidates;
    qint64 m_sourceGeneration = 0;
    qint64 m_pinStateVersion = 0;
    qint64 m_undoSequence = 0;
    bool m_isApplyingOwnChange = false;
    std::optional<QString> m_activeWorkspaceID;
    bool m_isCustomizingWidgetOrder = false;
    LibraryPinnedFilter m_recentsFilter = LibraryPinnedFilter::all;
    LibraryPinnedFilter m_pinnedFilter = LibraryPinnedFilter::all;
    QList<LibraryPendingUnpin> m_pendingUnpins;
    QList<LibraryPendingRecentRemoval> m_pendingRecentRemovals;
    QList<LibraryPendingRecentsClear> m_pendingRecentsClears;
    std::optional<LibraryClearRange> m_clearRangeSelection;
    LibraryPage m_selectedPage = LibraryPage::overview;
    std::optional<QString> m_expandedWorkspaceID;
    std::optional<LibraryWorkspaceDraft> m_draft;
    std::optional<LibraryPendingRemoval> m_pendingRemoval;
    bool m_confirmsWorkspaceItemRemoval = true;
    ActivityHistoryRange m_activityHistory = ActivityHistoryRange::sixMonths;
    // The pins by id, for the pinned list of the content (made again when the pins change).
    ListLookup<LibraryPinnedItem, &LibraryPinnedItem::id> m_pinLookup;
    // Each deadline's timer, kept until it fires; dropping the model cancels them all.
    std::map<quint64, Subscription> m_deadlines;
    quint64 m_nextDeadline = 1;
};

} // namespace brenlux
