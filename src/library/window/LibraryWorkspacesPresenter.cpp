#include "library/window/LibraryWorkspacesPresenter.h"

#include "library/LibraryModel.h"
#include "library/LibraryText.h"
#include "ui/ItemContextMenu.h"
#include "library/window/WorkspacePageRules.h"

#include <QMenu>
#include <QQuickItem>

#include <algorithm>

namespace brenlux {

namespace {

std::optional<WorkspaceEditItem> editItem(const QString& kind, const QString& id)
{
    if (kind == QLatin1String("app")) {
        return WorkspaceEditItem::app(id);
    }
    if (kind == QLatin1String("tab")) {
        return WorkspaceEditItem::tab(id);
    }
    return std::nullopt;
}

const LibraryWorkspace* findWorkspace(const LibraryModel& model, const QString& id)
{
    for (const LibraryWorkspace& workspace : model.content().workspaces) {
        if (workspace.id == id) {
            return &workspace;
        }
    }
    return nullptr;
}

QString focusName(const QString& workspaceID, const std::optional<WorkspaceFocus>& focus)
{
    return focus ? workspaceFocusName(workspaceID, *focus) : QString();
}

} // namespace

LibraryWorkspacesPresenter::LibraryWorkspacesPresenter(LibraryModel& model, std::function<bool()> reduceMotion,
                                                       MenuRunner runMenu, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_reduceMotion(std::move(reduceMotion))
    , m_runMenu(std::move(runMenu))
{
    makeActions();
    m_modelConnection = connect(&model, &LibraryModel::changed, this, &LibraryWorkspacesPresenter::update);
    update();
}

LibraryWorkspacesPresenter::~LibraryWorkspacesPresenter()
{
    disconnect(m_modelConnection);
}

void LibraryWorkspacesPresenter::makeActions()
{
    if (m_model) {
        m_actions = makeLibraryWorkspaceActions(*m_model, m_removalRequest, m_reduceMotion);
    }
}

void LibraryWorkspacesPresenter::setIconSource(std::function<QString(const AppListIcon&)> source)
{
    m_iconSource = std::move(source);
    update();
}

void LibraryWorkspacesPresenter::setRemovalRequest(WorkspaceItemRemovalRequest request)
{
    m_removalRequest = std::move(request);
    makeActions();
}

void LibraryWorkspacesPresenter::setOptionsFlow(OptionsFlow flow)
{
    m_optionsFlow = std::move(flow);
}

QVariantMap LibraryWorkspacesPresenter::app(const LibraryApp& entry) const
{
    return {{QStringLiteral("id"), entry.id},
            {QStringLiteral("name"), entry.name},
            {QStringLiteral("iconSource"), m_iconSource ? m_iconSource(entry.icon) : QString()}};
}

QVariantMap LibraryWorkspacesPresenter::tab(const LibraryTab& entry) const
{
    QVariantMap row = app(entry.app);
    row.insert(QStringLiteral("id"), entry.id);
    row.insert(QStringLiteral("title"), entry.title);
    row.insert(QStringLiteral("domain"), entry.domain());
    return row;
}

QVariantMap LibraryWorkspacesPresenter::editor(const LibraryWorkspaceDraft& draft) const
{
    QVariantList apps;
    QStringList appIDs;
    for (const LibraryApp& entry : draft.details.apps) {
        apps.append(app(entry));
        appIDs.append(entry.id);
    }
    QVariantList tabs;
    QStringList tabIDs;
    for (const LibraryTab& entry : draft.details.tabs) {
        tabs.append(tab(entry));
        tabIDs.append(entry.id);
    }
    const bool canAdd = !m_actions.addableApps().isEmpty() || !m_actions.addableTabs().isEmpty();
    return {{QStringLiteral("apps"), apps},
            {QStringLiteral("tabs"), tabs},
            {QStringLiteral("appIDs"), appIDs},
            {QStringLiteral("tabIDs"), tabIDs},
            {QStringLiteral("canSave"), draft.hasChanges()},
            {QStringLiteral("canAdd"), canAdd}};
}

void LibraryWorkspacesPresenter::update()
{
    if (!m_model) {
        return;
    }
    const std::optional<QString> activeID = m_model->activeWorkspaceID();
    const std::optional<QString>& expandedID = m_model->expandedWorkspaceID();
    const std::optional<LibraryWorkspaceDraft>& draft = m_model->draft();
    QVariantList rows;
    for (const LibraryWorkspace& workspace : m_model->workspacesActiveFirst()) {
        const bool hasDetails = workspace.details.has_value();
        const bool isExpanded = hasDetails && expandedID == workspace.id;
        const bool isEditing = isExpanded && draft && draft->workspaceID == workspace.id;
        QVariantList strip;
        for (const LibraryApp& entry : workspace.items.mid(0, 6)) {
            strip.append(app(entry));
        }
        QVariantList apps;
        QVariantList tabs;
        if (hasDetails) {
            for (const LibraryApp& entry : workspace.details->apps) {
                apps.append(app(entry));
            }
            for (const LibraryTab& entry : workspace.details->tabs) {
                tabs.append(tab(entry));
            }
        }
        const qsizetype count =
            isEditing ? draft->details.apps.size() + draft->details.tabs.size() : workspace.items.size();
        rows.append(QVariantMap {{QStringLiteral("id"), workspace.id},
                                 {QStringLiteral("name"), workspace.name},
                                 {QStringLiteral("countText"), itemCountText(count)},
                                 {QStringLiteral("isActive"), activeID == workspace.id},
                                 {QStringLiteral("hasDetails"), hasDetails},
                                 {QStringLiteral("isExpanded"), isExpanded},
                                 {QStringLiteral("isEditing"), isEditing},
                                 {QStringLiteral("strip"), strip},
                                 {QStringLiteral("more"), std::max<qsizetype>(0, workspace.items.size() - 6)},
                                 {QStringLiteral("apps"), apps},
                                 {QStringLiteral("tabs"), tabs},
                                 {QStringLiteral("lastOpened"), workspace.lastOpened},
                                 {QStringLiteral("canOpen"), m_actions.canOpen(workspace.id)},
                                 {QStringLiteral("editor"), isEditing ? editor(*draft) : QVariantMap()}});
    }
    m_page = {{QStringLiteral("canCreate"), m_model->canCreateWorkspace()}, {QStringLiteral("rows"), rows}};
    emit changed();
}

void LibraryWorkspacesPresenter::toggle(const QString& id)
{
    m_actions.toggle(id);
}

QString LibraryWorkspacesPresenter::collapse(const QString& id, bool hadFocus)
{
    m_actions.collapse(id);
    return focusName(id, workspaceFocusAfterCollapse(hadFocus));
}

void LibraryWorkspacesPresenter::open(const QString& id)
{
    if (m_actions.canOpen(id)) {
        m_actions.open(id);
    }
}

QString LibraryWorkspacesPresenter::beginEditing(const QString& id, bool hadFocus)
{
    if (!m_model) {
        return {};
    }
    const LibraryWorkspace* workspace = findWorkspace(*m_model, id);
    if (workspace == nullptr) {
        return {};
    }
    const std::optional<WorkspaceFocus> next = workspaceFocusAfterEdit(hadFocus, *workspace);
    m_actions.beginEditing(id);
    const bool editing = m_model && m_model->draft() && m_model->draft()->workspaceID == id;
    return editing ? focusName(id, next) : QString();
}

QString LibraryWorkspacesPresenter::cancelEditing(bool hadFocus)
{
    if (!m_model || !m_model->draft()) {
        return {};
    }
    const QString id = m_model->draft()->workspaceID;
    m_actions.cancelEditing();
    return focusName(id, workspaceFocusAfterClosingDraft(hadFocus));
}

QString LibraryWorkspacesPresenter::save(bool hadFocus)
{
    if (!m_model || !m_model->draft() || !m_model->draft()->hasChanges()) {
        return {};
    }
    const QString id = m_model->draft()->workspaceID;
    m_actions.save();
    return focusName(id, workspaceFocusAfterClosingDraft(hadFocus));
}

void LibraryWorkspacesPresenter::moveItem(const QString& kind, const QString& id, int index)
{
    if (const auto item = editItem(kind, id)) {
        m_actions.move(*item, index);
    }
}

void LibraryWorkspacesPresenter::requestRemoval(const QString& kind, const QString& id, bool hadFocus)
{
    const auto item = editItem(kind, id);
    if (!item || !m_model || !m_model->draft()) {
        return;
    }
    const QString workspaceID = m_model->draft()->workspaceID;
    const WorkspaceFocus ifRemoved = workspaceFocusIfItemLeaves(m_model->draft()->details, *item);
    QPointer<LibraryWorkspacesPresenter> self(this);
    m_actions.requestRemoval(*item, [self, workspaceID, item = *item, ifRemoved, hadFocus](bool removed) {
        const auto next = workspaceFocusAfterRemoval(hadFocus, item, ifRemoved, removed);
        if (self && next) {
            emit self->focusRequested(workspaceFocusName(workspaceID, *next));
        }
    });
}

void LibraryWorkspacesPresenter::showAddItemMenu(QQuickItem* anchor)
{
    if (anchor == nullptr || anchor->window() == nullptr || !m_model || !m_model->draft()) {
        return;
    }
    const QList<LibraryApp> apps = m_actions.addableApps();
    const QList<LibraryTab> tabs = m_actions.addableTabs();
    if (apps.isEmpty() && tabs.isEmpty()) {
        return;
    }
    // The choice runs once the menu has closed.
    std::function<void()> chosen;
    QList<std::optional<ItemContextMenu::Entry>> entries;
    if (!apps.isEmpty()) {
        entries.append(ItemContextMenu::Entry {tr("Apps"), false, {}, {}});
        for (const LibraryApp& entry : apps) {
            entries.append(ItemContextMenu::Entry {entry.name, true,
                                                   [this, &chosen, id = entry.id] {
                                                       chosen = [this, id] { m_actions.addApp(id); };
                                                   },
                                                   {}});
        }
    }
    if (!tabs.isEmpty()) {
        if (!apps.isEmpty()) {
            entries.append(std::nullopt);
        }
        entries.append(ItemContextMenu::Entry {tr("Tabs"), false, {}, {}});
        for (const LibraryTab& entry : tabs) {
            entries.append(ItemContextMenu::Entry {entry.title + QStringLiteral(" \u2014 ") + entry.app.name, true,
                                                   [this, &chosen, id = entry.id] {
                                                       chosen = [this, id] { m_actions.addTab(id); };
                                                   },
                                                   {}});
        }
    }
    const std::unique_ptr<QMenu> menu = ItemContextMenu::makeMenu(entries);
    // A pull-down menu: below the button, from its leading edge.
    const QPointF below = anchor->mapToGlobal(QPointF(0, anchor->height() + 4));
    if (m_runMenu) {
        m_runMenu(*menu, below.toPoint());
    }
    if (chosen) {
        chosen();
    }
}

void LibraryWorkspacesPresenter::showMenu(const QString& id, QQuickItem* anchor)
{
    if (anchor == nullptr || anchor->window() == nullptr || !m_model || !m_optionsFlow) {
        return;
    }
    const LibraryWorkspace* workspace = findWorkspace(*m_model, id);
    if (workspace == nullptr || (m_model->draft() && m_model->draft()->workspaceID == id)) {
        return;
    }
    const LibraryWorkspaceActions actions = m_actions;
    m_optionsFlow(*anchor, workspace->name, [actions, id] { actions.remove(id); },
                  [actions, id](const QString& name) { actions.rename(id, name); });
}

} // namespace brenlux
