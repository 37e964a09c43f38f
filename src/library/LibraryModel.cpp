#include "library/LibraryModel.h"

#include "core/ChangedValue.h"
#include "core/Clock.h"
#include "core/Scheduler.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

namespace {

LeftPanelRecentEntry::Day panelDay(LibraryRecentDay day)
{
    switch (day) {
    case LibraryRecentDay::today: return LeftPanelRecentEntry::Day::today;
    case LibraryRecentDay::yesterday: return LeftPanelRecentEntry::Day::yesterday;
    case LibraryRecentDay::earlier: return LeftPanelRecentEntry::Day::earlier;
    }
    return LeftPanelRecentEntry::Day::today;
}

LibraryRecentDay libraryDay(LeftPanelRecentEntry::Day day)
{
    switch (day) {
    case LeftPanelRecentEntry::Day::today: return LibraryRecentDay::today;
    case LeftPanelRecentEntry::Day::yesterday: return LibraryRecentDay::yesterday;
    case LeftPanelRecentEntry::Day::earlier: return LibraryRecentDay::earlier;
    }
    return LibraryRecentDay::today;
}

LeftPanelWorkspace::App panelApp(const LibraryApp& app)
{
    return {app.id, app.name, app.icon};
}

LeftPanelWorkspace::Tab panelTab(const LibraryTab& tab)
{
    return {tab.id, tab.title, tab.domain(), tab.app.icon, tab.hostAppID, tab.subtitle};
}

QList<LeftPanelWorkspace::App> panelApps(const QList<LibraryApp>& apps)
{
    QList<LeftPanelWorkspace::App> result;
    result.reserve(apps.size());
    for (const auto& app : apps) {
        result.append(panelApp(app));
    }
    return result;
}

QString trimmedName(const QString& name)
{
    return name.trimmed();
}

} // namespace

