#include "library/LibraryWorkspaceEditor.h"

#include "core/ChangedValue.h"
#include "library/LibraryContentHost.h"

#include <algorithm>

namespace brenlux {

namespace {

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

LibraryWorkspaceEditor::LibraryWorkspaceEditor(LibraryContentHost& host, const LibraryWorkspaceCandidates& candidates)
    : m_host(host)
    , m_candidates(candidates)
{
}

const QList<LibraryWorkspace>& LibraryWorkspaceEditor::workspaces() const
{
    return m_host.currentContent().workspaces;
}

void LibraryWorkspaceEditor::setExpandedWorkspaceID(const std::optional<QString>& id)
{
    if (assignIfChanged(m_expandedWorkspaceID, id)) {
        m_host.publishChange();
    }
}

void LibraryWorkspaceEditor::setDraft(std::optional<LibraryWorkspaceDraft> draft)
{
    m_draft = std::move(draft);
    if (!m_draft) {
        m_pendingRemoval.reset();
    }
    m_host.publishChange();
}

void LibraryWorkspaceEditor::workspaceRemoved(const QString& id)
{
    if (isEditing(id)) {
        setDraft(std::nullopt);
    }
    if (m_expandedWorkspaceID == id) {
        m_expandedWorkspaceID.reset();
    }
}

void LibraryWorkspaceEditor::toggleWorkspace(const QString& id)
{
    if (m_draft) {
        return;
    }
    const LibraryWorkspace* workspace = findItem(workspaces(), id);
    if (workspace == nullptr || !workspace->details) {
        return;
    }
    setExpandedWorkspaceID(m_expandedWorkspaceID == id ? std::nullopt : std::optional<QString>(id));
}

void LibraryWorkspaceEditor::collapseWorkspace(const QString& id)
{
    if (!m_draft && m_expandedWorkspaceID == id) {
        setExpandedWorkspaceID(std::nullopt);
    }
}

void LibraryWorkspaceEditor::beginEditing(const QString& id)
{
    if (m_draft || m_expandedWorkspaceID != id) {
        return;
    }
    const LibraryWorkspace* workspace = findItem(workspaces(), id);
    if (workspace == nullptr || !workspace->details) {
        return;
    }
    setDraft(LibraryWorkspaceDraft {id, *workspace->details, *workspace->details});
}

void LibraryWorkspaceEditor::saveDraft()
{
    if (!m_draft || !m_draft->hasChanges()) {
        return;
    }
    const auto position = std::find_if(workspaces().cbegin(), workspaces().cend(),
                                       [&](const LibraryWorkspace& w) { return w.id == m_draft->workspaceID; });
    if (position == workspaces().cend()) {
        return;
    }
    LibraryOverviewContent next = m_host.currentContent();
    LibraryWorkspace& saved = next.workspaces[position - workspaces().cbegin()];
    saved.details = m_draft->details;
    saved.items = m_draft->details.apps;
    for (const LibraryTab& tab : m_draft->details.tabs) {
        saved.items.append(tab.app);
    }
    m_host.applyOwnChange(next);
    setDraft(std::nullopt);
}

QList<LibraryApp> LibraryWorkspaceEditor::addableDraftApps() const
{
    return m_draft ? notIn(m_candidates.apps, m_draft->details.apps) : QList<LibraryApp> {};
}

QList<LibraryTab> LibraryWorkspaceEditor::addableDraftTabs() const
{
    return m_draft ? notIn(m_candidates.tabs, m_draft->details.tabs) : QList<LibraryTab> {};
}

void LibraryWorkspaceEditor::addDraftApp(const QString& appID)
{
    const QList<LibraryApp> addable = addableDraftApps();
    if (const LibraryApp* app = findItem(addable, appID)) {
        LibraryWorkspaceDraft next = *m_draft;
        next.details.apps.append(*app);
        setDraft(std::move(next));
    }
}

void LibraryWorkspaceEditor::addDraftTab(const QString& tabID)
{
    const QList<LibraryTab> addable = addableDraftTabs();
    if (const LibraryTab* tab = findItem(addable, tabID)) {
        LibraryWorkspaceDraft next = *m_draft;
        next.details.tabs.append(*tab);
        setDraft(std::move(next));
    }
}

void LibraryWorkspaceEditor::moveDraftApp(const QString& appID, int target)
{
    if (!m_draft) {
        return;
    }
    LibraryWorkspaceDraft next = *m_draft;
    if (moveItem(next.details.apps, appID, target)) {
        setDraft(std::move(next));
    }
}

void LibraryWorkspaceEditor::moveDraftTab(const QString& tabID, int target)
{
    if (!m_draft) {
        return;
    }
    LibraryWorkspaceDraft next = *m_draft;
    if (moveItem(next.details.tabs, tabID, target)) {
        setDraft(std::move(next));
    }
}

void LibraryWorkspaceEditor::removeDraftApp(const QString& appID)
{
    std::optional<LibraryWorkspaceDraft> next = m_draft;
    if (next) {
        next->details.apps.removeIf([&](const LibraryApp& app) { return app.id == appID; });
    }
    setDraft(std::move(next));
}

void LibraryWorkspaceEditor::removeDraftTab(const QString& tabID)
{
    std::optional<LibraryWorkspaceDraft> next = m_draft;
    if (next) {
        next->details.tabs.removeIf([&](const LibraryTab& tab) { return tab.id == tabID; });
    }
    setDraft(std::move(next));
}

std::optional<QString> LibraryWorkspaceEditor::draftItemName(const WorkspaceEditItem& item) const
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

std::optional<LibraryPendingRemoval> LibraryWorkspaceEditor::requestItemRemoval(const WorkspaceEditItem& item)
{
    if (m_pendingRemoval || !m_draft) {
        return std::nullopt;
    }
    const std::optional<QString> name = draftItemName(item);
    if (!name) {
        return std::nullopt;
    }
    m_pendingRemoval = LibraryPendingRemoval {QUuid::createUuid(), m_draft->workspaceID, item, *name};
    m_host.publishChange();
    return m_pendingRemoval;
}

bool LibraryWorkspaceEditor::resolveItemRemoval(const LibraryPendingRemoval& record, bool remove, bool dontAskAgain)
{
    if (m_pendingRemoval != record) {
        return false;
    }
    m_pendingRemoval.reset();
    m_host.publishChange();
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
        m_host.publishChange();
    }
    return true;
}

} // namespace brenlux
