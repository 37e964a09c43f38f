#include "left_panel/LeftPanelModel.h"

#include "left_panel/LeftPanelRowMenu.h"
#include "left_panel/LeftPanelText.h"

#include "core/ChangedValue.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

namespace brenlux {

namespace {

bool isAppListScreen(const LeftPanelScreen& screen)
{
    return screen.kind == LeftPanelScreen::Kind::all || screen.kind == LeftPanelScreen::Kind::appExpanded;
}

// Whether two lists of rows differ, and only in their window lines.
bool differOnlyInWindowLines(const QList<AppListItem>& shown, const QList<AppListItem>& next)
{
    if (shown.size() != next.size() || shown == next) {
        return false;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].windowLine != next[i].windowLine) {
            AppListItem retitled = next[i];
            retitled.windowLine = shown[i].windowLine;
            if (retitled != shown[i]) {
                return false;
            }
        } else if (shown[i] != next[i]) {
            return false;
        }
    }
    return true;
}

// What the rows' context menu asks of the model.
class ModelMenuRows final : public LeftPanelRowMenu::Rows {
public:
    explicit ModelMenuRows(const LeftPanelModel& model)
        : m_model(model)
    {
    }

    LeftPanelPinMarker menuPinMarker(const LeftPanelSearchItem& row) const override { return m_model.pinMarker(row); }
    bool menuCanPin(const LeftPanelSearchItem& row) const override { return m_model.canPin(row); }
    bool menuRecentAppOpens(const LeftPanelSearchItem& row) const override
    {
        return m_model.pinnedAppBundleIDForItem(row).has_value();
    }
    std::optional<RecentTabAddress> menuRecentTab(const LeftPanelSearchItem& row) const override
    {
        return m_model.currentRecentTab(row);
    }
    bool menuRowOpens(const LeftPanelSearchItem& row) const override
    {
        return m_model.pinnedAppBundleID(row.id) || m_model.recentTabAddress(row.id) || m_model.hasTabAction(row);
    }
    bool menuCanCopyAddress() const override { return bool(m_model.copyAddress); }
    bool menuCanRemoveFromRecents() const override { return m_model.history() != nullptr; }

private:
    const LeftPanelModel& m_model;
};

} // namespace

