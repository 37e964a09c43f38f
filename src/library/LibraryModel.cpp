#include "library/LibraryModel.h"

#include "core/Clock.h"
#include "core/Scheduler.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

namespace {

LeftPanelResultKind panelKind(LibraryPinnedKind kind)
{
    switch (kind) {
    case LibraryPinnedKind::app: return LeftPanelResultKind::app;
    case LibraryPinnedKind::window: return LeftPanelResultKind::window;
    case LibraryPinnedKind::tab: return LeftPanelResultKind::tab;
    case LibraryPinnedKind::file: return LeftPanelResultKind::file;
    }
    return LeftPanelResultKind::app;
}

LibraryPinnedKind libraryKind(LeftPanelResultKind kind)
{
    switch (kind) {
    case LeftPanelResultKind::app: return LibraryPinnedKind::app;
    case LeftPanelResultKind::window: return LibraryPinnedKind::window;
    case LeftPanelResultKind::tab: return LibraryPinnedKind::tab;
    case LeftPanelResultKind::file: return LibraryPinnedKind::file;
    }
    return LibraryPinnedKind::app;
}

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

template <typename Record>
const Record* findRecord(const QList<Record>& records, const QUuid& id)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.id == id; });
    return it == records.end() ? nullptr : &*it;
}

// Moves the first element with `id` to `target` of the list without it; false when there is
// none, the target is outside the list or already its place.
template<typename Item>
bool moveItem(QList<Item>& list, const QString& id, int target)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Item& item) { return item.id == id; });
    if (found == list.cend() || target < 0 || target >= list.size()) {
        return false;
    }
    const qsizetype from = found - list.cbegin();
    if (from == target) {
        return false;
    }
    Item item = list.takeAt(from);
    list.insert(target, std::move(item));
    return true;
}

template<typename Item>
const Item* findItem(const QList<Item>& list, const QString& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Item& item) { return item.id == id; });
    return found == list.cend() ? nullptr : &*found;
}

// The candidates not yet in `present`, in candidate order.
template<typename Item>
QList<Item> notIn(const QList<Item>& candidates, const QList<Item>& present)
{
    QList<Item> result;
    for (const Item& candidate : candidates) {
        if (findItem(present, candidate.id) == nullptr) {
            result.append(candidate);
        }
    }
    return result;
}

} // namespace

LibraryModel::LibraryModel(LibraryOverviewContent content, LibraryWorkspaceCandidates candidates, const Clock& clock,
                           Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_content(std::move(content))
    , m_candidates(std::move(candidates))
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

void LibraryModel::applyContent(const std::optional<LibraryActivitySummary>& activity)
{
    if (activity == m_content.activity) {
        return;
    }
    LibraryOverviewContent next = m_content;
    next.activity = activity;
    applyOwnChange(next);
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
        ++m_pinStateVersion;
    }
    if (m_isApplyingOwnChange) {
        return;
    }
    ++m_sourceGeneration;
    ++m_pinStateVersion;
    setDraft(std::nullopt);
    m_expandedWorkspaceID.reset();
    m_pinnedFilter = LibraryPinnedFilter::all;
    m_recentsFilter = LibraryPinnedFilter::all;
    assignPendingUnpins({});
    m_pendingRecentRemovals.clear();
    m_pendingRecentsClears.clear();
    m_clearRangeSelection.reset();
    m_isCustomizingWidgetOrder = false;
    m_activeWorkspaceID.reset();
    emit changed();
    emit workspaceSampleReset();
}

void LibraryModel::assignPendingUnpins(QList<LibraryPendingUnpin> records)
{
    m_pendingUnpins = std::move(records);
    ++m_pinStateVersion;
    emit changed();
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
    setDraft(std::nullopt);
    m_clearRangeSelection.reset();
    m_isCustomizingWidgetOrder = false;
    if (page == LibraryPage::recents) {
        m_recentsFilter = LibraryPinnedFilter::all;
    }
    if (page == LibraryPage::pinned) {
        m_pinnedFilter = LibraryPinnedFilter::all;
    }
    m_selectedPage = page;
    emit changed();
}

void LibraryModel::setPinnedFilter(LibraryPinnedFilter filter)
{
    m_pinnedFilter = filter;
    emit changed();
}

