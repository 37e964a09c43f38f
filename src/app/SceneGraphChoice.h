#pragma once

#include <QProcessEnvironment>

namespace brenlux {

// Brenlux draws its Qt Quick windows with the software scene graph: the panels are small and
// mostly still, and it starts faster and smaller than OpenGL through a software rasteriser.
// A scene graph named in the environment (QT_QUICK_BACKEND, its older name QMLSCENE_DEVICE, or
// an RHI backend in QSG_RHI_BACKEND) or set in code before still wins.
enum class SceneGraphChoice {
    softwareByDefault,
    fromEnvironment,
    setBefore,
};

// Whether the environment names a scene graph.
bool environmentChoosesSceneGraph(const QProcessEnvironment& environment);

// Sets the software scene graph unless something else chose one, and says which applies; with it,
// windows draw on the next turn of the event loop after an update (QT_QPA_UPDATE_IDLE_TIME 0,
// unless set). Call it before the first Qt Quick window exists.
SceneGraphChoice chooseSceneGraph(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace brenlux
