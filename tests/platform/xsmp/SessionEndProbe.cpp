// A small app for the session manager tests: a Qt application on the xcb platform with the
// XSMP ending watcher and one visible window. It prints one line per event:
//   "ready", "commit" and "save state" for Qt's two session signals, "ending <n>" for each
//   reported ending, "window hidden", "quit".
#include "platform/xsmp/QtSessionManagerEndWatcher.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    brenlux::QtSessionManagerEndWatcher watcher(app);
    int endings = 0;
    QObject::connect(&watcher, &brenlux::SessionEndNotifying::sessionEnding, [&endings] {
        std::printf("ending %d\n", ++endings);
        std::fflush(stdout);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { say("commit"); });
    QObject::connect(&app, &QGuiApplication::saveStateRequest, [](QSessionManager&) { say("save state"); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { say("quit"); });

    QWidget window;
    window.setWindowTitle(QStringLiteral("session end probe"));
    window.resize(240, 120);
    window.show();
    QObject::connect(window.windowHandle(), &QWindow::visibleChanged, [](bool visible) {
        if (!visible) {
            say("window hidden");
        }
    });

    say("ready");
    return QApplication::exec();
}
