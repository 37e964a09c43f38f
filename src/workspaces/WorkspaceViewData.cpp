#include "workspaces/WorkspaceViewData.h"

#include "library/LibraryText.h"
#include "workspaces/WorkspacePrompts.h"
#include "workspaces/WorkspaceText.h"

#include <QLocale>
#include <QQuickItem>

namespace brenlux {

namespace {

using Step = LeftPanelCreationStep;

std::function<QString(const std::optional<AppListIcon>&)>& iconSourceFunction()
{
    static std::function<QString(const std::optional<AppListIcon>&)> source;
    return source;
}

QString iconSource(const AppListIcon& icon)
{
    const auto& source = iconSourceFunction();
    return source ? source(icon) : QString();
}

QVariantMap appRow(const LeftPanelWorkspace::App& app)
{
    return {{QStringLiteral("id"), app.id},
            {QStringLiteral("name"), app.name},
            {QStringLiteral("iconSource"), iconSource(app.icon)}};
}

QVariantMap tabRow(const LeftPanelWorkspace::Tab& tab)
{
    return {{QStringLiteral("id"), tab.id},
            {QStringLiteral("title"), tab.title},
            {QStringLiteral("domain"), tab.domain},
            {QStringLiteral("source"), tab.source.value_or(tab.domain)},
            {QStringLiteral("iconSource"), iconSource(tab.icon)}};
}

qsizetype hostedCount(const QString& appID, const QList<LeftPanelWorkspace::Tab>& tabs)
{
    return std::count_if(tabs.begin(), tabs.end(), [&](const auto& tab) { return tab.hostAppID == appID; });
}

// An app row with a number: the count in the user's locale, and the count beside the name for
// people who cannot see the row.
QVariantMap countedAppRow(const LeftPanelWorkspace::App& app, qsizetype count)
{
    QVariantMap row = appRow(app);
    row.insert(QStringLiteral("count"), int(count));
    row.insert(QStringLiteral("countText"), count > 0 ? QLocale().toString(count) : QString());
    row.insert(QStringLiteral("label"), count > 0 ? app.name + QStringLiteral(", ") + QString::number(count) : app.name);
    return row;
}

template<typename T>
bool assign(T& field, T value)
{
    if (field == value) {
        return false;
    }
    field = std::move(value);
    return true;
}

} // namespace

WorkspaceViewData::WorkspaceViewData(QObject* parent)
    : QObject(parent)
{
}

void WorkspaceViewData::setIconSource(std::function<QString(const std::optional<AppListIcon>&)> source)
{
    iconSourceFunction() = std::move(source);
}

void WorkspaceViewData::setModel(LeftPanelModel* model)
{
    if (model == m_model) {
        return;
    }
    disconnect(m_connection);
    m_model = model;
    m_session.reset();
    if (m_model) {
        m_session = m_model->currentSession();
        m_connection = connect(m_model, &LeftPanelModel::changed, this, &WorkspaceViewData::refresh);
    }
    emit modelChanged();
    refresh();
}

bool WorkspaceViewData::isCurrent() const
{
    return m_model && m_session && m_model->currentSession() == *m_session;
}

QString WorkspaceViewData::stepName(Step step)
{
    switch (step) {
    case Step::start: return QStringLiteral("start");
    case Step::currentSetup: return QStringLiteral("currentSetup");
    case Step::chooseItems: return QStringLiteral("chooseItems");
    case Step::review: return QStringLiteral("review");
    }
    return {};
}

void WorkspaceViewData::refresh()
{
    if (!isCurrent()) {
        // A replaced screen keeps what it showed while it leaves.
        emit stateChanged();
        return;
    }
    m_screen = m_session->screen.kind == LeftPanelScreen::Kind::workspaceCreation ? QStringLiteral("workspaceCreation")
        : m_session->screen.kind == LeftPanelScreen::Kind::workspaceDetails        ? QStringLiteral("workspaceDetails")
        : m_session->screen.kind == LeftPanelScreen::Kind::workspaceApp            ? QStringLiteral("workspaceApp")
        : m_session->screen.kind == LeftPanelScreen::Kind::results                 ? QStringLiteral("results")
                                                                                   : QStringLiteral("workspaces");
    const LeftPanelDisplay display = m_model->display();
    using K = LeftPanelDisplay::Kind;
    switch (display.kind) {
    case K::workspaces:
    case K::results: readList(display); break;
    case K::workspaceDetails:
        readDetails(display.workspaceDetails.workspace, std::nullopt);
        readDetailsGroups(display.workspaceDetails);
        break;
    case K::workspaceApp: {
        readDetails(display.workspaceApp.workspace, display.workspaceApp.app);
        QVariantList rows;
        for (const auto& tab : display.workspaceApp.tabs) {
            rows << tabRow(tab);
        }
        m_showsNoResults = rows.isEmpty();
        if (assign(m_tabs, rows) | assign(m_apps, QVariantList {})) {
            emit rowsChanged();
        }
        break;
    }
    case K::workspaceCreation: readCreation(display.creation); break;
    default: break;
    }
    emit stateChanged();
}

void WorkspaceViewData::readList(const LeftPanelDisplay& display)
{
    m_listed = display.workspaces;
    const std::optional<QString> lastViewed = m_model->lastViewedWorkspaceID();
    SharedWorkspaces* source = m_model->workspaceSource();
    const std::optional<QString> active = source ? source->activeWorkspaceID() : std::nullopt;
    QVariantList cards;
    for (const LeftPanelWorkspace& workspace : display.workspaces) {
        const bool hasDetails = workspace.details.has_value();
        const bool isSelected = lastViewed == workspace.id;
        const bool isActive = active == workspace.id;
        QVariantList icons;
        for (qsizetype i = 0; i < std::min<qsizetype>(6, workspace.items.size()); ++i) {
            icons << appRow(workspace.items.at(i));
        }
        const QString count = itemCountText(workspace.items.size());
        cards << QVariantMap {
            {QStringLiteral("id"), workspace.id},
            {QStringLiteral("name"), workspace.name},
            {QStringLiteral("countText"), count},
            {QStringLiteral("icons"), icons},
            {QStringLiteral("moreText"),
             workspace.items.size() > 6 ? QStringLiteral("+") + QString::number(workspace.items.size() - 6) : QString()},
            {QStringLiteral("hasDetails"), hasDetails},
            {QStringLiteral("isSelected"), isSelected},
            {QStringLiteral("isActive"), isActive},
            {QStringLiteral("label"), workspace.name + QStringLiteral(", ") + count},
            {QStringLiteral("value"), workspaceCardStatus(hasDetails, isActive, isSelected)},
            {QStringLiteral("hint"), hasDetails ? workspaceText("Shows the workspace's details") : QString()},
        };
    }
    if (assign(m_cards, cards)) {
        emit cardsChanged();
    }
}

void WorkspaceViewData::readDetails(const LeftPanelWorkspace& workspace, const std::optional<LeftPanelWorkspace::App>& app)
{
    m_workspace = {{QStringLiteral("id"), workspace.id},
                   {QStringLiteral("name"), workspace.name},
                   {QStringLiteral("countText"), itemCountText(workspace.items.size())}};
    m_app = app ? appRow(*app) : QVariantMap {};
    const auto& groups = m_model->collapsedWorkspaceGroups();
    m_appsCollapsed = groups.contains(LeftPanelWorkspaceGroup::apps);
    m_tabsCollapsed = groups.contains(LeftPanelWorkspaceGroup::tabs);
}

void WorkspaceViewData::readDetailsGroups(const LeftPanelWorkspaceDetailsDisplay& details)
{
    QVariantList apps;
    for (const auto& app : details.apps) {
        apps << countedAppRow(app, hostedCount(app.id, details.details.tabs));
    }
    const LeftPanelVisibleWorkspaceTabs visible = m_model->visibleWorkspaceTabs(details);
    QVariantList tabs;
    for (const auto& tab : visible.tabs) {
        tabs << tabRow(tab);
    }
    m_hiddenTabs = int(visible.hiddenCount);
    m_appCountText = itemCountText(details.details.apps.size());
    m_tabCountText = itemCountText(details.details.tabs.size());
    m_showsNoResults = details.isFiltered && details.apps.isEmpty() && details.tabs.isEmpty();
    if (assign(m_apps, apps) | assign(m_tabs, tabs)) {
        emit rowsChanged();
    }
}

void WorkspaceViewData::readCreation(const LeftPanelCreationDisplay& creation)
{
    const LeftPanelWorkspaceDraft& draft = creation.draft;
    m_step = stepName(draft.steps.isEmpty() ? Step::start : draft.steps.last());
    m_draftName = draft.name;

    QVariantList apps;
    for (const auto& app : creation.candidates.apps) {
        apps << countedAppRow(app, hostedCount(app.id, creation.candidates.tabs));
    }
    QVariantList tabs;
    for (const auto& tab : creation.candidates.tabs) {
        tabs << tabRow(tab);
    }
    const bool candidates = assign(m_candidateApps, apps) | assign(m_candidateTabs, tabs)
        | assign(m_candidateAppCountText, itemCountText(creation.candidates.apps.size()))
        | assign(m_candidateTabCountText, itemCountText(creation.candidates.tabs.size()));
    if (candidates) {
        emit candidatesChanged();
    }

    QVariantMap selected;
    for (const QString& id : draft.appIDs) {
        selected.insert(QStringLiteral("app:") + id, true);
    }
    for (const QString& id : draft.tabIDs) {
        selected.insert(QStringLiteral("tab:") + id, true);
    }
    const qsizetype chosen = draft.appIDs.size() + draft.tabIDs.size();
    const Step step = draft.steps.isEmpty() ? Step::start : draft.steps.last();
    QVariantList reviewApps;
    for (const auto& app : creation.selectedApps()) {
        reviewApps << countedAppRow(app, creation.selectedTabCount(app.id));
    }
    QVariantList reviewTabs;
    for (const auto& tab : creation.selectedTabs()) {
        reviewTabs << tabRow(tab);
    }
    const bool selection = assign(m_selected, selected)
        | assign(m_selectedText, workspaceText("Selected: %1").arg(chosen)) | assign(m_hasItems, chosen > 0)
        | assign(m_allSelected, m_model->areAllCandidatesSelected(step)) | assign(m_reviewApps, reviewApps)
        | assign(m_reviewTabs, reviewTabs)
        | assign(m_appSummary, brenlux::appCountText(creation.selectedApps().size()))
        | assign(m_tabSummary, brenlux::tabCountText(creation.selectedTabs().size()));
    if (selection) {
        emit selectionChanged();
    }
}

void WorkspaceViewData::openWorkspace(const QString& id)
{
    if (m_model) {
        m_model->openWorkspace(id, m_session);
    }
}

bool WorkspaceViewData::returnOnCard(const QString& id)
{
    const auto found = std::find_if(m_listed.begin(), m_listed.end(),
                                    [&](const LeftPanelWorkspace& workspace) { return workspace.id == id && workspace.details; });
    if (id.isEmpty() || found == m_listed.end()) {
        return false;
    }
    openWorkspace(id);
    return true;
}

void WorkspaceViewData::toggleGroup(int group)
{
    if (m_model && (group == 0 || group == 1)) {
        m_model->toggleWorkspaceGroup(group == 0 ? LeftPanelWorkspaceGroup::apps : LeftPanelWorkspaceGroup::tabs,
                                      m_session);
    }
}

void WorkspaceViewData::openApp(const QString& id)
{
    if (m_model) {
        m_model->openWorkspaceApp(id, m_session);
    }
}

void WorkspaceViewData::showAllTabs()
{
    if (isCurrent()) {
        m_model->setShowsAllWorkspaceTabs(true);
    }
}

void WorkspaceViewData::back()
{
    if (!isCurrent()) {
        return;
    }
    const LeftPanelWorkspaceLevel level = m_model->workspaceLevel();
    switch (level.kind) {
    case LeftPanelWorkspaceLevel::Kind::app:
        m_model->setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::detailsOf(level.workspaceID));
        break;
    case LeftPanelWorkspaceLevel::Kind::details: m_model->setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::list()); break;
    case LeftPanelWorkspaceLevel::Kind::list: break;
    }
}

