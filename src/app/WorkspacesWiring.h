#pragma once

#include <functional>
#include <memory>

class QQmlEngine;

namespace brenlux {

class AppWindowPresenter;
class LeftPanelModel;
class LibraryModel;
class PanelCoordinator;
class QmlWorkspaceAlerts;

// The workspace prompts over the app's QML engine: the left panel's workspace options, the
// library window's item-removal sheet (kept by the window presenter), and the library's way
// to start a new workspace (the left panel opens with its wizard).
class WorkspacesWiring {
public:
    WorkspacesWiring(QQmlEngine& engine, LibraryModel& library, const std::function<bool()>& reduceMotion,
                     AppWindowPresenter& presenter);
    ~WorkspacesWiring();

    void wireCreation(LibraryModel& library, PanelCoordinator& coordinator, LeftPanelModel& leftPanel);

private:
    std::shared_ptr<QmlWorkspaceAlerts> m_alerts;
};

} // namespace brenlux
