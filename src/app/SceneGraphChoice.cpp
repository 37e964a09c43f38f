#include "app/SceneGraphChoice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>

namespace brenlux {

namespace {

// How long Qt waits before it serves a window's update request, in milliseconds.
constexpr const char* kUpdateIdleVariable = "QT_QPA_UPDATE_IDLE_TIME";

} // namespace

bool environmentChoosesSceneGraph(const QProcessEnvironment& environment)
{
    static const std::array<QString, 3> variables {QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("QMLSCENE_DEVICE"),
                                                   QStringLiteral("QSG_RHI_BACKEND")};
    for (const QString& variable : variables) {
        if (!environment.value(variable).isEmpty()) {
            return true;
        }
    }
    return false;
}

SceneGraphChoice chooseSceneGraph(const QProcessEnvironment& environment)
{
    if (environmentChoosesSceneGraph(environment)) {
        return SceneGraphChoice::fromEnvironment;
    }
    if (!QQuickWindow::sceneGraphBackend().isEmpty()) {
        return SceneGraphChoice::setBefore;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The software scene graph draws when the window's update request is served, which Qt
    // delays by 5 ms unless told otherwise: that delay would hold back every morph frame.
    // Drawing on the next turn of the event loop still draws once for all changes of a turn.
    if (!qEnvironmentVariableIsSet(kUpdateIdleVariable)) {
        qputenv(kUpdateIdleVariable, "0");
    }
    return SceneGraphChoice::softwareByDefault;
}

} // namespace brenlux