LeftPanelModel::LeftPanelModel(LeftPanelContent content, QList<LeftPanelSearchItem> searchCorpus,
                               std::shared_ptr<SharedPinState> pins, std::shared_ptr<SharedHistory> history,
                               std::shared_ptr<SharedWorkspaces> workspaces, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_content(std::move(content))
    , m_search(std::move(searchCorpus), m_query, [this] { publish(); })
    , m_pins(std::move(pins))
    , m_history(std::move(history))
    , m_workspaces(std::move(workspaces))
    , m_lastSession {LeftPanelScreen::of(LeftPanelScreen::Kind::all), 0}
    , m_scheduler(scheduler)
{
    QPointer<LeftPanelModel> self(this);
    if (m_pins) {
        m_observers << m_pins->subscribeChanges([self] {
            if (!self) {
                return;
            }
            self->publish();
            // The rows are put in the new pin order on the next turn of the event loop, once the
            // source holds its new state.
            self->m_pendingReorder = self->m_scheduler.schedule(std::chrono::milliseconds(0), [self] {
                if (self) {
                    self->reorderForPins();
                }
            });
        });
    }
    if (m_history) {
        m_observers << m_history->subscribeChanges([self] {
            if (self) {
                self->publish();
            }
        });
    }
    if (m_workspaces) {
        m_observers << m_workspaces->subscribeChanges([self] {
            if (self) {
                self->publish();
            }
        });
        m_observers << m_workspaces->subscribeWorkspaceReset([self] {
            if (self) {
                self->resetWorkspaceView();
            }
        });
    }
}

LeftPanelModel::~LeftPanelModel() = default;

// MARK: published setters and their change rules

void LeftPanelModel::publish()
{
    if (m_publishHolds > 0) {
        m_publishHeldBack = true;
        return;
    }
    emit changed();
}

LeftPanelModel::HeldPublish::HeldPublish(LeftPanelModel& model)
    : m_model(model)
{
    ++m_model.m_publishHolds;
}

LeftPanelModel::HeldPublish::~HeldPublish()
{
    if (--m_model.m_publishHolds == 0 && std::exchange(m_model.m_publishHeldBack, false)) {
        emit m_model.changed();
    }
}

void LeftPanelModel::setRecentsShownDays(qint64 days)
{
    if (assignIfChanged(m_recentsShownDays, days)) {
        publish();
    }
}

void LeftPanelModel::setNavigationSelection(const std::optional<LeftPanelNavSelection>& selection)
{
    m_navigation.setSelection(selection);
}

void LeftPanelModel::setSessionOffer(const std::optional<LeftPanelSessionOffer>& offer)
{
    if (assignIfChanged(m_sessionOffer, offer)) {
        publish();
    }
}

void LeftPanelModel::setShowsAllWorkspaceTabs(bool shows)
{
    if (assignIfChanged(m_showsAllWorkspaceTabs, shows)) {
        publish();
    }
}

void LeftPanelModel::setMenuTargetID(const std::optional<QString>& id)
{
    if (assignIfChanged(m_menuTargetID, id)) {
        publish();
    }
}

void LeftPanelModel::setKeyboardTarget(const std::optional<LeftPanelKeyboardTarget>& target)
{
    if (assignIfChanged(m_keyboardTarget, target)) {
        publish();
    }
}

void LeftPanelModel::requestSearchFocus()
{
    ++m_searchFocusRequest;
    publish();
}

void LeftPanelModel::setContent(LeftPanelContent content)
{
    m_content = std::move(content);
    ++m_panelGeneration;
    if (!m_keyboardRevalidationSuspended) {
        ++m_keyboardEpoch;
    }
    publish();
    setExpandedAppID(std::nullopt);
    revalidateKeyboardTarget();
}

void LeftPanelModel::setSection(LeftPanelSection section)
{
    m_section = section;
    ++m_panelGeneration;
    ++m_keyboardEpoch;
    publish();
    revalidateKeyboardTarget();
}

void LeftPanelModel::setExpandedAppID(const std::optional<QString>& id)
{
    if (!assignIfChanged(m_expandedAppID, id)) {
        // The rows under an unchanged expansion may have changed: the keyboard target is judged
        // again all the same.
        revalidateKeyboardTarget();
        return;
    }
    publish();
    if (!m_replacingDiscoveredApps && tabExpansionChanged) {
        tabExpansionChanged(id);
    }
    if (!m_keyboardRevalidationSuspended) {
        ++m_keyboardEpoch;
    }
    revalidateKeyboardTarget();
}

void LeftPanelModel::setQuery(const QString& query)
{
    if (query == m_query) {
        return;
    }
    // The views hear of the new query once, after its rules ran.
    const HeldPublish held(*this);
    const QString old = m_query;
    m_query = query;
    ++m_panelGeneration;
    ++m_keyboardEpoch;
    publish();
    const bool searching = isSearching();
    if (searching) {
        setExpandedAppID(std::nullopt);
    }
    revalidateKeyboardTarget();
    if (searching && old.trimmed().isEmpty() && searchStarted) {
        searchStarted();
    }
    runMeaningSearch();
}

void LeftPanelModel::setSearchCorpus(const QList<LeftPanelSearchItem>& corpus)
{
    const bool differs = corpus != m_search.corpus();
    m_search.setCorpus(corpus);
    const bool wasRunningApps = m_searchCorpusIsRunningApps;
    if (!m_replacingRunningAppSearch) {
        m_searchCorpusIsRunningApps = false;
    }
    if (differs || wasRunningApps != m_searchCorpusIsRunningApps) {
        publish();
    }
}

void LeftPanelModel::setSearchTabs(const QList<LeftPanelSearchItem>& tabs)
{
    m_search.setTabs(tabs);
}

// MARK: the running-apps inventory

void LeftPanelModel::setAppActions(AppRowActions actions)
{
    activateApp = std::move(actions.activateApp);
    captureAppMenuInstance = std::move(actions.captureAppMenuInstance);
    openAppMenuInstance = std::move(actions.openAppMenuInstance);
}

void LeftPanelModel::setRunningAppSearch(const QList<LeftPanelSearchItem>& items)
{
    // The views hear of the corpus and of whose it is once.
    const HeldPublish held(*this);
    m_replacingRunningAppSearch = true;
    setSearchCorpus(items);
    if (!std::exchange(m_searchCorpusIsRunningApps, true)) {
        publish();
    }
    m_replacingRunningAppSearch = false;
}

void LeftPanelModel::updateDiscoveredApps(const QList<AppListItem>& apps)
{
    if (!apps.isEmpty() && !m_content.isEmpty()) {
        // A window of an app that runs twice was retitled (a shell does so at every prompt): the
        // rows show the new title, and as the panel lists the same rows, its generation stays, so
        // that a menu or a drag on a row goes on.
        QList<AppListItem> ordered = orderAppsByPins(apps, visiblePinIDs());
        if (differOnlyInWindowLines(m_content.apps, ordered)) {
            m_discoveredApps = apps;
            m_content = LeftPanelContent::withApps(std::move(ordered));
            publish();
            return;
        }
    }
    m_discoveredApps = apps;
    const std::optional<QString> remembered = m_expandedAppID;
    // A result row that holds the keyboard focus keeps it through the new generation as long as
    // the row is still listed (the revalidation below drops it otherwise).
    const bool resultFocusHeld = m_keyboardTarget && m_keyboardTarget->row.kind == LeftPanelKeyboardRow::Kind::result
        && isKeyboardTargetValid(*m_keyboardTarget, m_keyboardResultGeneration);
    m_replacingDiscoveredApps = true;
    m_keyboardRevalidationSuspended = true;
    setContent(apps.isEmpty() ? LeftPanelContent::empty()
                              : LeftPanelContent::withApps(orderAppsByPins(apps, visiblePinIDs())));
    if (resultFocusHeld) {
        m_keyboardResultGeneration = m_panelGeneration;
    }
    if (remembered && std::any_of(apps.begin(), apps.end(), [&](const AppListItem& app) { return app.id == *remembered; })) {
        setExpandedAppID(remembered);
    }
    m_replacingDiscoveredApps = false;
    m_keyboardRevalidationSuspended = false;
    if (m_expandedAppID != remembered) {
        ++m_keyboardEpoch;
    }
    revalidateKeyboardTarget();
}

std::optional<QList<AppListItem>> LeftPanelModel::appRowsContent() const
{
    if (m_content.isEmpty()) {
        return std::nullopt;
    }
    return m_content.apps;
}

// MARK: presentation

void LeftPanelModel::observePanel(SidePanelController* panel)
{
    if (panel == nullptr) {
        return;
    }
    QPointer<LeftPanelModel> self(this);
    QPointer<SidePanelController> weakPanel(panel);
    panel->addOpeningObserver([self](bool) {
        if (self) {
            self->panelWillOpen();
        }
    });
    panel->addPhaseObserver([self, weakPanel](SidePanelController::Phase phase) {
        if (self) {
            self->panelPhaseChanged(phase, weakPanel && weakPanel->hiddenBySuspension());
        }
    });
}

void LeftPanelModel::panelWillOpen()
{
    m_isAway = false;
    // The panel counts as shown from the moment it is ordered in: a row chosen while it still
    // slides in (a quick Alt+Tab) is acted on.
    m_isPresented = true;
    publish();
}

void LeftPanelModel::panelPhaseChanged(SidePanelController::Phase phase, bool hiddenBySuspension)
{
    if (phase == SidePanelController::Phase::opened) {
        m_isPresented = true;
        publish();
        return;
    }
    ++m_panelGeneration;
    ++m_presentationLifecycle;
    m_isPresented = false;
    m_keyboardTarget.reset();
    publish(); // the counters changed, with or without a keyboard target
    if (phase != SidePanelController::Phase::hidden || hiddenBySuspension) {
        return;
    }
    m_isAway = true;
    m_recentsShownDays = 1;
    m_navigation.dropSelection();
    setSection(openingSection);
    setExpandedAppID(std::nullopt);
    resetWorkspaceView();
}

// MARK: sections

void LeftPanelModel::showSection(LeftPanelSection section)
{
    if (section == m_section) {
        return;
    }
    setSection(section);
    setNavigationSelection(std::nullopt);
    setExpandedAppID(std::nullopt);
    setRecentsShownDays(1);
    resetWorkspaceView();
}

void LeftPanelModel::restoreOpeningSection()
{
    if (!m_isAway || m_section == openingSection) {
        return;
    }
    setSection(openingSection);
    setExpandedAppID(std::nullopt);
    resetWorkspaceView();
}

void LeftPanelModel::resetWorkspaceView()
{
    m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::list();
    m_storedLastViewedWorkspaceID.reset();
    m_collapsedWorkspaceGroups.clear();
    m_showsAllWorkspaceTabs = false;
    m_wizard.reset();
    publish();
}

// MARK: sources, read afresh

QList<LeftPanelSearchItem> LeftPanelModel::pinnedItems() const
{
    return m_pins ? m_pins->pinnedSearchItems() : QList<LeftPanelSearchItem> {};
}

QList<LeftPanelRecentEntry> LeftPanelModel::recentEntries() const
{
    return m_history ? m_history->recentEntries() : QList<LeftPanelRecentEntry> {};
}

QList<LeftPanelWorkspace> LeftPanelModel::panelWorkspaces() const
{
    return m_workspaces ? m_workspaces->panelWorkspaces() : QList<LeftPanelWorkspace> {};
}

std::optional<LeftPanelWorkspace> LeftPanelModel::workspaceWithDetails(const QString& id) const
{
    for (const LeftPanelWorkspace& workspace : panelWorkspaces()) {
        if (workspace.id == id) {
            return workspace.details ? std::optional(workspace) : std::nullopt;
        }
    }
    return std::nullopt;
}

// MARK: display

LeftPanelDisplay LeftPanelModel::display() const
{
    const LeftPanelQuery needle(m_query);
    const bool searching = !needle.isEmpty();
    switch (m_section) {
    case LeftPanelSection::all: {
        if (auto level = workspaceLevelDisplay()) {
            return *level;
        }
        if (searching) {
            QList<LeftPanelWorkspace> workspaces;
            for (const LeftPanelWorkspace& workspace : panelWorkspaces()) {
                if (workspace.matches(m_query)) {
                    workspaces.append(workspace);
                }
            }
            LeftPanelSearchItems results = searchResults();
            if (results.isEmpty() && workspaces.isEmpty()) {
                return LeftPanelDisplay::of(LeftPanelDisplay::Kind::noResults);
            }
            return LeftPanelDisplay::results(std::move(results), std::move(workspaces));
        }
        if (!m_content.isEmpty()) {
            if (auto expansion = appExpansion(m_content.apps)) {
                return *expansion;
            }
        }
        return LeftPanelDisplay::section(m_content);
    }
    case LeftPanelSection::recents: {
        const QList<LeftPanelRecentEntry> entries = recentEntries();
        if (m_recentsMemo.holds(entries, needle.folded(), m_recentsShownDays)) {
            return *m_recentsMemo.display;
        }
        // One pass over the entries, each into its day's group.
        std::array<LeftPanelRecentGroup, std::size(kLeftPanelRecentDays)> byDay;
        for (std::size_t d = 0; d < byDay.size(); ++d) {
            byDay[d].day = kLeftPanelRecentDays[d];
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const LeftPanelRecentEntry& entry = entries[i];
            const auto day = std::find(std::begin(kLeftPanelRecentDays), std::end(kLeftPanelRecentDays), entry.day);
            if (day != std::end(kLeftPanelRecentDays)
                && (needle.matches(entry.title, m_recentFolds, 2 * i)
                    || needle.matches(entry.source, m_recentFolds, 2 * i + 1))) {
                byDay[static_cast<std::size_t>(day - std::begin(kLeftPanelRecentDays))].entries.append(entry);
            }
        }
        m_recentFolds.truncate(2 * entries.size());
        QList<LeftPanelRecentGroup> groups;
        for (LeftPanelRecentGroup& group : byDay) {
            if (!group.entries.isEmpty()) {
                groups.append(std::move(group));
            }
        }
        LeftPanelDisplay shown = LeftPanelDisplay::of(searching ? LeftPanelDisplay::Kind::noResults
                                                                : LeftPanelDisplay::Kind::recentsEmpty);
        if (!groups.isEmpty()) {
            if (!searching && groups.size() > m_recentsShownDays) {
                groups = groups.mid(0, std::max<qsizetype>(0, m_recentsShownDays));
            }
            shown = LeftPanelDisplay::recentGroups(std::move(groups));
        }
        m_recentsMemo = {entries, needle.folded(), m_recentsShownDays, shown};
        return shown;
    }
    case LeftPanelSection::pinned: {
        if (!searching) {
            if (auto expansion = pinnedExpansionDisplay()) {
                return *expansion;
            }
        }
        const QList<LeftPanelSearchItem> pinned = pinnedItems();
        if (m_pinnedMemo.holds(pinned, needle.folded(), 0)) {
            return *m_pinnedMemo.display;
        }
        QList<LeftPanelSearchItem> items;
        for (qsizetype i = 0; i < pinned.size(); ++i) {
            const LeftPanelSearchItem& item = pinned[i];
            if (needle.matches(item.title, m_pinnedFolds, 2 * i)
                || (item.subtitle && needle.matches(*item.subtitle, m_pinnedFolds, 2 * i + 1))) {
                items.append(item);
            }
        }
        m_pinnedFolds.truncate(2 * pinned.size());
        LeftPanelDisplay shown = items.isEmpty()
            ? LeftPanelDisplay::of(searching ? LeftPanelDisplay::Kind::noResults : LeftPanelDisplay::Kind::pinnedEmpty)
            : LeftPanelDisplay::pinned(std::move(items));
        m_pinnedMemo = {pinned, needle.folded(), 0, shown};
        return shown;
    }
    case LeftPanelSection::workspaces:
        if (auto creation = m_wizard.creationDisplay()) {
            return LeftPanelDisplay::creationOf(std::move(*creation));
        }
        return workspacesDisplay();
    }
    return LeftPanelDisplay::section(m_content);
}

LeftPanelDisplay LeftPanelModel::workspacesDisplay() const
{
    if (auto level = workspaceLevelDisplay()) {
        return *level;
    }
    QList<LeftPanelWorkspace> workspaces;
    for (const LeftPanelWorkspace& workspace : panelWorkspaces()) {
        if (workspace.matches(m_query)) {
            workspaces.append(workspace);
        }
    }
    if (!workspaces.isEmpty()) {
        return LeftPanelDisplay::workspaceList(std::move(workspaces));
    }
    return LeftPanelDisplay::of(isSearching() ? LeftPanelDisplay::Kind::noResults
                                              : LeftPanelDisplay::Kind::workspacesEmpty);
}

std::optional<LeftPanelDisplay> LeftPanelModel::workspaceLevelDisplay() const
{
    const LeftPanelWorkspaceLevel level = workspaceLevel();
    if (level.kind == LeftPanelWorkspaceLevel::Kind::list) {
        return std::nullopt;
    }
    const auto workspace = workspaceWithDetails(level.workspaceID);
    if (!workspace) {
        return std::nullopt;
    }
    const LeftPanelQuery needle(m_query);
    const bool unfiltered = needle.isEmpty() || needle.matches(workspace->name);
    const LeftPanelWorkspace::Details& details = *workspace->details;
    if (level.kind == LeftPanelWorkspaceLevel::Kind::details) {
        LeftPanelWorkspaceDetailsDisplay shown {*workspace, details, details.apps, details.tabs, false};
        if (!unfiltered) {
            shown.apps.clear();
            shown.tabs.clear();
            for (const auto& app : details.apps) {
                if (needle.matches(app.name)) {
                    shown.apps.append(app);
                }
            }
            for (const auto& tab : details.tabs) {
                if (needle.matches(tab.title) || needle.matches(tab.domain)) {
                    shown.tabs.append(tab);
                }
            }
            shown.isFiltered = true;
        }
        return LeftPanelDisplay::details(std::move(shown));
    }
    const auto app = std::find_if(details.apps.begin(), details.apps.end(),
                                  [&](const auto& candidate) { return candidate.id == level.appID; });
    if (app == details.apps.end()) {
        return std::nullopt;
    }
    QList<LeftPanelWorkspace::Tab> tabs = hostedTabs(app->id, details.tabs);
    if (!unfiltered) {
        tabs.removeIf([&](const auto& tab) { return !needle.matches(tab.title) && !needle.matches(tab.domain); });
    }
    return LeftPanelDisplay::workspaceAppOf({*workspace, *app, std::move(tabs)});
}

QList<LeftPanelWorkspace::Tab> LeftPanelModel::hostedTabs(const QString& appID, const QList<LeftPanelWorkspace::Tab>& tabs)
{
    QList<LeftPanelWorkspace::Tab> hosted;
    for (const auto& tab : tabs) {
        if (tab.hostAppID == appID) {
            hosted.append(tab);
        }
    }
    return hosted;
}

const AppListItem* LeftPanelModel::contentRow(const QString& id) const
{
    return m_contentRows.find(m_content.apps, id);
}

const AppListItem* LeftPanelModel::expandableContentRow(const QString& id) const
{
    for (const AppListItem& row : m_content.apps) {
        if (row.id == id && row.isExpandable()) {
            return &row;
        }
    }
    return nullptr;
}

std::optional<LeftPanelDisplay> LeftPanelModel::appExpansion(const QList<AppListItem>& others) const
{
    if (!m_expandedAppID || m_content.isEmpty()) {
        return std::nullopt;
    }
    const AppListItem* expanded = expandableContentRow(*m_expandedAppID);
    if (expanded == nullptr) {
        return std::nullopt;
    }
    LeftPanelAppExpansion expansion {*expanded, others};
    expansion.others.removeIf([&](const AppListItem& row) { return row.id == *m_expandedAppID; });
    return LeftPanelDisplay::appExpanded(std::move(expansion));
}

QList<AppListItem> LeftPanelModel::pinnedRunningApps() const
{
    QList<AppListItem> running;
    if (m_content.isEmpty()) {
        return running;
    }
    for (const LeftPanelSearchItem& pinned : pinnedItems()) {
        if (pinned.kind != LeftPanelResultKind::app || !pinned.pinID) {
            continue;
        }
        for (const AppListItem& row : m_content.apps) {
            if (row.pinID == pinned.pinID) {
                running.append(row);
                break;
            }
        }
    }
    return running;
}

std::optional<LeftPanelDisplay> LeftPanelModel::pinnedExpansionDisplay() const
{
    if (!m_expandedAppID) {
        return std::nullopt;
    }
    const QList<AppListItem> running = pinnedRunningApps();
    if (std::none_of(running.begin(), running.end(), [&](const AppListItem& row) { return row.id == *m_expandedAppID; })) {
        return std::nullopt;
    }
    return appExpansion(running);
}

QStringList LeftPanelModel::visiblePinIDs() const
{
    QStringList ids;
    if (!m_pins) {
        return ids;
    }
    QSet<QString> pending;
    for (const LeftPanelPendingUnpin& unpin : m_pins->pendingUnpins()) {
        pending.insert(unpin.pinID);
    }
    for (const LeftPanelSearchItem& item : m_pins->pinnedSearchItems()) {
        if (item.pinID && !pending.contains(*item.pinID)) {
            ids.append(*item.pinID);
        }
    }
    return ids;
}

QList<AppListItem> LeftPanelModel::orderAppsByPins(const QList<AppListItem>& apps, const QStringList& pinIDs)
{
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < pinIDs.size(); ++i) {
        position.insert(pinIDs[i], std::min(position.value(pinIDs[i], i), i));
    }
    QList<std::pair<qsizetype, const AppListItem*>> pinned;
    QList<AppListItem> ordered;
    ordered.reserve(apps.size());
    for (const AppListItem& app : apps) {
        if (app.pinID && position.contains(*app.pinID)) {
            pinned.append({position.value(*app.pinID), &app});
        }
    }
    std::stable_sort(pinned.begin(), pinned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : pinned) {
        ordered.append(*entry.second);
    }
    for (const AppListItem& app : apps) {
        if (!app.pinID || !position.contains(*app.pinID)) {
            ordered.append(app);
        }
    }
    return ordered;
}