void WorkspaceViewData::showOptions(QQuickItem* anchor)
{
    if (anchor == nullptr || anchor->window() == nullptr || !m_model) {
        return;
    }
    const QString id = m_workspace.value(QStringLiteral("id")).toString();
    const QString name = m_workspace.value(QStringLiteral("name")).toString();
    QPointer<LeftPanelModel> model(m_model);
    showWorkspaceOptions(
        *anchor, name,
        [model, id] {
            if (model) {
                model->deleteWorkspace(id);
            }
        },
        [model, id](const QString& newName) {
            if (model && model->workspaceSource() != nullptr) {
                model->workspaceSource()->renameWorkspace(id, newName);
            }
        });
}

void WorkspaceViewData::creationBack()
{
    if (m_model) {
        m_model->creationStepBack(m_session);
    }
}

void WorkspaceViewData::renameDraft(const QString& name)
{
    if (m_model) {
        m_model->renameDraft(name);
    }
}

void WorkspaceViewData::requestKeyboardInput()
{
    if (m_model && m_model->requestKeyboardInput) {
        m_model->requestKeyboardInput();
    }
}

bool WorkspaceViewData::pushStep(Step expected, Step next)
{
    if (!m_model || !m_model->isAtCreationStep(expected, m_session)) {
        return false;
    }
    LeftPanelWorkspaceDraft draft = *m_model->creation();
    draft.steps.append(next);
    m_model->setCreation(draft);
    return true;
}

