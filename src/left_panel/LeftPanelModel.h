#pragma once

#include "core/ListLookup.h"
#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "left_panel/LeftPanelDisplay.h"
#include "left_panel/LeftPanelNavigation.h"
#include "left_panel/LeftPanelPins.h"
#include "left_panel/LeftPanelSources.h"
#include "left_panel/LeftPanelSearch.h"
#include "left_panel/LeftPanelText.h"
#include "left_panel/LeftPanelTypes.h"
#include "left_panel/LeftPanelWorkspaceWizard.h"
#include "left_panel/TabMeaningSearching.h"
#include "panels/SidePanelController.h"
#include "system/LeftPanelAppRows.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

// The one observable object behind the left panel: what it shows, how far the user has got,
// and the counters that let late or repeated requests be recognised as stale. Everything that
// leaves the panel goes through the injected actions; pins, recents and workspaces come from
// the three library sources, read afresh whenever they are needed. Main thread only.
class LeftPanelModel final : public QObject,
                             public LeftPanelAppRows,
                             private LeftPanelNavigation::Host,
                             private LeftPanelPins::Host,
                             private LeftPanelWorkspaceWizard::Host {
    Q_OBJECT
    Q_PROPERTY(int section READ sectionIndex NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString expandedAppID READ expandedAppIDText NOTIFY changed)
    Q_PROPERTY(qint64 recentsShownDays READ recentsShownDays WRITE setRecentsShownDays NOTIFY changed)
    Q_PROPERTY(qint64 panelGeneration READ panelGeneration NOTIFY changed)
    Q_PROPERTY(qint64 searchFocusRequest READ searchFocusRequest NOTIFY changed)
    Q_PROPERTY(qint64 presentationLifecycle READ presentationLifecycle NOTIFY changed)
    Q_PROPERTY(QString menuTargetID READ menuTargetIDText NOTIFY changed)
    Q_PROPERTY(QString focusedChildID READ focusedChildIDText NOTIFY changed)
    Q_PROPERTY(bool isNewWorkspacePillShown READ isNewWorkspacePillShown WRITE setNewWorkspacePillShown NOTIFY changed)
    Q_PROPERTY(bool showsAllWorkspaceTabs READ showsAllWorkspaceTabs WRITE setShowsAllWorkspaceTabs NOTIFY changed)
    Q_PROPERTY(QString selectedRowID READ selectedRowIDText NOTIFY changed)
    Q_PROPERTY(double panelHeight READ panelHeight NOTIFY changed)
    Q_PROPERTY(QString meaningQuery READ meaningQuery NOTIFY changed)

public:
    LeftPanelModel(LeftPanelContent content, QList<LeftPanelSearchItem> searchCorpus,
                   std::shared_ptr<SharedPinState> pins, std::shared_ptr<SharedHistory> history,
                   std::shared_ptr<SharedWorkspaces> workspaces, Scheduler& scheduler = QtScheduler::shared(),
                   QObject* parent = nullptr);
    ~LeftPanelModel() override;

    // Published state.
    const LeftPanelContent& content() const { return m_content; }
    qint64 recentsShownDays() const { return m_recentsShownDays; }
    void setRecentsShownDays(qint64 days);
    LeftPanelSection section() const { return m_section; }
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    const std::optional<QString>& expandedAppID() const { return m_expandedAppID; }
    const std::optional<LeftPanelNavSelection>& navigationSelection() const { return m_navigation.selection(); }
    void setNavigationSelection(const std::optional<LeftPanelNavSelection>& selection);
    const std::optional<LeftPanelSessionOffer>& sessionOffer() const { return m_sessionOffer; }
    void setSessionOffer(const std::optional<LeftPanelSessionOffer>& offer);
    qint64 panelGeneration() const { return m_panelGeneration; }
    const QList<LeftPanelSearchItem>& searchCorpus() const { return m_search.corpus(); }
    void setSearchCorpus(const QList<LeftPanelSearchItem>& corpus);
    const QList<LeftPanelSearchItem>& searchTabs() const { return m_search.tabs(); }
    void setSearchTabs(const QList<LeftPanelSearchItem>& tabs);
    const std::optional<QString>& menuTargetID() const { return m_menuTargetID; }
    // The row whose context menu is open.
    void setMenuTargetID(const std::optional<QString>& id);
    const LeftPanelWorkspaceLevel& storedWorkspaceLevel() const { return m_storedWorkspaceLevel; }
    const std::optional<QString>& storedLastViewedWorkspaceID() const { return m_storedLastViewedWorkspaceID; }
    const QSet<LeftPanelWorkspaceGroup>& collapsedWorkspaceGroups() const { return m_collapsedWorkspaceGroups; }
    bool showsAllWorkspaceTabs() const { return m_showsAllWorkspaceTabs; }
    void setShowsAllWorkspaceTabs(bool shows);
    const std::optional<QString>& focusedChildID() const { return m_focusedChildID; }
    const std::optional<LeftPanelKeyboardTarget>& keyboardTarget() const { return m_keyboardTarget; }
    const std::optional<LeftPanelWorkspaceDraft>& creation() const { return m_wizard.creation(); }
    void setCreation(const std::optional<LeftPanelWorkspaceDraft>& draft) { m_wizard.setCreation(draft); }
    bool isNewWorkspacePillShown() const { return m_wizard.isNewWorkspacePillShown(); }
    void setNewWorkspacePillShown(bool shown) { m_wizard.setNewWorkspacePillShown(shown); }
    qint64 searchFocusRequest() const { return m_searchFocusRequest; }
    // Asks the panel's view to put the keyboard focus into the search field.
    void requestSearchFocus();
    qint64 presentationLifecycle() const { return m_presentationLifecycle; }

    // Plain state.
    const QList<AppListItem>& discoveredApps() const { return m_discoveredApps; }
    bool searchCorpusIsRunningApps() const { return m_searchCorpusIsRunningApps; }
    qint64 searchIndexVersion() const { return m_search.indexVersion(); }
    // Whether the index of the current corpus and tabs is at hand (not dropped, not being built).
    bool hasSearchIndex() const { return m_search.hasIndex(); }
    // Builds the search index on `queue` from then on: a change of the corpus or the tabs starts a
    // build there from a snapshot of both lists, and the new index is swapped in whole when it is
    // done (results follow it then); until then queries search the last whole index. A new tab
    // list is compared with the old one there too: one that comes back equal changes nothing, and
    // a changed one is published, and handed to the meaning search, when its index is swapped in.
    // The queue outlives the model. Without a queue (the default) the index is built on the main
    // thread when results next need it.
    void buildSearchIndexOn(SerialQueue* queue) { m_search.buildIndexOn(queue); }
    SharedPinState* pins() const { return m_pins.get(); }
    SharedHistory* history() const { return m_history.get(); }
    SharedWorkspaces* workspaceSource() const { return m_workspaces.get(); }
    LeftPanelSection openingSection = LeftPanelSection::all;
    bool isAway() const { return m_isAway; }
    qint64 keyboardEpoch() const { return m_keyboardEpoch; }
    std::optional<qint64> keyboardResultGeneration() const { return m_keyboardResultGeneration; }
    const LeftPanelScreenSession& lastSession() const { return m_lastSession; }
    qint64 lastViewID() const { return m_lastViewID; }
    bool isPresented() const override { return m_isPresented; }
    double layoutAnimationResponse = 0.35;
    static constexpr double defaultPinDragSettleDuration = 0.2;
    // Seconds a drag-to-pin indicator takes to settle after the gesture; the rows animate for it.
    double pinDragSettleDuration = defaultPinDragSettleDuration;
    // One mode for every child row under an expanded app.
    AppChildRowFocusMode childRowFocusMode = AppChildRowFocusMode::keyboardOnlyFocusable;
    qint64 menuPresentation = 0;
    std::optional<qint64> openMenuPresentation;

    // Actions that leave the panel; an empty optional action is a missing one.
    std::function<void()> openLibraryRecents = [] {};
    std::function<void(const std::optional<QString>&)> tabExpansionChanged;
    std::function<std::function<void()>(const QString& childID)> browserTabAction;
    std::function<void()> reopenSession;
    std::function<void()> dismissSessionOffer;
    std::function<void()> moveToRightPanel;
    std::function<void()> closeOnEscape;
    std::function<void(const QString& rowID)> activateApp;
    std::function<std::optional<RunningAppMenuInstance>(const RunningAppRowOrigin&)> captureAppMenuInstance;
    std::function<void(const RunningAppMenuInstance&)> openAppMenuInstance;
    std::function<void(const QString& bundleIdentifier)> openPinnedApp;
    std::function<void(const QString& url, const QString& browser)> openRecentTab;
    std::function<void(const QString&)> copyAddress;
    std::function<void()> searchStarted;
    std::function<std::function<void()>(const LeftPanelSearchItem&)> searchTabAction;
    std::function<void()> openSettings = [] {};
    std::function<void()> openLibrary = [] {};
    std::function<void()> releaseKeyboardFocus = [] {};
    std::function<void()> requestKeyboardInput = [] {};
    std::function<bool()> reduceMotion = [] { return false; };

    // LeftPanelAppRows, for the running-apps inventory.
    void setAppActions(AppRowActions actions) override;
    void setRunningAppSearch(const QList<LeftPanelSearchItem>& items) override;
    void updateDiscoveredApps(const QList<AppListItem>& apps) override;
    std::optional<QList<AppListItem>> appRowsContent() const override;

    // Presentation: registers the model's observers with the left side panel.
    void observePanel(SidePanelController* panel);
    // What those observers call: the hidden panel is ordered in to open (from then on it counts
    // as presented); a phase was reached.
    void panelWillOpen();
    void panelPhaseChanged(SidePanelController::Phase phase, bool hiddenBySuspension);

    // Sections and the workspace view.
    void showSection(LeftPanelSection section);
    void restoreOpeningSection();
    void resetWorkspaceView();
    bool canCreateWorkspace() const { return m_wizard.canCreateWorkspace(); }

    // Display and showings.
    LeftPanelDisplay display() const;
    double panelHeight() const { return display().panelHeight(); }
    LeftPanelScreenSession currentSession();
    QStringList visiblePinIDs() const;
    static QList<AppListItem> orderAppsByPins(const QList<AppListItem>& apps, const QStringList& pinIDs);
    void reorderForPins();
    std::optional<LeftPanelDisplay> workspaceLevelDisplay() const;
    std::optional<LeftPanelDisplay> appExpansion(const QList<AppListItem>& others) const;
    std::optional<LeftPanelDisplay> pinnedExpansionDisplay() const;
    LeftPanelDisplay workspacesDisplay() const;
    QList<AppListItem> pinnedRunningApps() const;
    static QList<LeftPanelWorkspace::Tab> hostedTabs(const QString& appID, const QList<LeftPanelWorkspace::Tab>& tabs);
    LeftPanelWorkspaceLevel workspaceLevel() const;
    void revalidateKeyboardTarget();

    // Search.
    bool isSearching() const;
    LeftPanelSearchItems searchResults() const { return m_search.results(); }
    bool isLiveTabResult(const LeftPanelSearchItem& item) const;
    bool hasTabAction(const LeftPanelSearchItem& item) const;
    std::function<void()> tabOpenAction(const LeftPanelSearchItem& item, const LeftPanelSearchResultBinding& binding);
    bool openTabResult(const QString& id);
    std::optional<LeftPanelRecentEntry::Day> nextRecentDay() const;
    // The meaning search: set it, then connect it once (the search takes it then); its latest
    // answer.
    std::shared_ptr<TabMeaningSearching> meaningSearch;
    void connectMeaningSearch();
    void runMeaningSearch() { m_search.runMeaningSearch(); }
    void receiveMeaningResult(const QString& query, const QSet<QString>& tabIDs)
    {
        m_search.receiveMeaningResult(query, tabIDs);
    }
    QList<LeftPanelSearchItem> meaningCandidates() const { return m_search.meaningCandidates(); }
    const QString& meaningQuery() const { return m_search.meaningQuery(); }
    const QSet<QString>& meaningTabIDs() const { return m_search.meaningTabIDs(); }
    // How often the results were worked out rather than taken from the cache.
    qint64 searchResultsComputations() const { return m_search.resultsComputations(); }

    // Rows, activation and focus.
    QList<LeftPanelKeyboardRow> keyboardRows() const;
    // Whether the row is one of keyboardRows(), judging the rows with its id only.
    bool isKeyboardRow(const LeftPanelKeyboardRow& row) const;
    bool isKeyboardTargetValid(const LeftPanelKeyboardTarget& target, std::optional<qint64> resultGeneration) const;
    void activateAppRow(const QString& id, const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    void expandApp(const QString& id, const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    void collapseExpandedApp(const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    void rowFocusChanged(const std::optional<QString>& id,
                         const std::optional<LeftPanelKeyboardBinding>& binding = std::nullopt);
    bool activateAppTarget(const std::optional<LeftPanelKeyboardTarget>& target,
                           const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    std::optional<AppListItem> appItem(const LeftPanelSearchItem& item) const;
    void childFocusChanged(const QString& id, bool focused,
                           const std::optional<LeftPanelKeyboardBinding>& binding = std::nullopt);
    bool resultFocusChanged(const std::optional<QString>& id, std::optional<qint64> generation = std::nullopt,
                            const std::optional<LeftPanelKeyboardBinding>& binding = std::nullopt);
    bool openResultRow(qint64 generation, const std::optional<LeftPanelScreenSession>& session,
                       const std::optional<LeftPanelKeyboardTarget>& target);
    std::optional<AppListItem> runningAppItem(const QString& id) const;
    bool isAppResult(const QString& id) const;
    void activateAppResult(const QString& id, const LeftPanelSearchResultBinding& binding);
    std::optional<QString> pinnedAppBundleID(const QString& id) const;
    std::optional<RecentTabAddress> recentTabAddress(const QString& id) const;
    // The same rules for a row of the display at hand.
    std::optional<QString> shownRecentPinnedApp(const LeftPanelRecentEntry& entry) const;
    std::optional<QString> shownPinnedApp(const LeftPanelSearchItem& item) const;
    std::optional<RecentTabAddress> shownRecentTab(const LeftPanelRecentEntry& entry) const;
    std::optional<RecentTabAddress> currentRecentTab(const LeftPanelSearchItem& item) const;
    bool openRecentTabRow(const QString& id, const std::optional<RecentTabAddress>& expected = std::nullopt);
    void openRecentsRow(const QString& id, const LeftPanelSearchResultBinding& binding,
                        const std::optional<RecentTabAddress>& expected = std::nullopt);
    std::optional<LeftPanelAppMenuOrigin> appMenuOrigin(const LeftPanelSearchItem& item,
                                                        const LeftPanelKeyboardBinding& binding) const;
    bool isAppMenuOriginCurrent(const LeftPanelAppMenuOrigin& origin);
    std::optional<LeftPanelAppMenuOpen> appMenuOpen(const LeftPanelSearchItem& item,
                                                    const std::optional<LeftPanelAppMenuOrigin>& origin);

    // Workspace navigation. The views leave a level by writing the stored level.
    void openWorkspace(const QString& id, const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    void setStoredWorkspaceLevel(const LeftPanelWorkspaceLevel& level);
    std::optional<LeftPanelWorkspace> workspace(const QString& id) const;
    std::optional<QString> lastViewedWorkspaceID() const;
    std::optional<QString> currentWorkspaceID() const;
    void openWorkspaceApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    void toggleWorkspaceGroup(LeftPanelWorkspaceGroup group,
                              const std::optional<LeftPanelScreenSession>& session = std::nullopt);
    void deleteWorkspace(const QString& id);
    LeftPanelVisibleWorkspaceTabs visibleWorkspaceTabs(const LeftPanelWorkspaceDetailsDisplay& details) const;

    // The new-workspace wizard over the draft in creation().
    void toggleNewWorkspacePill() { m_wizard.toggleNewWorkspacePill(); }
    void startWorkspaceCreation() { m_wizard.startWorkspaceCreation(); }
    void renameDraft(const QString& name) { m_wizard.renameDraft(name); }
    bool isAtCreationStep(LeftPanelCreationStep step,
                          const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        return m_wizard.isAtCreationStep(step, session);
    }
    void toggleCurrentSetupApp(const QString& appID,
                               const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        m_wizard.toggleCurrentSetupApp(appID, session);
    }
    void toggleDraftApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        m_wizard.toggleDraftApp(appID, session);
    }
    void toggleDraftTab(const QString& tabID, const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        m_wizard.toggleDraftTab(tabID, session);
    }
    bool areAllCandidatesSelected(LeftPanelCreationStep step) const { return m_wizard.areAllCandidatesSelected(step); }
    void toggleSelectAll(const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        m_wizard.toggleSelectAll(session);
    }
    void creationStepForward(const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        m_wizard.creationStepForward(session);
    }
    bool creationStepBack(const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        return m_wizard.creationStepBack(session);
    }
    std::optional<QString> createWorkspace(const std::optional<LeftPanelScreenSession>& session = std::nullopt)
    {
        return m_wizard.createWorkspace(session);
    }

    // Pins of result, pinned and recents rows; drag-to-pin.
    LeftPanelPinMarker pinMarker(const LeftPanelSearchItem& row) const { return m_pinning.pinMarker(row); }
    bool canPin(const LeftPanelSearchItem& row) const { return m_pinning.canPin(row); }
    QString resultListTitle() const { return m_pinning.resultListTitle(); }
    void pin(const LeftPanelSearchItem& row) { m_pinning.pin(row); }
    QString pinActionLabel(const LeftPanelSearchItem& row) const { return m_pinning.pinActionLabel(row); }
    LeftPanelDragSession makeDragSession(const LeftPanelSearchItem& row) const
    {
        return m_pinning.makeDragSession(row);
    }
    bool finishPinDrag(const LeftPanelDragSession& session, const LeftPanelSearchItem& row)
    {
        return m_pinning.finishPinDrag(session, row);
    }

    // Context menus of rows (an empty entry is a separator) and Escape, one layer per press.
    QList<std::optional<LeftPanelResultMenuEntry>> resultMenuEntries(
        const LeftPanelSearchItem& row, const std::optional<LeftPanelResultMenuOpen>& resultMenu = std::nullopt,
        const std::optional<LeftPanelAppMenuOpen>& appMenu = std::nullopt);
    std::optional<QString> pinnedAppBundleIDForItem(const LeftPanelSearchItem& row) const;
    bool handleEscape();

    // Keyboard navigation and the quick switch.
    QList<LeftPanelNavRow> navigationRows() const { return m_navigation.rows(); }
    std::optional<QString> selectedRowID() { return m_navigation.selectedRowID(); }
    void moveSelection(int by) { m_navigation.moveSelection(by); }
    bool activateSelection() { return m_navigation.activateSelection(); }
    void advanceQuickSwitch() { m_navigation.advanceQuickSwitch(); }

Q_SIGNALS:
    // Any published state, or a library source, changed.
    void changed();

private:
    int sectionIndex() const { return int(m_section); }
    QString expandedAppIDText() const { return m_expandedAppID.value_or(QString()); }
    QString menuTargetIDText() const { return m_menuTargetID.value_or(QString()); }
    QString focusedChildIDText() const { return m_focusedChildID.value_or(QString()); }
    QString selectedRowIDText() { return selectedRowID().value_or(QString()); }
    // The recents row of the display at hand with this id, if it is shown.
    std::optional<LeftPanelRecentEntry> shownRecentEntry(const QString& id) const;

    // LeftPanelNavigation::Host.
    LeftPanelDisplay navigationDisplay() const override { return display(); }
    LeftPanelScreenSession navigationSession() override { return currentSession(); }
    void navigationChanged() override { publish(); }
    bool activateNavigationRow(const LeftPanelNavRow& row) override;

    // LeftPanelPins::Host.
    qint64 pinsPanelGeneration() const override { return m_panelGeneration; }
    bool pinsListShown() const override;

    // LeftPanelWorkspaceWizard::Host.
    bool wizardSessionPasses(const std::optional<LeftPanelScreenSession>& session) override
    {
        return sessionPasses(session);
    }
    void wizardChanged() override { publish(); }
    void wizardOpensWorkspaceList() override;
    void wizardCreatedWorkspace(const QString& id) override;

    void setContent(LeftPanelContent content);
    void setSection(LeftPanelSection section);
    void setExpandedAppID(const std::optional<QString>& id);
    void setKeyboardTarget(const std::optional<LeftPanelKeyboardTarget>& target);
    bool sessionPasses(const std::optional<LeftPanelScreenSession>& session);
    LeftPanelKeyboardBinding bindingOrCurrent(const std::optional<LeftPanelKeyboardBinding>& binding);
    // The first row of `content` with the id, found through positions made on first use.
    const AppListItem* contentRow(const QString& id) const;
    // runningAppItem without a copy: the row, or null.
    const AppListItem* runningAppRow(const QString& id) const;
    // Calls `visit` with each of keyboardRows() of the display (its kind and id) in order while it
    // answers true; with `only`, only the rows with that id are judged.
    void visitKeyboardRows(const LeftPanelDisplay& shown, const QString* only,
                           const std::function<bool(LeftPanelKeyboardRow::Kind, const QString&)>& visit) const;
    const AppListItem* expandableContentRow(const QString& id) const;
    QList<LeftPanelSearchItem> pinnedItems() const;
    QList<LeftPanelRecentEntry> recentEntries() const;
    QList<LeftPanelWorkspace> panelWorkspaces() const;
    std::optional<LeftPanelWorkspace> workspaceWithDetails(const QString& id) const;
    // Sends the change notice, or, while it is held, sends it once when the last holder lets go.
    void publish();
    // Holds the change notice for the steps of one change, so that the views hear of it once.
    class HeldPublish {
    public:
        explicit HeldPublish(LeftPanelModel& model);
        ~HeldPublish();
        HeldPublish(const HeldPublish&) = delete;
        HeldPublish& operator=(const HeldPublish&) = delete;

    private:
        LeftPanelModel& m_model;
    };
    int m_publishHolds = 0;
    bool m_publishHeldBack = false;

    LeftPanelContent m_content;
    qint64 m_recentsShownDays = 1;
    LeftPanelSection m_section = LeftPanelSection::all;
    QString m_query;
    std::optional<QString> m_expandedAppID;
    std::optional<LeftPanelSessionOffer> m_sessionOffer;
    qint64 m_panelGeneration = 0;
    std::optional<QString> m_menuTargetID;
    LeftPanelWorkspaceLevel m_storedWorkspaceLevel;
    std::optional<QString> m_storedLastViewedWorkspaceID;
    QSet<LeftPanelWorkspaceGroup> m_collapsedWorkspaceGroups;
    bool m_showsAllWorkspaceTabs = false;
    std::optional<QString> m_focusedChildID;
    std::optional<LeftPanelKeyboardTarget> m_keyboardTarget;
    qint64 m_searchFocusRequest = 0;
    qint64 m_presentationLifecycle = 0;
    LeftPanelSearch m_search;
    LeftPanelNavigation m_navigation {*this};

    bool m_replacingDiscoveredApps = false;
    QList<AppListItem> m_discoveredApps;
    bool m_searchCorpusIsRunningApps = false;
    bool m_replacingRunningAppSearch = false;
    // The content's rows by id, made when first asked.
    ListLookup<AppListItem, &AppListItem::id> m_contentRows;
    // The folds of the recents' titles and sources, and of the pinned items' titles and
    // subtitles, two positions per row.
    mutable LeftPanelFoldCache m_recentFolds;
    mutable LeftPanelFoldCache m_pinnedFolds;
    // The last filtered Recents or Pinned display, for the same source list and query. The
    // source list is held, so its storage is not handed to another list while it is kept here:
    // a list at the same address is the same list, and a source that changes it makes a new one.
    template <typename Entry>
    struct FilteredDisplay {
        QList<Entry> source;
        QString needle;
        qint64 shownDays = 0;
        std::optional<LeftPanelDisplay> display;
        bool holds(const QList<Entry>& list, const QString& folded, qint64 days) const
        {
            return display && list.constData() == source.constData() && list.size() == source.size()
                && folded == needle && days == shownDays;
        }
    };
    mutable FilteredDisplay<LeftPanelRecentEntry> m_recentsMemo;
    mutable FilteredDisplay<LeftPanelSearchItem> m_pinnedMemo;
    std::shared_ptr<SharedPinState> m_pins;
    std::shared_ptr<SharedHistory> m_history;
    std::shared_ptr<SharedWorkspaces> m_workspaces;
    // Both over the sources above.
    LeftPanelPins m_pinning {*this, m_pins.get()};
    LeftPanelWorkspaceWizard m_wizard {*this, m_workspaces.get()};
    SubscriptionBag m_observers;
    bool m_isAway = true;
    std::optional<LeftPanelKeyboardBinding> m_focusedChildBinding;
    bool m_keyboardRevalidationSuspended = false;
    qint64 m_keyboardEpoch = 0;
    std::optional<qint64> m_keyboardResultGeneration;
    LeftPanelScreenSession m_lastSession;
    qint64 m_lastViewID = 0;
    bool m_isPresented = true;

    Scheduler& m_scheduler;
    Subscription m_pendingReorder;
};

} // namespace brenlux
