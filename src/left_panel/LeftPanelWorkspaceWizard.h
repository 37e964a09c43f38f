#pragma once

#include "left_panel/LeftPanelSources.h"
#include "left_panel/LeftPanelTypes.h"

#include <QString>

#include <functional>
#include <optional>

namespace brenlux {

// The new-workspace wizard of the left panel: the "Add" pill, the draft and its step stack, the
// choice of candidate apps and tabs, and the hand-over of the draft to the workspace source. The
// candidates are asked of the source each time they are needed. Main thread only.
class LeftPanelWorkspaceWizard {
public:
    // What the wizard asks of the panel around it.
    class Host {
    public:
        // Whether a click from the showing `session` (none: no check) still holds.
        virtual bool wizardSessionPasses(const std::optional<LeftPanelScreenSession>& session) = 0;
        // The draft or the pill changed.
        virtual void wizardChanged() = 0;
        // A draft is about to open: the panel shows the workspace list with no search text.
        virtual void wizardOpensWorkspaceList() = 0;
        // The draft became the workspace `id`: the panel clears the search text and shows its details.
        virtual void wizardCreatedWorkspace(const QString& id) = 0;

    protected:
        ~Host() = default;
    };

    // The source (null: nothing to offer, nothing to create) outlives the wizard.
    LeftPanelWorkspaceWizard(Host& host, SharedWorkspaces* workspaces)
        : m_host(host)
        , m_workspaces(workspaces)
    {
    }

    const std::optional<LeftPanelWorkspaceDraft>& creation() const { return m_creation; }
    // Stores the draft; the host hears of it only when it changed.
    void setCreation(const std::optional<LeftPanelWorkspaceDraft>& draft);
    bool isNewWorkspacePillShown() const { return m_isNewWorkspacePillShown; }
    void setNewWorkspacePillShown(bool shown);
    // Drops the draft and hides the pill without telling the host; the caller publishes it with
    // its other changes.
    void reset();
    // The draft with the candidates it chooses from, while a draft is open and there is a source.
    std::optional<LeftPanelCreationDisplay> creationDisplay() const;

    bool canCreateWorkspace() const;
    void toggleNewWorkspacePill();
    void startWorkspaceCreation();
    void renameDraft(const QString& name);
    bool isAtCreationStep(LeftPanelCreationStep step, const std::optional<LeftPanelScreenSession>& session);
    void toggleCurrentSetupApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session);
    void toggleDraftApp(const QString& appID, const std::optional<LeftPanelScreenSession>& session);
    void toggleDraftTab(const QString& tabID, const std::optional<LeftPanelScreenSession>& session);
    bool areAllCandidatesSelected(LeftPanelCreationStep step) const;
    void toggleSelectAll(const std::optional<LeftPanelScreenSession>& session);
    void creationStepForward(const std::optional<LeftPanelScreenSession>& session);
    bool creationStepBack(const std::optional<LeftPanelScreenSession>& session);
    std::optional<QString> createWorkspace(const std::optional<LeftPanelScreenSession>& session);

private:
    LeftPanelCreationCandidates creationCandidates() const;
    void changeDraft(const std::function<void(LeftPanelWorkspaceDraft&)>& change);

    Host& m_host;
    SharedWorkspaces* m_workspaces;
    std::optional<LeftPanelWorkspaceDraft> m_creation;
    bool m_isNewWorkspacePillShown = false;
};

} // namespace brenlux
