// LeftPanelModel: browsing saved workspaces and the new-workspace wizard.

#include "left_panel/LeftPanelModel.h"

#include <algorithm>

namespace brenlux {

namespace {

using Step = LeftPanelCreationStep;

constexpr qsizetype kCollapsedWorkspaceTabs = 4;

QSet<QString> appIDsOf(const QList<LeftPanelWorkspace::App>& apps)
{
    QSet<QString> ids;
    for (const auto& app : apps) {
        ids.insert(app.id);
    }
    return ids;
}

QSet<QString> tabIDsOf(const QList<LeftPanelWorkspace::Tab>& tabs)
{
    QSet<QString> ids;
    for (const auto& tab : tabs) {
        ids.insert(tab.id);
    }
    return ids;
}

// The ids of the tabs hosted by any of the apps.
QSet<QString> hostedTabIDs(const QSet<QString>& appIDs, const QList<LeftPanelWorkspace::Tab>& tabs)
{
    QSet<QString> ids;
    for (const auto& tab : tabs) {
        if (tab.hostAppID && appIDs.contains(*tab.hostAppID)) {
            ids.insert(tab.id);
        }
    }
    return ids;
}

void flip(QSet<QString>& ids, const QString& id)
{
    if (!ids.remove(id)) {
        ids.insert(id);
    }
}

Step currentStep(const LeftPanelWorkspaceDraft& draft)
{
    return draft.steps.isEmpty() ? Step::start : draft.steps.last();
}

bool hostsTab(const LeftPanelWorkspace::Details& details, const QString& appID)
{
    const bool listed = std::any_of(details.apps.begin(), details.apps.end(), [&](const auto& app) { return app.id == appID; });
    return listed && std::any_of(details.tabs.begin(), details.tabs.end(), [&](const auto& tab) { return tab.hostAppID == appID; });
}

} // namespace

// MARK: navigation

std::optional<LeftPanelWorkspace> LeftPanelModel::workspace(const QString& id) const
{
    for (const LeftPanelWorkspace& candidate : panelWorkspaces()) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

LeftPanelWorkspaceLevel LeftPanelModel::workspaceLevel() const
{
    const LeftPanelWorkspaceLevel& level = m_storedWorkspaceLevel;
    if (level.kind == LeftPanelWorkspaceLevel::Kind::list) {
        return level;
    }
    const auto found = workspaceWithDetails(level.workspaceID);
    if (!found) {
        return LeftPanelWorkspaceLevel::list();
    }
    if (level.kind == LeftPanelWorkspaceLevel::Kind::app && !hostsTab(*found->details, level.appID)) {
        return LeftPanelWorkspaceLevel::detailsOf(level.workspaceID);
    }
    return level;
}

void LeftPanelModel::setStoredWorkspaceLevel(const LeftPanelWorkspaceLevel& level)
{
    if (level == m_storedWorkspaceLevel) {
        return;
    }
    m_storedWorkspaceLevel = level;
    publish();
}

std::optional<QString> LeftPanelModel::lastViewedWorkspaceID() const
{
    if (m_storedLastViewedWorkspaceID && workspace(*m_storedLastViewedWorkspaceID)) {
        return m_storedLastViewedWorkspaceID;
    }
    return std::nullopt;
}

std::optional<QString> LeftPanelModel::currentWorkspaceID() const
{
    const LeftPanelWorkspaceLevel level = workspaceLevel();
    if (level.kind == LeftPanelWorkspaceLevel::Kind::list || !m_workspaces) {
        return std::nullopt;
    }
    const auto kind = display().kind;
    if (kind != LeftPanelDisplay::Kind::workspaceDetails && kind != LeftPanelDisplay::Kind::workspaceApp) {
        return std::nullopt;
    }
    if (!m_workspaces->canOpenWorkspace(level.workspaceID)) {
        return std::nullopt;
    }
    return level.workspaceID;
}

void LeftPanelModel::openWorkspace(const QString& id, const std::optional<LeftPanelScreenSession>& session)
{
    if (!sessionPasses(session)) {
        return;
    }
    if (m_section != LeftPanelSection::all && m_section != LeftPanelSection::workspaces) {
        return;
    }
    if (workspaceLevel().kind != LeftPanelWorkspaceLevel::Kind::list || !workspaceWithDetails(id)) {
        return;
    }
    m_collapsedWorkspaceGroups.clear();
    m_showsAllWorkspaceTabs = false;
    if (m_section == LeftPanelSection::workspaces) {
        m_storedLastViewedWorkspaceID = id;
    }
    m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::detailsOf(id);
    publish();
}

void LeftPanelModel::openWorkspaceApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session)
{
    if (!sessionPasses(session)) {
        return;
    }
    const LeftPanelWorkspaceLevel level = workspaceLevel();
    if (level.kind != LeftPanelWorkspaceLevel::Kind::details) {
        return;
    }
    const auto found = workspaceWithDetails(level.workspaceID);
    if (!found || !hostsTab(*found->details, appID)) {
        return;
    }
    setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::appOf(level.workspaceID, appID));
}