void LeftPanelModel::reorderForPins()
{
    if (m_discoveredApps.isEmpty() || m_content.isEmpty()) {
        return;
    }
    QSet<QString> shown;
    QSet<QString> discovered;
    for (const AppListItem& row : m_content.apps) {
        shown.insert(row.id);
    }
    for (const AppListItem& row : m_discoveredApps) {
        discovered.insert(row.id);
    }
    if (shown != discovered) {
        return;
    }
    const QList<AppListItem> ordered = orderAppsByPins(m_discoveredApps, visiblePinIDs());
    bool sameOrder = ordered.size() == m_content.apps.size();
    for (qsizetype i = 0; sameOrder && i < ordered.size(); ++i) {
        sameOrder = ordered[i].id == m_content.apps[i].id;
    }
    if (!sameOrder) {
        updateDiscoveredApps(m_discoveredApps);
    }
}

LeftPanelScreenSession LeftPanelModel::currentSession()
{
    const LeftPanelScreen screen = display().screen();
    if (screen == m_lastSession.screen) {
        return m_lastSession;
    }
    const LeftPanelScreen old = m_lastSession.screen;
    m_lastSession = {screen, m_lastSession.number + 1};
    if (!isAppListScreen(old) || !isAppListScreen(screen)) {
        m_lastViewID = m_lastSession.number;
    }
    return m_lastSession;
}

