// LeftPanelModel: browsing saved workspaces, and where the new-workspace wizard leads them.

#include "left_panel/LeftPanelModel.h"

#include <algorithm>

namespace brenlux {

namespace {

constexpr qsizetype kCollapsedWorkspaceTabs = 4;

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

// MARK: the wizard's way in and out

void LeftPanelModel::wizardOpensWorkspaceList()
{
    if (m_section == LeftPanelSection::workspaces) {
        m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::list();
        m_collapsedWorkspaceGroups.clear();
        m_showsAllWorkspaceTabs = false;
        publish();
    } else {
        showSection(LeftPanelSection::workspaces);
    }
    setQuery(QString());
}

void LeftPanelModel::wizardCreatedWorkspace(const QString& id)
{
    setQuery(QString());
    m_collapsedWorkspaceGroups.clear();
    m_showsAllWorkspaceTabs = false;
    m_storedLastViewedWorkspaceID = id;
    m_storedWorkspaceLevel = LeftPanelWorkspaceLevel::detailsOf(id);
    publish();
}

} // namespace brenlux
