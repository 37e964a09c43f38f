#include "app/AppDelegate.h"
#include "app/SceneGraphChoice.h"
#include "app/StartupChecks.h"
#include "app/UnixSignalQuitter.h"
#include "io/instance/SingleInstance.h"

#include <QApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // An X11 program: on a Wayland session it takes the xcb platform and runs on XWayland.
    const bool onXWayland = brenlux::StartupChecks::choosesXWayland(QProcessEnvironment::systemEnvironment());
    if (onXWayland) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Without an X11 display the toolkit would abort; say why in one line instead.
    if (const auto problem = brenlux::StartupChecks::x11DisplayProblem(QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", problem->toLocal8Bit().constData());
        return 1;
    }
#ifdef NDEBUG
    // Debug lines are for debug builds; QT_LOGGING_RULES, which overrides this, still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("com.dorvalmenkite.brenlux.*.debug=false"));
#endif
    // Before any Qt Quick window exists.
    brenlux::chooseSceneGraph();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenlux"));
    QApplication::setOrganizationDomain(QStringLiteral("dorvalmenkite.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.dorvalmenkite.brenlux"));
    // The app lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    brenlux::SingleInstance instance;
    if (instance.start() == brenlux::SingleInstance::Role::secondary) {
        return 0;
    }
    if (onXWayland) {
        brenlux::StartupChecks::logXWaylandLimits();
    }

    brenlux::UnixSignalQuitter quitter;
    quitter.install({SIGTERM, SIGINT, SIGHUP});

    auto delegate = std::make_unique<brenlux::AppDelegate>();
    delegate->useInstanceLock(instance.lock());
    QObject::connect(&instance, &brenlux::SingleInstance::reopenRequested, delegate.get(),
                     [&delegate] { delegate->applicationShouldHandleReopen(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate.get(),
                     [&delegate] { delegate->applicationWillTerminate(); });
    delegate->applicationDidFinishLaunching();

    const int status = QApplication::exec();
    delegate.reset();
    return status;
}