void LeftPanelModel::revalidateKeyboardTarget()
{
    if (m_keyboardRevalidationSuspended || !m_keyboardTarget) {
        return;
    }
    if (isKeyboardTargetValid(*m_keyboardTarget, m_keyboardResultGeneration)) {
        return;
    }
    m_keyboardTarget.reset();
    if (m_isPresented) {
        ++m_searchFocusRequest;
    }
    publish();
}

// MARK: search

bool LeftPanelModel::isSearching() const
{
    return !m_query.trimmed().isEmpty();
}

void LeftPanelModel::connectMeaningSearch()
{
    if (meaningSearch) {
        m_search.connectMeaningSearch(meaningSearch);
    }
}

bool LeftPanelModel::isLiveTabResult(const LeftPanelSearchItem& item) const
{
    if (!item.tabOrigin || m_section != LeftPanelSection::all || !isSearching()) {
        return false;
    }
    return m_search.holdsTab(item);
}

bool LeftPanelModel::hasTabAction(const LeftPanelSearchItem& item) const
{
    return isLiveTabResult(item) && searchTabAction && searchTabAction(item);
}

std::function<void()> LeftPanelModel::tabOpenAction(const LeftPanelSearchItem& item,
                                                     const LeftPanelSearchResultBinding& binding)
{
    if (binding.generation != m_panelGeneration || binding.session != currentSession() || !isLiveTabResult(item)
        || !searchTabAction) {
        return {};
    }
    std::function<void()> inner = searchTabAction(item);
    if (!inner) {
        return {};
    }
    QPointer<LeftPanelModel> self(this);
    return [self, item, binding, inner] {
        if (self && binding.generation == self->m_panelGeneration && binding.session == self->currentSession()
            && self->isLiveTabResult(item)) {
            inner();
        }
    };
}