void LeftPanelModel::toggleWorkspaceGroup(LeftPanelWorkspaceGroup group, const std::optional<LeftPanelScreenSession>& session)
{
    if (!sessionPasses(session)) {
        return;
    }
    if (!m_collapsedWorkspaceGroups.remove(group)) {
        m_collapsedWorkspaceGroups.insert(group);
    }
    publish();
}

void LeftPanelModel::deleteWorkspace(const QString& id)
{
    if (!m_workspaces || !m_workspaces->removeWorkspace(id)) {
        return;
    }
    m_collapsedWorkspaceGroups.clear();
    m_showsAllWorkspaceTabs = false;
    if (m_storedLastViewedWorkspaceID == id) {
        m_storedLastViewedWorkspaceID.reset();
    }
    m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::list();
    publish();
}

LeftPanelVisibleWorkspaceTabs LeftPanelModel::visibleWorkspaceTabs(const LeftPanelWorkspaceDetailsDisplay& details) const
{
    if (m_showsAllWorkspaceTabs || details.tabs.size() <= kCollapsedWorkspaceTabs) {
        return {details.tabs, 0};
    }
    return {details.tabs.first(kCollapsedWorkspaceTabs), details.tabs.size() - kCollapsedWorkspaceTabs};
}

// MARK: creation

LeftPanelCreationCandidates LeftPanelModel::creationCandidates() const
{
    return m_workspaces ? m_workspaces->creationCandidates() : LeftPanelCreationCandidates::empty();
}

void LeftPanelModel::changeDraft(const std::function<void(LeftPanelWorkspaceDraft&)>& change)
{
    if (!m_creation) {
        return;
    }
    LeftPanelWorkspaceDraft draft = *m_creation;
    change(draft);
    setCreation(draft);
}

void LeftPanelModel::toggleNewWorkspacePill()
{
    if (canCreateWorkspace()) {
        setNewWorkspacePillShown(!m_isNewWorkspacePillShown);
    } else if (m_isNewWorkspacePillShown) {
        setNewWorkspacePillShown(false);
    }
}

void LeftPanelModel::startWorkspaceCreation()
{
    if (!canCreateWorkspace()) {
        return;
    }
    setNewWorkspacePillShown(false);
    if (m_section == LeftPanelSection::workspaces) {
        m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::list();
        m_collapsedWorkspaceGroups.clear();
        m_showsAllWorkspaceTabs = false;
        publish();
    } else {
        showSection(LeftPanelSection::workspaces);
    }
    setQuery(QString());
    setCreation(LeftPanelWorkspaceDraft {LeftPanelWorkspaceDraft::newName(), {}, {}, {Step::start}});
}

void LeftPanelModel::renameDraft(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    changeDraft([&](LeftPanelWorkspaceDraft& draft) { draft.name = trimmed; });
}

bool LeftPanelModel::isAtCreationStep(LeftPanelCreationStep step, const std::optional<LeftPanelScreenSession>& session)
{
    return m_creation && currentStep(*m_creation) == step && sessionPasses(session);
}

void LeftPanelModel::toggleCurrentSetupApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session)
{
    if (!isAtCreationStep(Step::currentSetup, session)) {
        return;
    }
    const QSet<QString> tabs = hostedTabIDs({appID}, creationCandidates().tabs);
    changeDraft([&](LeftPanelWorkspaceDraft& draft) {
        if (draft.appIDs.remove(appID)) {
            draft.tabIDs.subtract(tabs);
        } else {
            draft.appIDs.insert(appID);
            draft.tabIDs.unite(tabs);
        }
    });
}