LibraryModel::LibraryModel(LibraryOverviewContent content, LibraryWorkspaceCandidates candidates, const Clock& clock,
                           Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_content(std::move(content))
    , m_candidates(std::move(candidates))
    , m_pins(*this)
    , m_recents(*this)
    , m_workspaceEditor(*this, m_candidates)
    , m_activityHistory(*this)
{
}

LibraryModel::~LibraryModel() = default;

// MARK: change rule

void LibraryModel::setContent(LibraryOverviewContent content)
{
    const LibraryOverviewContent old = std::exchange(m_content, std::move(content));
    emit changed();
    contentDidChange(old);
}

void LibraryModel::applyOwnChange(const LibraryOverviewContent& next)
{
    m_isApplyingOwnChange = true;
    const LibraryOverviewContent old = std::exchange(m_content, next);
    emit changed();
    contentDidChange(old);
    m_isApplyingOwnChange = false;
}

void LibraryModel::contentDidChange(const LibraryOverviewContent& old)
{
    if (m_content.pinned != old.pinned) {
        m_pins.advanceStateVersion();
    }
    if (m_isApplyingOwnChange) {
        return;
    }
    ++m_sourceGeneration;
    m_pins.advanceStateVersion();
    m_workspaceEditor.setDraft(std::nullopt);
    m_workspaceEditor.resetExpansion();
    m_pins.setFilter(LibraryPinnedFilter::all);
    m_recents.setFilter(LibraryPinnedFilter::all);
    m_pins.dropPending();
    m_recents.dropPending();
    m_recents.setClearRangeSelection(std::nullopt);
    m_isCustomizingWidgetOrder = false;
    m_activeWorkspaceID.reset();
    emit changed();
    emit workspaceSampleReset();
}

void LibraryModel::animateChange(const std::function<void()>& change)
{
    if (animation) {
        animation(change);
    } else {
        change();
    }
}

QDateTime LibraryModel::now() const
{
    return m_clock.now();
}

QDateTime LibraryModel::currentTime() const
{
    return m_clock.now();
}

void LibraryModel::scheduleCommit(std::chrono::milliseconds delay, const QUuid& pendingID)
{
    const quint64 ticket = m_nextDeadline++;
    QPointer<LibraryModel> model(this);
    m_deadlines[ticket] = m_scheduler.schedule(delay, [model, ticket, pendingID] {
        if (!model) {
            return;
        }
        model->m_deadlines.erase(ticket);
        model->commitPendingAction(pendingID);
    });
}

// MARK: page and small state

void LibraryModel::selectPage(LibraryPage page)
{
    if (page == m_selectedPage) {
        return;
    }
    m_workspaceEditor.setDraft(std::nullopt);
    m_recents.setClearRangeSelection(std::nullopt);
    m_isCustomizingWidgetOrder = false;
    if (page == LibraryPage::recents) {
        m_recents.setFilter(LibraryPinnedFilter::all);
    }
    if (page == LibraryPage::pinned) {
        m_pins.setFilter(LibraryPinnedFilter::all);
    }
    m_selectedPage = page;
    emit changed();
}

void LibraryModel::setPinnedFilter(LibraryPinnedFilter filter)
{
    if (m_pins.setFilter(filter)) {
        emit changed();
    }
}

void LibraryModel::setRecentsFilter(LibraryPinnedFilter filter)
{
    if (m_recents.setFilter(filter)) {
        emit changed();
    }
}

void LibraryModel::setCustomizingWidgetOrder(bool on)
{
    if (assignIfChanged(m_isCustomizingWidgetOrder, on)) {
        emit changed();
    }
}

void LibraryModel::setClearRangeSelection(const std::optional<LibraryClearRange>& range)
{
    if (m_recents.setClearRangeSelection(range)) {
        emit changed();
    }
}

void LibraryModel::setActiveWorkspaceID(const std::optional<QString>& id)
{
    if (assignIfChanged(m_activeWorkspaceID, id)) {
        emit changed();
    }
}

void LibraryModel::setWorkspaceCandidates(const QList<LibraryApp>& apps, const QList<LibraryTab>& tabs)
{
    if (apps == m_candidates.apps && tabs == m_candidates.tabs) {
        return;
    }
    m_candidates = {apps, tabs};
    emit changed();
}

std::optional<QString> LibraryModel::activeWorkspaceID() const
{
    if (!m_activeWorkspaceID) {
        return std::nullopt;
    }
    const bool exists = std::any_of(m_content.workspaces.begin(), m_content.workspaces.end(),
                                    [&](const LibraryWorkspace& w) { return w.id == *m_activeWorkspaceID; });
    return exists ? m_activeWorkspaceID : std::nullopt;
}

QList<LibraryWorkspace> LibraryModel::workspacesActiveFirst() const
{
    const auto active = activeWorkspaceID();
    if (!active) {
        return m_content.workspaces;
    }
    QList<LibraryWorkspace> first;
    QList<LibraryWorkspace> rest;
    for (const auto& workspace : m_content.workspaces) {
        (workspace.id == *active ? first : rest).append(workspace);
    }
    return first + rest;
}

// MARK: workspaces

std::optional<QString> LibraryModel::createWorkspace(const QString& name, const QSet<QString>& appIDs,
                                                     const QSet<QString>& tabIDs)
{
    QList<LibraryApp> apps;
    for (const auto& app : m_candidates.apps) {
        if (appIDs.contains(app.id)) {
            apps.append(app);
        }
    }
    QList<LibraryTab> tabs;
    for (const auto& tab : m_candidates.tabs) {
        if (tabIDs.contains(tab.id)) {
            tabs.append(tab);
        }
    }
    const QString trimmed = trimmedName(name);
    if ((apps.isEmpty() && tabs.isEmpty()) || trimmed.isEmpty()) {
        return std::nullopt;
    }
    LibraryWorkspace workspace;
    workspace.id = kCreatedWorkspacePrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    workspace.name = trimmed;
    workspace.items = apps;
    for (const auto& tab : tabs) {
        workspace.items.append(tab.app);
    }
    workspace.lastOpened = tr("Created just now");
    workspace.details = LibraryWorkspaceDetails {apps, tabs};
    LibraryOverviewContent next = m_content;
    next.workspaces.append(workspace);
    applyOwnChange(next);
    return workspace.id;
}

QStringList LibraryModel::appBundleIDs(const QString& id) const
{
    QStringList result;
    for (const auto& workspace : m_content.workspaces) {
        if (workspace.id != id) {
            continue;
        }
        if (workspace.details) {
            for (const auto& app : workspace.details->apps) {
                if (const auto bundle = libraryBundleID(app.id)) {
                    result.append(*bundle);
                }
            }
        }
        break;
    }
    return result;
}

bool LibraryModel::canOpenWorkspace(const QString& id) const
{
    if (m_workspaceEditor.isEditing(id)) {
        return false;
    }
    return launchWorkspaceApps && !appBundleIDs(id).isEmpty();
}

bool LibraryModel::openWorkspace(const QString& id)
{
    if (!canOpenWorkspace(id)) {
        return false;
    }
    const QSet<QString> startedWithTabs =
        openWorkspaceTabs && workspaceTabApps ? workspaceTabApps(id) : QSet<QString> {};
    if (!launchWorkspaceApps(appBundleIDs(id), startedWithTabs)) {
        return false;
    }
    const auto position = std::find_if(m_content.workspaces.begin(), m_content.workspaces.end(),
                                       [&](const LibraryWorkspace& w) { return w.id == id; });
    if (position == m_content.workspaces.end()) {
        return false;
    }
    const auto index = position - m_content.workspaces.begin();
    if (openWorkspaceTabs) {
        openWorkspaceTabs(id);
    }
    LibraryOverviewContent next = m_content;
    next.workspaces[index].lastOpened = tr("Last opened just now");
    next.workspaces[index].lastOpenedAt = m_clock.now();
    applyOwnChange(next);
    return true;
}

bool LibraryModel::renameWorkspaceTo(const QString& id, const QString& name)
{
    const QString trimmed = trimmedName(name);
    for (qsizetype i = 0; i < m_content.workspaces.size(); ++i) {
        if (m_content.workspaces[i].id != id) {
            continue;
        }
        if (trimmed.isEmpty() || m_content.workspaces[i].name == trimmed) {
            return false;
        }
        LibraryOverviewContent next = m_content;
        next.workspaces[i].name = trimmed;
        applyOwnChange(next);
        return true;
    }
    return false;
}

bool LibraryModel::removeWorkspace(const QString& id)
{
    const auto index = std::find_if(m_content.workspaces.begin(), m_content.workspaces.end(),
                                    [&](const LibraryWorkspace& w) { return w.id == id; })
        - m_content.workspaces.begin();
    if (index == m_content.workspaces.size()) {
        return false;
    }
    m_workspaceEditor.workspaceRemoved(id);
    if (m_activeWorkspaceID == id) {
        m_activeWorkspaceID.reset();
    }
    LibraryOverviewContent next = m_content;
    next.workspaces.removeAt(index);
    applyOwnChange(next);
    return true;
}

void LibraryModel::setLastSessionWorkspace(const LibraryWorkspace& workspace)
{
    static const QString lastSessionID = QStringLiteral("session.last");
    QList<LibraryWorkspace> list;
    for (const auto& existing : m_content.workspaces) {
        if (existing.id != lastSessionID) {
            list.append(existing);
        }
    }
    list.append(workspace);
    if (list == m_content.workspaces) {
        return;
    }
    LibraryOverviewContent next = m_content;
    next.workspaces = list;
    applyOwnChange(next);
}

LeftPanelCreationCandidates LibraryModel::creationCandidates() const
{
    LeftPanelCreationCandidates result;
    result.apps = panelApps(m_candidates.apps);
    for (const auto& tab : m_candidates.tabs) {
        result.tabs.append(panelTab(tab));
    }
    return result;
}

bool LibraryModel::canCreateWorkspace() const
{
    return startWorkspaceCreation && (!m_candidates.apps.isEmpty() || !m_candidates.tabs.isEmpty());
}

// MARK: the library window

void LibraryModel::libraryWindowClosed()
{
    m_workspaceEditor.setDraft(std::nullopt);
    setClearRangeSelection(std::nullopt);
}

void LibraryModel::selectPinnedFilter(LibraryPinnedFilter filter)
{
    // The page's own choice publishes even an unchanged filter.
    if (!m_content.pinned.isEmpty()) {
        m_pins.setFilter(filter);
        emit changed();
    }
}

// MARK: undo deadlines

void LibraryModel::commitPendingAction(const QUuid& pendingID)
{
    const std::optional<QDateTime> unpinDeadline = m_pins.pendingDeadline(pendingID);
    const std::optional<QDateTime> deadline = unpinDeadline ? unpinDeadline : m_recents.pendingDeadline(pendingID);
    if (!deadline) {
        return;
    }
    const qint64 remaining = m_clock.now().msecsTo(*deadline);
    if (remaining > 0) {
        scheduleCommit(std::chrono::milliseconds(remaining), pendingID);
        return;
    }
    if (unpinDeadline) {
        m_pins.commit(pendingID);
    } else {
        m_recents.commit(pendingID);
    }
}

// MARK: recents and undo

void LibraryModel::clearRecents(LeftPanelRecentEntry::Day section)
{
    clearRecents(libraryDay(section));
}

std::optional<LibraryUndoAction> LibraryModel::latestUndoAction() const
{
    std::optional<LibraryUndoAction> latest;
    const auto consider = [&](const LibraryUndoAction& action) {
        if (!latest || libraryUndoActionSequence(action) > libraryUndoActionSequence(*latest)) {
            latest = action;
        }
    };
    for (const auto& record : m_pins.records()) {
        consider(record);
    }
    for (const auto& record : m_recents.pendingRecentRemovals()) {
        consider(record);
    }
    for (const auto& record : m_recents.pendingRecentsClears()) {
        consider(record);
    }
    return latest;
}

// MARK: the left panel's view

Subscription LibraryModel::subscribeChanges(std::function<void()> changed)
{
    return Subscription(connect(this, &LibraryModel::changed, this, std::move(changed)));
}

Subscription LibraryModel::subscribeWorkspaceReset(std::function<void()> reset)
{
    return Subscription(connect(this, &LibraryModel::workspaceSampleReset, this, std::move(reset)));
}

QList<LeftPanelSearchItem> LibraryModel::pinnedSearchItems() const
{
    QList<LeftPanelSearchItem> result;
    result.reserve(m_content.pinned.size());
    for (const auto& item : m_content.pinned) {
        LeftPanelSearchItem row;
        row.id = QStringLiteral("pinned:") + item.id;
        row.title = item.title;
        switch (item.kind) {
        case LibraryPinnedKind::app: break;
        case LibraryPinnedKind::tab: row.subtitle = item.subtitle; break;
        case LibraryPinnedKind::window:
        case LibraryPinnedKind::file: row.subtitle = item.app.name; break;
        }
        row.icon = item.app.icon;
        row.kind = leftPanelResultKind(item.kind);
        row.appName = item.app.name;
        row.pinID = item.id;
        row.appOrigin = item.appOrigin;
        result.append(row);
    }
    return result;
}

QList<LeftPanelRecentEntry> LibraryModel::recentEntries() const
{
    QList<LeftPanelRecentEntry> result;
    result.reserve(m_content.recents.size());
    for (const auto& entry : m_content.recents) {
        if (m_recents.isRecentHidden(entry.id)) {
            continue;
        }
        LeftPanelRecentEntry row;
        row.id = entry.id;
        row.title = entry.title;
        row.source = entry.source;
        row.timeAgo = entry.timeAgo;
        row.icon = entry.app.icon;
        row.day = panelDay(entry.day);
        row.pinID = entry.pinID;
        row.kind = leftPanelResultKind(entry.kind);
        row.appName = entry.app.name;
        row.pinSubtitle = entry.pinSubtitle;
        row.appOrigin = entry.appOrigin;
        row.url = entry.url;
        row.browserBundle = entry.browserBundle;
        result.append(std::move(row));
    }
    return result;
}

QList<LeftPanelWorkspace> LibraryModel::panelWorkspaces() const
{
    QList<LeftPanelWorkspace> result;
    for (const auto& workspace : workspacesActiveFirst()) {
        LeftPanelWorkspace row;
        row.id = workspace.id;
        row.name = workspace.name;
        row.items = panelApps(workspace.items);
        if (workspace.details) {
            LeftPanelWorkspace::Details details;
            details.apps = panelApps(workspace.details->apps);
            for (const auto& tab : workspace.details->tabs) {
                details.tabs.append(panelTab(tab));
            }
            row.details = details;
        }
        result.append(row);
    }
    return result;
}

std::optional<LeftPanelRecentsNotice> LibraryModel::recentsNotice() const
{
    const auto latest = latestUndoAction();
    if (!latest) {
        return std::nullopt;
    }
    if (const auto* removal = std::get_if<LibraryPendingRecentRemoval>(&*latest)) {
        const auto* entry = m_recents.recentItem(removal->entryID);
        if (entry == nullptr) {
            return std::nullopt;
        }
        const QString name = entry->kind == LibraryPinnedKind::tab ? entry->app.name : entry->title;
        return LeftPanelRecentsNotice {removal->id, removal->deadline, tr("%1 removed from Recents").arg(name),
                                       tr("%1 removed from Recents").arg(entry->title),
                                       tr("Undo removing %1 from Recents").arg(entry->title)};
    }
    if (const auto* clear = std::get_if<LibraryPendingRecentsClear>(&*latest)) {
        return LeftPanelRecentsNotice {clear->id, clear->deadline, tr("Recents cleared"), tr("Recents cleared"),
                                       tr("Undo clearing Recents")};
    }
    return std::nullopt;
}

bool LibraryModel::canOpenRecent(const LibraryRecentItem& entry) const
{
    switch (entry.kind) {
    case LibraryPinnedKind::app: return openApp && entry.pinID && libraryBundleID(*entry.pinID);
    case LibraryPinnedKind::tab: return openTab && entry.url && entry.browserBundle;
    case LibraryPinnedKind::window:
    case LibraryPinnedKind::file: return false;
    }
    return false;
}

bool LibraryModel::openRecent(const LibraryRecentItem& entry)
{
    if (!canOpenRecent(entry)) {
        return false;
    }
    if (entry.kind == LibraryPinnedKind::tab) {
        openTab(*entry.url, *entry.browserBundle);
    } else {
        openApp(*libraryBundleID(*entry.pinID));
    }
    return true;
}

} // namespace brenlux