bool LeftPanelModel::openTabResult(const QString& id)
{
    const LeftPanelSearchItem* found = m_search.firstTab(id);
    if (found == nullptr) {
        return false;
    }
    const LeftPanelSearchItem item = *found;
    const auto action = tabOpenAction(item, {currentSession(), m_panelGeneration});
    if (!action) {
        return false;
    }
    action();
    return true;
}

std::optional<LeftPanelRecentEntry::Day> LeftPanelModel::nextRecentDay() const
{
    if (m_section != LeftPanelSection::recents || isSearching()) {
        return std::nullopt;
    }
    const QList<LeftPanelRecentEntry> entries = recentEntries();
    QList<LeftPanelRecentEntry::Day> days;
    for (const auto day : kLeftPanelRecentDays) {
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.day == day; })) {
            days.append(day);
        }
    }
    if (m_recentsShownDays >= 0 && m_recentsShownDays < days.size()) {
        return days[m_recentsShownDays];
    }
    return std::nullopt;
}

// MARK: keyboard rows and focus

void LeftPanelModel::visitKeyboardRows(const LeftPanelDisplay& shown, const QString* only,
                                       const std::function<bool(LeftPanelKeyboardRow::Kind, const QString&)>& visit) const
{
    using Row = LeftPanelKeyboardRow;
    const auto judged = [only](const QString& id) { return only == nullptr || id == *only; };
    const auto opensAsPinOrTab = [this](const QString& id) {
        return pinnedAppBundleID(id).has_value() || recentTabAddress(id).has_value();
    };
    switch (shown.kind) {
    case LeftPanelDisplay::Kind::section:
        for (const AppListItem& row : shown.content.apps) {
            if (judged(row.id) && (!row.items.isEmpty() || row.windowSource || row.isRunningInstance)
                && !visit(Row::Kind::app, row.id)) {
                return;
            }
        }
        break;
    case LeftPanelDisplay::Kind::appExpanded:
        for (const AppListChild& child : shown.expansion.app.items) {
            if (judged(child.id) && !visit(Row::Kind::child, child.id)) {
                return;
            }
        }
        break;
    case LeftPanelDisplay::Kind::results: {
        // The display is the results list itself, so an app result is a listed running app. The
        // rules that hold for every row are asked once: results show in the `all` section only,
        // where no row opens as a pin or a recent tab.
        const bool searching = isSearching();
        const bool appResults = m_isPresented && m_section == LeftPanelSection::all && searching;
        const bool tabActions = m_section == LeftPanelSection::all && searching && searchTabAction;
        const bool pinOrTabRows = m_section != LeftPanelSection::all;
        // Results are positions in their index, which name their tabs at once; other lists find
        // their tabs by id.
        const LeftPanelSearchIndex* index = shown.items.index().get();
        // Only an id of an app of the corpus can be a running app's (asked of the corpus itself
        // unless the index is that of the current lists).
        const bool indexIsCurrent = m_search.isCurrentIndex(index);
        for (qsizetype i = 0; i < shown.items.size(); ++i) {
            const LeftPanelSearchItem* tab = nullptr;
            bool tabHasOrigin = false;
            bool mayBeApp = true;
            const QString* id = nullptr;
            if (index != nullptr) {
                // Read from the index's own arrays, so that a row touches its item only when a tab
                // is asked for its action.
                const qsizetype at = shown.items.positions()[i];
                id = &index->id(at);
                if (!judged(*id)) {
                    continue;
                }
                // The index's own tab: one of searchTabs unless a newer index is being built.
                const qsizetype first = index->firstTabWithID(at);
                tab = first < 0 ? nullptr : &index->item(index->corpusSize() + first);
                tabHasOrigin = first >= 0 && index->firstTabHasOrigin(at);
                mayBeApp = !indexIsCurrent || index->hasAppWithID(at);
            } else {
                id = &shown.items[i].id;
                if (!judged(*id)) {
                    continue;
                }
                tab = m_search.firstTab(*id);
                tabHasOrigin = tab != nullptr && tab->tabOrigin;
            }
            const bool opens = (appResults && mayBeApp && runningAppRow(*id) != nullptr)
                || (pinOrTabRows && opensAsPinOrTab(*id)) || (tabActions && tabHasOrigin && searchTabAction(*tab));
            if (opens && !visit(Row::Kind::result, *id)) {
                return;
            }
        }
        break;
    }
    // The rows of the display at hand, each judged by itself (no search of the display per row).
    case LeftPanelDisplay::Kind::pinned:
        for (const LeftPanelSearchItem& item : shown.items) {
            if (judged(item.id) && m_section == LeftPanelSection::pinned && shownPinnedApp(item)
                && !visit(Row::Kind::result, item.id)) {
                return;
            }
        }
        break;
    case LeftPanelDisplay::Kind::recents:
        for (const LeftPanelRecentGroup& group : shown.recents) {
            for (const LeftPanelRecentEntry& entry : group.entries) {
                if (judged(entry.id) && m_section == LeftPanelSection::recents
                    && (shownRecentPinnedApp(entry) || shownRecentTab(entry))
                    && !visit(Row::Kind::result, entry.id)) {
                    return;
                }
            }
        }
        break;
    default:
        break;
    }
}

QList<LeftPanelKeyboardRow> LeftPanelModel::keyboardRows() const
{
    const LeftPanelDisplay shown = display();
    QList<LeftPanelKeyboardRow> rows;
    rows.reserve(shown.items.size());
    visitKeyboardRows(shown, nullptr, [&rows](LeftPanelKeyboardRow::Kind kind, const QString& id) {
        rows.append({kind, id});
        return true;
    });
    return rows;
}

bool LeftPanelModel::isKeyboardRow(const LeftPanelKeyboardRow& row) const
{
    bool found = false;
    visitKeyboardRows(display(), &row.id, [&](LeftPanelKeyboardRow::Kind kind, const QString&) {
        found = kind == row.kind;
        return !found;
    });
    return found;
}

bool LeftPanelModel::isKeyboardTargetValid(const LeftPanelKeyboardTarget& target, std::optional<qint64> resultGeneration) const
{
    if (!m_isPresented) {
        return false;
    }
    if (display().screen() != m_lastSession.screen) {
        return false;
    }
    if (target.binding.session != m_lastSession || target.binding.epoch != m_keyboardEpoch) {
        return false;
    }
    if (!isKeyboardRow(target.row)) {
        return false;
    }
    if (target.row.kind == LeftPanelKeyboardRow::Kind::result) {
        return resultGeneration && *resultGeneration == m_panelGeneration;
    }
    return true;
}

bool LeftPanelModel::sessionPasses(const std::optional<LeftPanelScreenSession>& session)
{
    return !session || *session == currentSession();
}

LeftPanelKeyboardBinding LeftPanelModel::bindingOrCurrent(const std::optional<LeftPanelKeyboardBinding>& binding)
{
    return binding ? *binding : LeftPanelKeyboardBinding {currentSession(), m_keyboardEpoch};
}

