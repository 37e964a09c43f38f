#include "left_panel/LeftPanelWorkspaceWizard.h"

#include "core/ChangedValue.h"

namespace brenlux {

namespace {

using Step = LeftPanelCreationStep;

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

} // namespace

// MARK: the draft and the pill

void LeftPanelWorkspaceWizard::setCreation(const std::optional<LeftPanelWorkspaceDraft>& draft)
{
    if (assignIfChanged(m_creation, draft)) {
        m_host.wizardChanged();
    }
}

void LeftPanelWorkspaceWizard::setNewWorkspacePillShown(bool shown)
{
    if (assignIfChanged(m_isNewWorkspacePillShown, shown)) {
        m_host.wizardChanged();
    }
}

void LeftPanelWorkspaceWizard::reset()
{
    m_creation.reset();
    m_isNewWorkspacePillShown = false;
}

std::optional<LeftPanelCreationDisplay> LeftPanelWorkspaceWizard::creationDisplay() const
{
    if (!m_creation || !m_workspaces) {
        return std::nullopt;
    }
    return LeftPanelCreationDisplay {*m_creation, m_workspaces->creationCandidates()};
}

bool LeftPanelWorkspaceWizard::canCreateWorkspace() const
{
    if (m_creation || !m_workspaces) {
        return false;
    }
    const LeftPanelCreationCandidates candidates = m_workspaces->creationCandidates();
    return !candidates.apps.isEmpty() || !candidates.tabs.isEmpty();
}

// MARK: the steps

LeftPanelCreationCandidates LeftPanelWorkspaceWizard::creationCandidates() const
{
    return m_workspaces ? m_workspaces->creationCandidates() : LeftPanelCreationCandidates::empty();
}

void LeftPanelWorkspaceWizard::changeDraft(const std::function<void(LeftPanelWorkspaceDraft&)>& change)
{
    if (!m_creation) {
        return;
    }
    LeftPanelWorkspaceDraft draft = *m_creation;
    change(draft);
    setCreation(draft);
}

void LeftPanelWorkspaceWizard::toggleNewWorkspacePill()
{
    if (canCreateWorkspace()) {
        setNewWorkspacePillShown(!m_isNewWorkspacePillShown);
    } else if (m_isNewWorkspacePillShown) {
        setNewWorkspacePillShown(false);
    }
}

void LeftPanelWorkspaceWizard::startWorkspaceCreation()
{
    if (!canCreateWorkspace()) {
        return;
    }
    setNewWorkspacePillShown(false);
    m_host.wizardOpensWorkspaceList();
    setCreation(LeftPanelWorkspaceDraft {LeftPanelWorkspaceDraft::newName(), {}, {}, {Step::start}});
}

void LeftPanelWorkspaceWizard::renameDraft(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    changeDraft([&](LeftPanelWorkspaceDraft& draft) { draft.name = trimmed; });
}

bool LeftPanelWorkspaceWizard::isAtCreationStep(LeftPanelCreationStep step,
                                                const std::optional<LeftPanelScreenSession>& session)
{
    return m_creation && currentStep(*m_creation) == step && m_host.wizardSessionPasses(session);
}

void LeftPanelWorkspaceWizard::toggleCurrentSetupApp(const QString& appID,
                                                     const std::optional<LeftPanelScreenSession>& session)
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

void LeftPanelWorkspaceWizard::toggleDraftApp(const QString& appID,
                                              const std::optional<LeftPanelScreenSession>& session)
{
    if (!isAtCreationStep(Step::chooseItems, session)) {
        return;
    }
    changeDraft([&](LeftPanelWorkspaceDraft& draft) { flip(draft.appIDs, appID); });
}

void LeftPanelWorkspaceWizard::toggleDraftTab(const QString& tabID,
                                              const std::optional<LeftPanelScreenSession>& session)
{
    if (!isAtCreationStep(Step::chooseItems, session)) {
        return;
    }
    changeDraft([&](LeftPanelWorkspaceDraft& draft) { flip(draft.tabIDs, tabID); });
}

bool LeftPanelWorkspaceWizard::areAllCandidatesSelected(LeftPanelCreationStep step) const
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

void LeftPanelWorkspaceWizard::toggleSelectAll(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation) {
        return;
    }
    const Step step = currentStep(*m_creation);
    if ((step != Step::currentSetup && step != Step::chooseItems) || !m_host.wizardSessionPasses(session)) {
        return;
    }
    const LeftPanelCreationCandidates candidates = creationCandidates();
    const QSet<QString> apps = appIDsOf(candidates.apps);
    const QSet<QString> tabs
        = step == Step::currentSetup ? hostedTabIDs(apps, candidates.tabs) : tabIDsOf(candidates.tabs);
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

void LeftPanelWorkspaceWizard::creationStepForward(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation) {
        return;
    }
    const Step step = currentStep(*m_creation);
    if ((step != Step::currentSetup && step != Step::chooseItems)
        || (m_creation->appIDs.isEmpty() && m_creation->tabIDs.isEmpty()) || !m_host.wizardSessionPasses(session)) {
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

bool LeftPanelWorkspaceWizard::creationStepBack(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation || !m_host.wizardSessionPasses(session)) {
        return false;
    }
    if (m_creation->steps.size() <= 1) {
        setCreation(std::nullopt);
    } else {
        changeDraft([](LeftPanelWorkspaceDraft& draft) { draft.steps.removeLast(); });
    }
    return true;
}

std::optional<QString> LeftPanelWorkspaceWizard::createWorkspace(const std::optional<LeftPanelScreenSession>& session)
{
    if (!m_creation || currentStep(*m_creation) != Step::review || !m_workspaces
        || (m_creation->appIDs.isEmpty() && m_creation->tabIDs.isEmpty()) || !m_host.wizardSessionPasses(session)) {
        return std::nullopt;
    }
    const auto created = m_workspaces->createWorkspace(m_creation->name, m_creation->appIDs, m_creation->tabIDs);
    if (!created) {
        return std::nullopt;
    }
    setCreation(std::nullopt);
    m_host.wizardCreatedWorkspace(*created);
    return created;
}

} // namespace brenlux