void LeftPanelModel::toggleDraftApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session)
{
    if (!isAtCreationStep(Step::chooseItems, session)) {
        return;
    }
    changeDraft([&](LeftPanelWorkspaceDraft& draft) { flip(draft.appIDs, appID); });
}

void LeftPanelModel::toggleDraftTab(const QString& tabID, const std::optional<LeftPanelScreenSession>& session)
{
    if (!isAtCreationStep(Step::chooseItems, session)) {
        return;
    }
    changeDraft([&](LeftPanelWorkspaceDraft& draft) { flip(draft.tabIDs, tabID); });
}

bool LeftPanelModel::areAllCandidatesSelected(LeftPanelCreationStep step) const
{
    if (!m_creation) {
        return false;
    }
    const LeftPanelCreationCandidates candidates = creationCandidates();
    const QSet<QString> apps = appIDsOf(candidates.apps);
    switch (step) {
    case Step::currentSetup:
        return !apps.isEmpty() && m_creation->appIDs.contains(apps)
            && m_creation->tabIDs.contains(hostedTabIDs(apps, candidates.tabs));
    case Step::chooseItems:
        if (candidates.apps.isEmpty() && candidates.tabs.isEmpty()) {
            return false;
        }
        return m_creation->appIDs.contains(apps) && m_creation->tabIDs.contains(tabIDsOf(candidates.tabs));
    case Step::start:
    case Step::review:
        return false;
    }
    return false;
}

void LeftPanelModel::toggleSelectAll(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation) {
        return;
    }
    const Step step = currentStep(*m_creation);
    if ((step != Step::currentSetup && step != Step::chooseItems) || !sessionPasses(session)) {
        return;
    }
    const LeftPanelCreationCandidates candidates = creationCandidates();
    const QSet<QString> apps = appIDsOf(candidates.apps);
    const QSet<QString> tabs = step == Step::currentSetup ? hostedTabIDs(apps, candidates.tabs) : tabIDsOf(candidates.tabs);
    const bool deselect = areAllCandidatesSelected(step);
    changeDraft([&](LeftPanelWorkspaceDraft& draft) {
        if (deselect) {
            draft.appIDs.subtract(apps);
            draft.tabIDs.subtract(tabs);
        } else {
            draft.appIDs.unite(apps);
            draft.tabIDs.unite(tabs);
        }
    });
}

void LeftPanelModel::creationStepForward(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation) {
        return;
    }
    const Step step = currentStep(*m_creation);
    if ((step != Step::currentSetup && step != Step::chooseItems)
        || (m_creation->appIDs.isEmpty() && m_creation->tabIDs.isEmpty()) || !sessionPasses(session)) {
        return;
    }
    changeDraft([](LeftPanelWorkspaceDraft& draft) {
        const bool backToReview = draft.steps.size() >= 2 && draft.steps[draft.steps.size() - 2] == Step::review;
        if (backToReview) {
            draft.steps.removeLast();
        } else {
            draft.steps.append(Step::review);
        }
    });
}

bool LeftPanelModel::creationStepBack(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation || !sessionPasses(session)) {
        return false;
    }
    if (m_creation->steps.size() <= 1) {
        setCreation(std::nullopt);
    } else {
        changeDraft([](LeftPanelWorkspaceDraft& draft) { draft.steps.removeLast(); });
    }
    return true;
}

std::optional<QString> LeftPanelModel::createWorkspace(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation || currentStep(*m_creation) != Step::review || !m_workspaces
        || (m_creation->appIDs.isEmpty() && m_creation->tabIDs.isEmpty()) || !sessionPasses(session)) {
        return std::nullopt;
    }
    const auto created = m_workspaces->createWorkspace(m_creation->name, m_creation->appIDs, m_creation->tabIDs);
    if (!created) {
        return std::nullopt;
    }
    setCreation(std::nullopt);
    setQuery(QString());
    m_collapsedWorkspaceGroups.clear();
    m_showsAllWorkspaceTabs = false;
    m_storedLastViewedWorkspaceID = *created;
    m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::detailsOf(*created);
    publish();
    return created;
}

} // namespace brenlux