void WorkspaceViewData::openStep(const QString& step)
{
    if (step == QLatin1String("currentSetup")) {
        pushStep(Step::start, Step::currentSetup);
    } else if (step == QLatin1String("chooseItems")) {
        pushStep(Step::start, Step::chooseItems);
    }
}

void WorkspaceViewData::editItems()
{
    pushStep(Step::review, Step::chooseItems);
}

void WorkspaceViewData::toggleCurrentSetupApp(const QString& id)
{
    if (m_model) {
        m_model->toggleCurrentSetupApp(id, m_session);
    }
}

void WorkspaceViewData::toggleDraftApp(const QString& id)
{
    if (m_model) {
        m_model->toggleDraftApp(id, m_session);
    }
}

void WorkspaceViewData::toggleDraftTab(const QString& id)
{
    if (m_model) {
        m_model->toggleDraftTab(id, m_session);
    }
}

void WorkspaceViewData::toggleSelectAll()
{
    if (m_model) {
        m_model->toggleSelectAll(m_session);
    }
}

void WorkspaceViewData::review()
{
    if (m_model) {
        m_model->creationStepForward(m_session);
    }
}

void WorkspaceViewData::create()
{
    if (m_model) {
        m_model->createWorkspace(m_session);
    }
}

} // namespace brenlux
