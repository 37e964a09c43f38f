// Makes the app's scene graph choice, shows one Qt Quick window and prints the graphics API its
// first frame was drawn with ("software", "opengl", ...) and the update idle time it ran with
// ("software idle 0"). The scene graph test runs it with different environments.
#include "app/SceneGraphChoice.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <cstdio>

namespace {

const char* apiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "opengl";
    case QSGRendererInterface::Vulkan:
        return "vulkan";
    default:
        return "other";
    }
}

} // namespace

int main(int argc, char** argv)
{
    brenlux::chooseSceneGraph();
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(Qt::darkGray);
    window.resize(64, 64);
    bool drawn = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (drawn) {
            return;
        }
        drawn = true;
        const QByteArray idle = qgetenv("QT_QPA_UPDATE_IDLE_TIME");
        std::printf("%s idle %s\n", apiName(window.rendererInterface()->graphicsApi()),
                    idle.isNull() ? "unset" : idle.constData());
        std::fflush(stdout);
        QGuiApplication::quit();
    });
    QTimer::singleShot(10000, &app, [] { QGuiApplication::exit(2); });
    window.show();
    return QGuiApplication::exec();
}