void LibraryModel::setRecentsFilter(LibraryPinnedFilter filter)
{
    m_recentsFilter = filter;
    emit changed();
}

void LibraryModel::setCustomizingWidgetOrder(bool on)
{
    m_isCustomizingWidgetOrder = on;
    emit changed();
}

void LibraryModel::setExpandedWorkspaceID(const std::optional<QString>& id)
{
    m_expandedWorkspaceID = id;
    emit changed();
}

void LibraryModel::setClearRangeSelection(const std::optional<LibraryClearRange>& range)
{
    m_clearRangeSelection = range;
    emit changed();
}

void LibraryModel::setActiveWorkspaceID(const std::optional<QString>& id)
{
    m_activeWorkspaceID = id;
    emit changed();
}

void LibraryModel::setWorkspaceCandidates(const QList<LibraryApp>& apps, const QList<LibraryTab>& tabs)
{
    if (apps == m_candidates.apps && tabs == m_candidates.tabs) {
        return;
    }
    m_candidates = {apps, tabs};
    emit changed();
}

void LibraryModel::setActivityHistory(ActivityHistoryRange range)
{
    if (range == m_activityHistory) {
        return;
    }
    m_activityHistory = range;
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
    if (m_draft && m_draft->workspaceID == id) {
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
    if (m_draft && m_draft->workspaceID == id) {
        setDraft(std::nullopt);
    }
    if (m_expandedWorkspaceID == id) {
        m_expandedWorkspaceID.reset();
    }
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

// MARK: workspace drafts

void LibraryModel::setDraft(std::optional<LibraryWorkspaceDraft> draft)
{
    m_draft = std::move(draft);
    if (!m_draft) {
        m_pendingRemoval.reset();
    }
    emit changed();
}

void LibraryModel::toggleWorkspace(const QString& id)
{
    if (m_draft) {
        return;
    }
    const LibraryWorkspace* workspace = findItem(m_content.workspaces, id);
    if (workspace == nullptr || !workspace->details) {
        return;
    }
    setExpandedWorkspaceID(m_expandedWorkspaceID == id ? std::nullopt : std::optional<QString>(id));
}

void LibraryModel::collapseWorkspace(const QString& id)
{
    if (!m_draft && m_expandedWorkspaceID == id) {
        setExpandedWorkspaceID(std::nullopt);
    }
}

void LibraryModel::beginEditing(const QString& id)
{
    if (m_draft || m_expandedWorkspaceID != id) {
        return;
    }
    const LibraryWorkspace* workspace = findItem(m_content.workspaces, id);
    if (workspace == nullptr || !workspace->details) {
        return;
    }
    setDraft(LibraryWorkspaceDraft {id, *workspace->details, *workspace->details});
}

void LibraryModel::cancelEditing()
{
    setDraft(std::nullopt);
}

void LibraryModel::saveDraft()
{
    if (!m_draft || !m_draft->hasChanges()) {
        return;
    }
    const auto position = std::find_if(m_content.workspaces.cbegin(), m_content.workspaces.cend(),
                                       [&](const LibraryWorkspace& w) { return w.id == m_draft->workspaceID; });
    if (position == m_content.workspaces.cend()) {
        return;
    }
    LibraryOverviewContent next = m_content;
    LibraryWorkspace& saved = next.workspaces[position - m_content.workspaces.cbegin()];
    saved.details = m_draft->details;
    saved.items = m_draft->details.apps;
    for (const LibraryTab& tab : m_draft->details.tabs) {
        saved.items.append(tab.app);
    }
    applyOwnChange(next);
    setDraft(std::nullopt);
}

QList<LibraryApp> LibraryModel::addableDraftApps() const
{
    return m_draft ? notIn(m_candidates.apps, m_draft->details.apps) : QList<LibraryApp> {};
}

QList<LibraryTab> LibraryModel::addableDraftTabs() const
{
    return m_draft ? notIn(m_candidates.tabs, m_draft->details.tabs) : QList<LibraryTab> {};
}

void LibraryModel::addDraftApp(const QString& appID)
{
    const QList<LibraryApp> addable = addableDraftApps();
    if (const LibraryApp* app = findItem(addable, appID)) {
        LibraryWorkspaceDraft next = *m_draft;
        next.details.apps.append(*app);
        setDraft(std::move(next));
    }
}

void LibraryModel::addDraftTab(const QString& tabID)
{
    const QList<LibraryTab> addable = addableDraftTabs();
    if (const LibraryTab* tab = findItem(addable, tabID)) {
        LibraryWorkspaceDraft next = *m_draft;
        next.details.tabs.append(*tab);
        setDraft(std::move(next));
    }
}

void LibraryModel::moveDraftApp(const QString& appID, int target)
{
    if (!m_draft) {
        return;
    }
    LibraryWorkspaceDraft next = *m_draft;
    if (moveItem(next.details.apps, appID, target)) {
        setDraft(std::move(next));
    }
}

void LibraryModel::moveDraftTab(const QString& tabID, int target)
{
    if (!m_draft) {
        return;
    }
    LibraryWorkspaceDraft next = *m_draft;
    if (moveItem(next.details.tabs, tabID, target)) {
        setDraft(std::move(next));
    }
}

void LibraryModel::removeDraftApp(const QString& appID)
{
    std::optional<LibraryWorkspaceDraft> next = m_draft;
    if (next) {
        next->details.apps.removeIf([&](const LibraryApp& app) { return app.id == appID; });
    }
    setDraft(std::move(next));
}

void LibraryModel::removeDraftTab(const QString& tabID)
{
    std::optional<LibraryWorkspaceDraft> next = m_draft;
    if (next) {
        next->details.tabs.removeIf([&](const LibraryTab& tab) { return tab.id == tabID; });
    }
    setDraft(std::move(next));
}

std::optional<QString> LibraryModel::draftItemName(const WorkspaceEditItem& item) const
{
    if (!m_draft) {
        return std::nullopt;
    }
    if (item.kind == WorkspaceEditItem::Kind::app) {
        const LibraryApp* app = findItem(m_draft->details.apps, item.id);
        return app ? std::optional<QString>(app->name) : std::nullopt;
    }
    const LibraryTab* tab = findItem(m_draft->details.tabs, item.id);
    return tab ? std::optional<QString>(tab->title) : std::nullopt;
}

std::optional<LibraryPendingRemoval> LibraryModel::requestItemRemoval(const WorkspaceEditItem& item)
{
    if (m_pendingRemoval || !m_draft) {
        return std::nullopt;
    }
    const std::optional<QString> name = draftItemName(item);
    if (!name) {
        return std::nullopt;
    }
    m_pendingRemoval = LibraryPendingRemoval {QUuid::createUuid(), m_draft->workspaceID, item, *name};
    emit changed();
    return m_pendingRemoval;
}

bool LibraryModel::resolveItemRemoval(const LibraryPendingRemoval& record, bool remove, bool dontAskAgain)
{
    if (m_pendingRemoval != record) {
        return false;
    }
    m_pendingRemoval.reset();
    emit changed();
    if (!m_draft || m_draft->workspaceID != record.workspaceID || !draftItemName(record.item)) {
        return false;
    }
    if (!remove) {
        return true;
    }
    if (record.item.kind == WorkspaceEditItem::Kind::app) {
        removeDraftApp(record.item.id);
    } else {
        removeDraftTab(record.item.id);
    }
    if (dontAskAgain) {
        m_confirmsWorkspaceItemRemoval = false;
        emit changed();
    }
    return true;
}

void LibraryModel::libraryWindowClosed()
{
    setDraft(std::nullopt);
    setClearRangeSelection(std::nullopt);
}

void LibraryModel::selectPinnedFilter(LibraryPinnedFilter filter)
{
    if (!m_content.pinned.isEmpty()) {
        setPinnedFilter(filter);
    }
}

// MARK: pins

const LibraryPinnedItem* LibraryModel::pinnedItem(const QString& itemID) const
{
    return m_pinLookup.find(m_content.pinned, itemID);
}

bool LibraryModel::isUnpinPending(const QString& itemID) const
{
    return pendingUnpinID(itemID).has_value();
}

std::optional<QUuid> LibraryModel::pendingUnpinID(const QString& itemID) const
{
    for (const auto& record : m_pendingUnpins) {
        if (record.itemID == itemID) {
            return record.id;
        }
    }
    return std::nullopt;
}

LeftPanelPinMarker LibraryModel::pinMarker(const QString& itemID) const
{
    if (pinnedItem(itemID) == nullptr) {
        return LeftPanelPinMarker::none;
    }
    return isUnpinPending(itemID) ? LeftPanelPinMarker::pendingUnpin : LeftPanelPinMarker::pinned;
}

void LibraryModel::pin(const SharedPinRequest& request)
{
    if (isUnpinPending(request.pinID)) {
        animateChange([&] { cancelPendingUnpin(request.pinID); });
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
    item.kind = libraryKind(request.kind);
    item.pinnedAt = tr("Pinned just now");
    animateChange([&] {
        LibraryOverviewContent next = m_content;
        next.pinned.prepend(item);
        applyOwnChange(next);
    });
}

void LibraryModel::unpin(const QString& itemID)
{
    if (pinnedItem(itemID) == nullptr || isUnpinPending(itemID)) {
        return;
    }
    ++m_undoSequence;
    const LibraryPendingUnpin record {QUuid::createUuid(), itemID, m_clock.now().addSecs(kUndoTime.count()),
                                      m_undoSequence};
    animateChange([&] {
        auto records = m_pendingUnpins;
        records.append(record);
        assignPendingUnpins(std::move(records));
    });
    scheduleCommit(kUndoTime, record.id);
}

void LibraryModel::undoUnpin(const QUuid& pendingID)
{
    const auto* record = findRecord(m_pendingUnpins, pendingID);
    if (record == nullptr) {
        return;
    }
    const QString itemID = record->itemID;
    animateChange([&] { cancelPendingUnpin(itemID); });
}

void LibraryModel::cancelPendingUnpin(const QString& itemID)
{
    auto records = m_pendingUnpins;
    records.removeIf([&](const LibraryPendingUnpin& record) { return record.itemID == itemID; });
    assignPendingUnpins(std::move(records));
}

void LibraryModel::restorePendingUnpin(const QString& itemID)
{
    animateChange([&] { cancelPendingUnpin(itemID); });
}

std::optional<LeftPanelPendingUnpin> LibraryModel::pendingUnpinNotice() const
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

QList<LeftPanelPendingUnpin> LibraryModel::pendingUnpins() const
{
    QList<LeftPanelPendingUnpin> result;
    for (const auto& record : m_pendingUnpins) {
        if (const auto* item = pinnedItem(record.itemID)) {
            result.append({record.id, item->id, record.deadline, item->app.name, item->title});
        }
    }
    return result;
}

QList<LibraryPinnedItem> LibraryModel::visiblePinned() const
{
    QList<LibraryPinnedItem> result;
    for (const auto& item : m_content.pinned) {
        if (!isUnpinPending(item.id)) {
            result.append(item);
        }
    }
    return result;
}

QList<LibraryPinnedItem> LibraryModel::filteredPinned() const
{
    QList<LibraryPinnedItem> result;
    for (const auto& item : m_content.pinned) {
        if (libraryFilterKeeps(m_pinnedFilter, item.kind)) {
            result.append(item);
        }
    }
    return result;
}

QStringList LibraryModel::reorderablePinnedIDs() const
{
    QStringList result;
    for (const auto& item : filteredPinned()) {
        if (!isUnpinPending(item.id)) {
            result.append(item.id);
        }
    }
    return result;
}

void LibraryModel::movePinned(const QString& itemID, int target)
{
    QStringList ids = reorderablePinnedIDs();
    const auto current = ids.indexOf(itemID);
    if (current < 0 || target < 0 || target >= ids.size() || target == current) {
        return;
    }
    ids.removeAt(current);
    ids.insert(target, itemID);
    LibraryOverviewContent next = m_content;
    qsizetype nextID = 0;
    for (qsizetype position = 0; position < next.pinned.size(); ++position) {
        if (!ids.contains(m_content.pinned[position].id)) {
            continue;
        }
        next.pinned[position] = *pinnedItem(ids[nextID++]);
    }
    animateChange([&] { applyOwnChange(next); });
}

bool LibraryModel::canMovePinnedToTop(const QString& itemID) const
{
    const LibraryPinnedItem* item = pinnedItem(itemID);
    return item != nullptr && item != m_content.pinned.constData() && !isUnpinPending(itemID);
}

void LibraryModel::movePinnedToTop(const QString& itemID)
{
    if (!canMovePinnedToTop(itemID)) {
        return;
    }
    LibraryOverviewContent next = m_content;
    const auto index = std::find_if(next.pinned.begin(), next.pinned.end(),
                                    [&](const LibraryPinnedItem& item) { return item.id == itemID; })
        - next.pinned.begin();
    next.pinned.move(index, 0);
    animateChange([&] { applyOwnChange(next); });
}

void LibraryModel::commitPendingAction(const QUuid& pendingID)
{
    const auto* unpin = findRecord(m_pendingUnpins, pendingID);
    const auto* removal = unpin ? nullptr : findRecord(m_pendingRecentRemovals, pendingID);
    const auto* clear = (unpin || removal) ? nullptr : findRecord(m_pendingRecentsClears, pendingID);
    QDateTime deadline;
    if (unpin) {
        deadline = unpin->deadline;
    } else if (removal) {
        deadline = removal->deadline;
    } else if (clear) {
        deadline = clear->deadline;
    } else {
        return;
    }
    const qint64 remaining = m_clock.now().msecsTo(deadline);
    if (remaining > 0) {
        scheduleCommit(std::chrono::milliseconds(remaining), pendingID);
        return;
    }
    if (unpin) {
        const QString itemID = unpin->itemID;
        animateChange([&] {
            auto records = m_pendingUnpins;
            records.removeIf([&](const LibraryPendingUnpin& record) { return record.id == pendingID; });
            assignPendingUnpins(std::move(records));
            LibraryOverviewContent next = m_content;
            next.pinned.removeIf([&](const LibraryPinnedItem& item) { return item.id == itemID; });
            applyOwnChange(next);
        });
    } else if (removal) {
        const QString entryID = removal->entryID;
        animateChange([&] {
            m_pendingRecentRemovals.removeIf(
                [&](const LibraryPendingRecentRemoval& record) { return record.id == pendingID; });
            emit changed();
            LibraryOverviewContent next = m_content;
            next.recents.removeIf([&](const LibraryRecentItem& entry) { return entry.id == entryID; });
            applyOwnChange(next);
        });
    } else {
        const QStringList entryIDs = clear->entryIDs;
        animateChange([&] {
            m_pendingRecentsClears.removeIf(
                [&](const LibraryPendingRecentsClear& record) { return record.id == pendingID; });
            emit changed();
            LibraryOverviewContent next = m_content;
            next.recents.removeIf([&](const LibraryRecentItem& entry) { return entryIDs.contains(entry.id); });
            applyOwnChange(next);
        });
    }
}

// MARK: recents

const LibraryRecentItem* LibraryModel::recentItem(const QString& entryID) const
{
    const auto it = std::find_if(m_content.recents.begin(), m_content.recents.end(),
                                 [&](const LibraryRecentItem& entry) { return entry.id == entryID; });
    return it == m_content.recents.end() ? nullptr : &*it;
}

bool LibraryModel::isRecentRemovalPending(const QString& entryID) const
{
    return std::any_of(m_pendingRecentRemovals.begin(), m_pendingRecentRemovals.end(),
                       [&](const LibraryPendingRecentRemoval& record) { return record.entryID == entryID; });
}

bool LibraryModel::isRecentClearPending(const QString& entryID) const
{
    return std::any_of(m_pendingRecentsClears.begin(), m_pendingRecentsClears.end(),
                       [&](const LibraryPendingRecentsClear& record) { return record.entryIDs.contains(entryID); });
}

bool LibraryModel::isRecentHidden(const QString& entryID) const
{
    return isRecentRemovalPending(entryID) || isRecentClearPending(entryID);
}

QList<LibraryRecentItem> LibraryModel::visibleRecents() const
{
    if (m_pendingRecentRemovals.isEmpty() && m_pendingRecentsClears.isEmpty()) {
        return m_content.recents;
    }
    QList<LibraryRecentItem> result;
    for (const auto& entry : m_content.recents) {
        if (!isRecentHidden(entry.id)) {
            result.append(entry);
        }
    }
    return result;
}

void LibraryModel::removeRecent(const QString& entryID)
{
    if (recentItem(entryID) == nullptr || isRecentHidden(entryID)) {
        return;
    }
    ++m_undoSequence;
    const LibraryPendingRecentRemoval record {QUuid::createUuid(), entryID, m_clock.now().addSecs(kUndoTime.count()),
                                              m_undoSequence};
    animateChange([&] {
        m_pendingRecentRemovals.append(record);
        emit changed();
    });
    scheduleCommit(kUndoTime, record.id);
}

void LibraryModel::cancelPendingRecentRemoval(const QString& entryID)
{
    m_pendingRecentRemovals.removeIf([&](const LibraryPendingRecentRemoval& record) { return record.entryID == entryID; });
    emit changed();
}

QStringList LibraryModel::recentIDsOfDay(LibraryRecentDay day) const
{
    QStringList result;
    for (const auto& entry : m_content.recents) {
        if (entry.day == day && !isRecentClearPending(entry.id)) {
            result.append(entry.id);
        }
    }
    return result;
}

QStringList LibraryModel::recentIDs(LibraryClearRange range) const
{
    const QDateTime now = m_clock.now();
    QStringList result;
    for (const auto& entry : m_content.recents) {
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

void LibraryModel::clearRecents(LibraryRecentDay day)
{
    addRecentsClear(recentIDsOfDay(day), false);
}

bool LibraryModel::addRecentsClear(const QStringList& ids, bool endsRangeSelection)
{
    if (ids.isEmpty()) {
        return false;
    }
    ++m_undoSequence;
    const LibraryPendingRecentsClear record {QUuid::createUuid(), ids, m_clock.now().addSecs(kUndoTime.count()),
                                             m_undoSequence};
    animateChange([&] {
        if (endsRangeSelection) {
            m_clearRangeSelection.reset();
        }
        m_pendingRecentRemovals.removeIf(
            [&](const LibraryPendingRecentRemoval& removal) { return ids.contains(removal.entryID); });
        m_pendingRecentsClears.append(record);
        emit changed();
    });
    scheduleCommit(kUndoTime, record.id);
    return true;
}

void LibraryModel::clearRecents(LeftPanelRecentEntry::Day section)
{
    clearRecents(libraryDay(section));
}

void LibraryModel::confirmClearRecents()
{
    if (!m_clearRangeSelection) {
        return;
    }
    addRecentsClear(recentIDs(*m_clearRangeSelection), true);
}

void LibraryModel::undoRecentsClear(const QUuid& pendingID)
{
    if (findRecord(m_pendingRecentsClears, pendingID) == nullptr) {
        return;
    }
    animateChange([&] {
        m_pendingRecentsClears.removeIf([&](const LibraryPendingRecentsClear& record) { return record.id == pendingID; });
        emit changed();
    });
}

std::optional<LibraryUndoAction> LibraryModel::latestUndoAction() const
{
    std::optional<LibraryUndoAction> latest;
    const auto consider = [&](const LibraryUndoAction& action) {
        if (!latest || libraryUndoActionSequence(action) > libraryUndoActionSequence(*latest)) {
            latest = action;
        }
    };
    for (const auto& record : m_pendingUnpins) {
        consider(record);
    }
    for (const auto& record : m_pendingRecentRemovals) {
        consider(record);
    }
    for (const auto& record : m_pendingRecentsClears) {
        consider(record);
    }
    return latest;
}

void LibraryModel::setRecents(const QList<LibraryRecentItem>& rows)
{
    if (rows == m_content.recents) {
        return;
    }
    LibraryOverviewContent next = m_content;
    next.recents = rows;
    applyOwnChange(next);
    QSet<QString> ids;
    for (const auto& row : rows) {
        ids.insert(row.id);
    }
    m_pendingRecentRemovals.removeIf([&](const LibraryPendingRecentRemoval& record) { return !ids.contains(record.entryID); });
    for (auto& clear : m_pendingRecentsClears) {
        clear.entryIDs.removeIf([&](const QString& id) { return !ids.contains(id); });
    }
    m_pendingRecentsClears.removeIf([](const LibraryPendingRecentsClear& record) { return record.entryIDs.isEmpty(); });
    emit changed();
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
        row.kind = panelKind(item.kind);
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
        if (isRecentHidden(entry.id)) {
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
        row.kind = panelKind(entry.kind);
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
        const auto* entry = recentItem(removal->entryID);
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

void LibraryModel::undoRecentsAction(const QUuid& pendingID)
{
    if (const auto* removal = findRecord(m_pendingRecentRemovals, pendingID)) {
        const QString entryID = removal->entryID;
        animateChange([&] { cancelPendingRecentRemoval(entryID); });
        return;
    }
    undoRecentsClear(pendingID);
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
