#include "app/SceneGraphChoice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>

namespace brenlux {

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
    return SceneGraphChoice::softwareByDefault;
}

} // namespace brenlux