void LeftPanelModel::activateAppRow(const QString& id, const std::optional<LeftPanelScreenSession>& session)
{
    if (m_content.isEmpty()) {
        return;
    }
    const AppListItem* row = contentRow(id);
    if (row == nullptr) {
        return;
    }
    if (row->openRoute != AppListItem::OpenRoute::activate || (!row->windowSource && !row->isRunningInstance)) {
        expandApp(id, session);
        return;
    }
    if (!sessionPasses(session) || m_section != LeftPanelSection::all || isSearching()) {
        return;
    }
    const auto kind = display().kind;
    if ((kind == LeftPanelDisplay::Kind::section || kind == LeftPanelDisplay::Kind::appExpanded) && activateApp) {
        activateApp(id);
    }
}

void LeftPanelModel::expandApp(const QString& id, const std::optional<LeftPanelScreenSession>& session)
{
    if (m_section == LeftPanelSection::pinned) {
        const QList<AppListItem> running = pinnedRunningApps();
        if (std::none_of(running.begin(), running.end(), [&](const AppListItem& row) { return row.id == id; })) {
            return;
        }
    } else if (m_section != LeftPanelSection::all) {
        return;
    }
    if (!sessionPasses(session) || isSearching() || expandableContentRow(id) == nullptr) {
        return;
    }
    const auto kind = display().kind;
    if (kind == LeftPanelDisplay::Kind::section || kind == LeftPanelDisplay::Kind::appExpanded
        || kind == LeftPanelDisplay::Kind::pinned) {
        setExpandedAppID(id);
        setNavigationSelection(std::nullopt);
    }
}

void LeftPanelModel::collapseExpandedApp(const std::optional<LeftPanelScreenSession>& session)
{
    if (!sessionPasses(session) || display().kind != LeftPanelDisplay::Kind::appExpanded) {
        return;
    }
    setExpandedAppID(std::nullopt);
    setNavigationSelection(std::nullopt);
}

void LeftPanelModel::rowFocusChanged(const std::optional<QString>& id, const std::optional<LeftPanelKeyboardBinding>& binding)
{
    const LeftPanelKeyboardBinding bound = bindingOrCurrent(binding);
    if (id) {
        const LeftPanelKeyboardTarget target {{LeftPanelKeyboardRow::Kind::app, *id}, bound};
        if (isKeyboardTargetValid(target, m_keyboardResultGeneration)) {
            setKeyboardTarget(target);
        } else {
            revalidateKeyboardTarget();
        }
        return;
    }
    if (m_keyboardTarget && m_keyboardTarget->row.kind == LeftPanelKeyboardRow::Kind::app
        && m_keyboardTarget->binding == bound) {
        setKeyboardTarget(std::nullopt);
    }
}

bool LeftPanelModel::activateAppTarget(const std::optional<LeftPanelKeyboardTarget>& target,
                                       const std::optional<LeftPanelScreenSession>& session)
{
    if (!target || target->row.kind != LeftPanelKeyboardRow::Kind::app || target != m_keyboardTarget) {
        return false;
    }
    if (!sessionPasses(session)) {
        return false;
    }
    if (isKeyboardTargetValid(*m_keyboardTarget, m_keyboardResultGeneration)) {
        const LeftPanelKeyboardTarget current = *m_keyboardTarget;
        activateAppRow(current.row.id, current.binding.session);
        return true;
    }
    m_keyboardTarget.reset();
    if (m_isPresented) {
        ++m_searchFocusRequest;
    }
    publish();
    return true;
}

std::optional<AppListItem> LeftPanelModel::appItem(const LeftPanelSearchItem& item) const
{
    if (item.kind != LeftPanelResultKind::app || !item.pinID) {
        return std::nullopt;
    }
    for (const AppListItem& row : m_content.apps) {
        if (row.pinID == item.pinID && row.isExpandable()) {
            return row;
        }
    }
    return std::nullopt;
}

void LeftPanelModel::childFocusChanged(const QString& id, bool focused, const std::optional<LeftPanelKeyboardBinding>& binding)
{
    const LeftPanelKeyboardBinding bound = bindingOrCurrent(binding);
    const LeftPanelKeyboardTarget target {{LeftPanelKeyboardRow::Kind::child, id}, bound};
    if (focused) {
        if (isKeyboardTargetValid(target, m_keyboardResultGeneration)) {
            m_keyboardTarget = target;
            m_focusedChildID = id;
            m_focusedChildBinding = bound;
            publish();
        } else {
            revalidateKeyboardTarget();
        }
        return;
    }
    if (m_keyboardTarget == target) {
        m_keyboardTarget.reset();
    }
    if (m_focusedChildID == id && m_focusedChildBinding && *m_focusedChildBinding == bound) {
        m_focusedChildID.reset();
        m_focusedChildBinding.reset();
    }
    publish();
}

bool LeftPanelModel::resultFocusChanged(const std::optional<QString>& id, std::optional<qint64> generation,
                                        const std::optional<LeftPanelKeyboardBinding>& binding)
{
    const qint64 bornIn = generation.value_or(m_panelGeneration);
    const LeftPanelKeyboardBinding bound = bindingOrCurrent(binding);
    if (id) {
        const LeftPanelKeyboardTarget target {{LeftPanelKeyboardRow::Kind::result, *id}, bound};
        if (bornIn == m_panelGeneration && isKeyboardTargetValid(target, bornIn)) {
            m_keyboardTarget = target;
            m_keyboardResultGeneration = bornIn;
            publish();
            return true;
        }
        revalidateKeyboardTarget();
        return false;
    }
    if (m_keyboardTarget && m_keyboardTarget->row.kind == LeftPanelKeyboardRow::Kind::result
        && m_keyboardTarget->binding == bound && m_keyboardResultGeneration == bornIn) {
        m_keyboardTarget.reset();
        m_keyboardResultGeneration.reset();
        publish();
    }
    return false;
}

bool LeftPanelModel::openResultRow(qint64 generation, const std::optional<LeftPanelScreenSession>& session,
                                   const std::optional<LeftPanelKeyboardTarget>& target)
{
    if (generation != m_panelGeneration || !sessionPasses(session)) {
        return false;
    }
    if (!target || target->row.kind != LeftPanelKeyboardRow::Kind::result || target != m_keyboardTarget) {
        return false;
    }
    if (isKeyboardTargetValid(*target, m_keyboardResultGeneration)) {
        const QString id = target->row.id;
        const LeftPanelSearchResultBinding binding {target->binding.session, generation};
        if (!openTabResult(id)) {
            if (pinnedAppBundleID(id) || recentTabAddress(id)) {
                openRecentsRow(id, binding);
            } else {
                activateAppResult(id, binding);
            }
        }
        return true;
    }
    m_keyboardTarget.reset();
    if (m_isPresented) {
        ++m_searchFocusRequest;
    }
    publish();
    return true;
}

