#pragma once

#include "library/LibraryTypes.h"

#include <optional>

namespace brenlux {

class LibraryContentHost;

// Editing the saved workspaces on the library window's workspaces page: which workspace is
// expanded, the one draft of the expanded workspace with its added, moved and removed apps and
// tabs, saving it into the content, and the question before an item's removal. Part of
// LibraryModel, which publishes its state.
class LibraryWorkspaceEditor {
public:
    // `candidates` are the model's, read on each call.
    LibraryWorkspaceEditor(LibraryContentHost& host, const LibraryWorkspaceCandidates& candidates);

    const std::optional<QString>& expandedWorkspaceID() const { return m_expandedWorkspaceID; }
    void setExpandedWorkspaceID(const std::optional<QString>& id);
    const std::optional<LibraryWorkspaceDraft>& draft() const { return m_draft; }
    const std::optional<LibraryPendingRemoval>& pendingRemoval() const { return m_pendingRemoval; }
    bool confirmsWorkspaceItemRemoval() const { return m_confirmsWorkspaceItemRemoval; }
    // True while a draft of that workspace is open.
    bool isEditing(const QString& workspaceID) const { return m_draft && m_draft->workspaceID == workspaceID; }

    void toggleWorkspace(const QString& id);
    void collapseWorkspace(const QString& id);
    void beginEditing(const QString& id);
    void cancelEditing() { setDraft(std::nullopt); }
    void saveDraft();
    QList<LibraryApp> addableDraftApps() const;
    QList<LibraryTab> addableDraftTabs() const;
    void addDraftApp(const QString& appID);
    void addDraftTab(const QString& tabID);
    void moveDraftApp(const QString& appID, int target);
    void moveDraftTab(const QString& tabID, int target);
    void removeDraftApp(const QString& appID);
    void removeDraftTab(const QString& tabID);
    std::optional<LibraryPendingRemoval> requestItemRemoval(const WorkspaceEditItem& item);
    bool resolveItemRemoval(const LibraryPendingRemoval& record, bool remove, bool dontAskAgain);

    // Every assignment of the draft: without a draft no removal is pending.
    void setDraft(std::optional<LibraryWorkspaceDraft> draft);
    // The workspace is being removed: its draft closes and it is no longer expanded.
    void workspaceRemoved(const QString& id);
    // Forgets the expanded workspace without publishing (an outside replacement of the content).
    void resetExpansion() { m_expandedWorkspaceID.reset(); }

private:
    std::optional<QString> draftItemName(const WorkspaceEditItem& item) const;
    const QList<LibraryWorkspace>& workspaces() const;

    LibraryContentHost& m_host;
    const LibraryWorkspaceCandidates& m_candidates;
    std::optional<QString> m_expandedWorkspaceID;
    std::optional<LibraryWorkspaceDraft> m_draft;
    std::optional<LibraryPendingRemoval> m_pendingRemoval;
    bool m_confirmsWorkspaceItemRemoval = true;
};

} // namespace brenlux
