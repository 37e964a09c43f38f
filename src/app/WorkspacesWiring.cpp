#include "app/WorkspacesWiring.h"

#include "app/AppWindowPresenter.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "panels/PanelCoordinator.h"
#include "workspaces/QmlWorkspaceAlerts.h"
#include "workspaces/WorkspaceRemovalPrompt.h"

#include <QPointer>

namespace brenlux {

WorkspacesWiring::WorkspacesWiring(QQmlEngine& engine, LibraryModel& library, const std::function<bool()>& reduceMotion,
                                   AppWindowPresenter& presenter)
    : m_alerts(std::make_shared<QmlWorkspaceAlerts>(engine))
{
    workspaceOptionsEnvironment().alerts = m_alerts;
    presenter.setLibraryRemovalPrompt(std::make_unique<WorkspaceRemovalPrompt>(library, reduceMotion, m_alerts));
}

WorkspacesWiring::~WorkspacesWiring()
{
    if (workspaceOptionsEnvironment().alerts == m_alerts) {
        workspaceOptionsEnvironment().alerts.reset();
    }
}

void WorkspacesWiring::wireCreation(LibraryModel& library, PanelCoordinator& coordinator, LeftPanelModel& leftPanel)
{
    QPointer<PanelCoordinator> panels(&coordinator);
    QPointer<LeftPanelModel> model(&leftPanel);
    library.startWorkspaceCreation = [panels, model] {
        if (panels) {
            panels->open(PanelSide::left);
        }
        if (model) {
            model->startWorkspaceCreation();
        }
    };
}

} // namespace brenlux