std::optional<AppListItem> LeftPanelModel::runningAppItem(const QString& id) const
{
    const AppListItem* row = runningAppRow(id);
    return row == nullptr ? std::nullopt : std::optional(*row);
}

const AppListItem* LeftPanelModel::runningAppRow(const QString& id) const
{
    if (!m_searchCorpusIsRunningApps || !activateApp) {
        return nullptr;
    }
    if (!m_search.hasCorpusApp(id)) {
        return nullptr;
    }
    const AppListItem* row = contentRow(id);
    if (row == nullptr || row->windowSource || row->openRoute != AppListItem::OpenRoute::activate
        || !row->isRunningInstance) {
        return nullptr;
    }
    return row;
}

bool LeftPanelModel::isAppResult(const QString& id) const
{
    if (!m_isPresented || m_section != LeftPanelSection::all || !isSearching()) {
        return false;
    }
    const LeftPanelDisplay shown = display();
    if (shown.kind != LeftPanelDisplay::Kind::results) {
        return false;
    }
    // Asked first, as it answers at once: the apps lead the results, so a listed one is found
    // early in them.
    if (runningAppRow(id) == nullptr) {
        return false;
    }
    return std::any_of(shown.items.begin(), shown.items.end(),
                       [&](const LeftPanelSearchItem& item) { return item.id == id; });
}

void LeftPanelModel::activateAppResult(const QString& id, const LeftPanelSearchResultBinding& binding)
{
    if (binding.generation != m_panelGeneration || binding.session != currentSession() || !isAppResult(id)) {
        return;
    }
    if (activateApp) {
        activateApp(id);
    }
}

std::optional<QString> LeftPanelModel::pinnedAppBundleID(const QString& id) const
{
    if (!m_isPresented || !openPinnedApp) {
        return std::nullopt;
    }
    if (m_section == LeftPanelSection::recents) {
        const auto entry = shownRecentEntry(id);
        return entry ? shownRecentPinnedApp(*entry) : std::nullopt;
    }
    if (m_section == LeftPanelSection::pinned && m_pins) {
        const LeftPanelDisplay shown = display();
        if (shown.kind != LeftPanelDisplay::Kind::results && shown.kind != LeftPanelDisplay::Kind::pinned) {
            return std::nullopt;
        }
        for (const LeftPanelSearchItem& item : shown.items) {
            if (item.id == id) {
                return shownPinnedApp(item);
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> LeftPanelModel::shownRecentPinnedApp(const LeftPanelRecentEntry& entry) const
{
    if (!m_isPresented || !openPinnedApp) {
        return std::nullopt;
    }
    return entry.kind == LeftPanelResultKind::app ? appPinBundleID(entry.pinID) : std::nullopt;
}

std::optional<QString> LeftPanelModel::shownPinnedApp(const LeftPanelSearchItem& item) const
{
    if (!m_isPresented || !openPinnedApp || !m_pins || item.kind != LeftPanelResultKind::app || item.recentLine
        || !item.pinID || m_pins->pinMarker(*item.pinID) != LeftPanelPinMarker::pinned) {
        return std::nullopt;
    }
    return appPinBundleID(item.pinID);
}

std::optional<RecentTabAddress> LeftPanelModel::recentTabAddress(const QString& id) const
{
    if (!m_isPresented || m_section != LeftPanelSection::recents || !openRecentTab) {
        return std::nullopt;
    }
    const auto entry = shownRecentEntry(id);
    return entry ? shownRecentTab(*entry) : std::nullopt;
}

std::optional<LeftPanelRecentEntry> LeftPanelModel::shownRecentEntry(const QString& id) const
{
    const LeftPanelDisplay shown = display();
    if (shown.kind != LeftPanelDisplay::Kind::recents) {
        return std::nullopt;
    }
    for (const LeftPanelRecentGroup& group : shown.recents) {
        for (const LeftPanelRecentEntry& entry : group.entries) {
            if (entry.id == id) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

std::optional<RecentTabAddress> LeftPanelModel::shownRecentTab(const LeftPanelRecentEntry& entry) const
{
    if (!m_isPresented || m_section != LeftPanelSection::recents || !openRecentTab
        || entry.kind != LeftPanelResultKind::tab || !entry.url || !entry.browserBundle) {
        return std::nullopt;
    }
    return RecentTabAddress {*entry.url, *entry.browserBundle};
}

std::optional<RecentTabAddress> LeftPanelModel::currentRecentTab(const LeftPanelSearchItem& item) const
{
    if (!item.recentTab) {
        return std::nullopt;
    }
    const auto address = recentTabAddress(item.id);
    return address == item.recentTab ? address : std::nullopt;
}

bool LeftPanelModel::openRecentTabRow(const QString& id, const std::optional<RecentTabAddress>& expected)
{
    const auto address = recentTabAddress(id);
    if (!address || (expected && *expected != *address)) {
        return false;
    }
    if (openRecentTab) {
        openRecentTab(address->url, address->browser);
    }
    return true;
}

void LeftPanelModel::openRecentsRow(const QString& id, const LeftPanelSearchResultBinding& binding,
                                    const std::optional<RecentTabAddress>& expected)
{
    if (binding.generation != m_panelGeneration || binding.session != currentSession()) {
        return;
    }
    if (const auto bundle = pinnedAppBundleID(id)) {
        openPinnedApp(*bundle);
        return;
    }
    openRecentTabRow(id, expected);
}

std::optional<LeftPanelAppMenuOrigin> LeftPanelModel::appMenuOrigin(const LeftPanelSearchItem& item,
                                                                    const LeftPanelKeyboardBinding& binding) const
{
    if (item.kind != LeftPanelResultKind::app || !item.appOrigin) {
        return std::nullopt;
    }
    LeftPanelAppMenuOrigin origin;
    origin.row = *item.appOrigin;
    origin.binding = binding;
    origin.lifecycle = m_presentationLifecycle;
    switch (binding.session.screen.kind) {
    case LeftPanelScreen::Kind::recents:
        if (!item.recentLine || !m_history) {
            return std::nullopt;
        }
        origin.surface = LeftPanelAppMenuOrigin::Recents {item.id, item.pinID};
        origin.librarySource = m_history->sourceGeneration();
        return origin;
    case LeftPanelScreen::Kind::pinned:
        if (!item.pinID || item.recentLine || !m_pins) {
            return std::nullopt;
        }
        origin.surface = LeftPanelAppMenuOrigin::Pinned {item.id, *item.pinID, m_pins->pinMarker(*item.pinID),
                                                         m_pins->pendingUnpinID(*item.pinID)};
        origin.librarySource = m_pins->sourceGeneration();
        return origin;
    default:
        return std::nullopt;
    }
}

bool LeftPanelModel::isAppMenuOriginCurrent(const LeftPanelAppMenuOrigin& origin)
{
    if (origin.lifecycle != m_presentationLifecycle || !m_isPresented) {
        return false;
    }
    if (origin.binding.session != currentSession() || origin.binding.epoch != m_keyboardEpoch) {
        return false;
    }
    const AppListItem* row = contentRow(origin.row.rowID);
    if (row == nullptr || row->inventoryOrigin != origin.row || row->openRoute != AppListItem::OpenRoute::activate
        || row->windowSource) {
        return false;
    }
    const LeftPanelDisplay shown = display();
    const auto screenKind = origin.binding.session.screen.kind;
    if (std::holds_alternative<LeftPanelAppMenuOrigin::AllList>(origin.surface)) {
        return m_section == LeftPanelSection::all && !isSearching() && shown.kind == LeftPanelDisplay::Kind::section
            && !shown.content.isEmpty() && screenKind == LeftPanelScreen::Kind::all;
    }
    if (const auto* recents = std::get_if<LeftPanelAppMenuOrigin::Recents>(&origin.surface)) {
        if (m_section != LeftPanelSection::recents || screenKind != LeftPanelScreen::Kind::recents
            || shown.kind != LeftPanelDisplay::Kind::recents || !m_history || !origin.librarySource
            || *origin.librarySource != m_history->sourceGeneration()) {
            return false;
        }
        for (const LeftPanelRecentEntry& entry : m_history->recentEntries()) {
            if (entry.id == recents->visitID && entry.pinID == recents->pinID && entry.kind == LeftPanelResultKind::app
                && entry.appOrigin == origin.row) {
                return true;
            }
        }
        return false;
    }
    const auto& pinned = std::get<LeftPanelAppMenuOrigin::Pinned>(origin.surface);
    if (m_section != LeftPanelSection::pinned || screenKind != LeftPanelScreen::Kind::pinned
        || shown.kind != LeftPanelDisplay::Kind::pinned || !m_pins || !origin.librarySource
        || *origin.librarySource != m_pins->sourceGeneration()) {
        return false;
    }
    for (const LeftPanelSearchItem& item : m_pins->pinnedSearchItems()) {
        if (item.id == pinned.rowID && item.pinID == pinned.pinID && item.kind == LeftPanelResultKind::app
            && item.appOrigin == origin.row) {
            return m_pins->pinMarker(pinned.pinID) == pinned.marker && m_pins->pendingUnpinID(pinned.pinID) == pinned.pendingID;
        }
    }
    return false;
}

std::optional<LeftPanelAppMenuOpen> LeftPanelModel::appMenuOpen(const LeftPanelSearchItem& item,
                                                                const std::optional<LeftPanelAppMenuOrigin>& origin)
{
    if (!origin || item.kind != LeftPanelResultKind::app) {
        return std::nullopt;
    }
    QString rowID = origin->row.rowID;
    if (const auto* pinned = std::get_if<LeftPanelAppMenuOrigin::Pinned>(&origin->surface)) {
        rowID = pinned->rowID;
    } else if (const auto* recents = std::get_if<LeftPanelAppMenuOrigin::Recents>(&origin->surface)) {
        rowID = recents->visitID;
    }
    if (rowID != item.id || !isAppMenuOriginCurrent(*origin) || !captureAppMenuInstance) {
        return std::nullopt;
    }
    const auto instance = captureAppMenuInstance(origin->row);
    if (!instance || instance->rowID != origin->row.rowID) {
        return std::nullopt;
    }
    return LeftPanelAppMenuOpen {*origin, *instance};
}

// MARK: keyboard navigation

bool LeftPanelModel::activateNavigationRow(const LeftPanelNavRow& row)
{
    const QString& id = row.id;
    const auto openPinOrRecentTab = [this, &id] {
        if (const auto bundle = pinnedAppBundleID(id)) {
            // pinnedAppBundleID answers only while openPinnedApp is set.
            openPinnedApp(*bundle);
            return true;
        }
        if (const auto address = recentTabAddress(id)) {
            openRecentTab(address->url, address->browser);
            return true;
        }
        return false;
    };
    switch (row.kind) {
    case LeftPanelNavRow::Kind::app:
        activateAppRow(id, currentSession());
        return true;
    case LeftPanelNavRow::Kind::child: {
        if (!browserTabAction) {
            return false;
        }
        const std::function<void()> action = browserTabAction(id);
        if (!action) {
            return false;
        }
        action();
        return true;
    }
    case LeftPanelNavRow::Kind::result:
        if (openTabResult(id)) {
            return true;
        }
        if (isAppResult(id)) {
            activateAppResult(id, {currentSession(), m_panelGeneration});
            return true;
        }
        return openPinOrRecentTab();
    case LeftPanelNavRow::Kind::pinned:
    case LeftPanelNavRow::Kind::recent:
        return openPinOrRecentTab();
    case LeftPanelNavRow::Kind::workspace:
        openWorkspace(id, currentSession());
        return true;
    }
    return false;
}

// MARK: pins

bool LeftPanelModel::pinsListShown() const
{
    return display().kind == LeftPanelDisplay::Kind::pinned && !isSearching();
}

// MARK: menus

std::optional<QString> LeftPanelModel::pinnedAppBundleIDForItem(const LeftPanelSearchItem& row) const
{
    if (!row.recentLine || row.kind != LeftPanelResultKind::app || !openPinnedApp) {
        return std::nullopt;
    }
    return appPinBundleID(row.pinID);
}

QList<std::optional<LeftPanelResultMenuEntry>> LeftPanelModel::resultMenuEntries(
    const LeftPanelSearchItem& row, const std::optional<LeftPanelResultMenuOpen>& resultMenu,
    const std::optional<LeftPanelAppMenuOpen>& appMenu)
{
    return LeftPanelRowMenu::entries(ModelMenuRows(*this), row, resultMenu, appMenu);
}

// MARK: Escape

bool LeftPanelModel::handleEscape()
{
    if (m_wizard.isNewWorkspacePillShown()) {
        setNewWorkspacePillShown(false);
        return true;
    }
    if (!m_query.isEmpty()) {
        setQuery(QString());
        return true;
    }
    if (selectedRowID()) {
        setNavigationSelection(std::nullopt);
        return true;
    }
    if (m_section == LeftPanelSection::workspaces && m_wizard.creation() && creationStepBack()) {
        return true;
    }
    if (m_section == LeftPanelSection::workspaces || m_section == LeftPanelSection::all) {
        const LeftPanelWorkspaceLevel level = workspaceLevel();
        switch (level.kind) {
        case LeftPanelWorkspaceLevel::Kind::details:
            setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::list());
            return true;
        case LeftPanelWorkspaceLevel::Kind::app:
            setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::detailsOf(level.workspaceID));
            return true;
        case LeftPanelWorkspaceLevel::Kind::list:
            break;
        }
    }
    if (display().kind == LeftPanelDisplay::Kind::appExpanded) {
        collapseExpandedApp();
        return true;
    }
    if (closeOnEscape) {
        closeOnEscape();
        return true;
    }
    if (releaseKeyboardFocus) {
        releaseKeyboardFocus();
    }
    return false;
}

} // namespace brenlux
