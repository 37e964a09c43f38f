// Cold start of the brenlux executable to its tray icon being embedded, and its resident
// memory once both panels, the Settings window and the Library window have been opened and
// closed again, with each Qt Quick scene graph: the software one (the app's default) and
// OpenGL. Runs on a private Xvfb display with openbox and trayer, with a fresh temporary home
// for every run (a user past the first-run onboarding); the runs of the two scene graphs take
// turns. The machine's load average is printed with the results.
//
//   build/bench/app/startup_benchmark [runs] [executable]
//       (default 5 runs of each, the build's executable; name an installed one to time that)
#include "app/TrayProbe.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

using brenlux::test::X11Probe;

// The goals for the software scene graph.
constexpr double kTrayGoalMs = 150;
constexpr double kResidentGoalMiB = 60;

struct SceneGraph {
    const char* name;
    // Environment for it; the software scene graph is what the app picks by itself.
    const char* variable;
    const char* value;
    std::vector<double> startMs;
    std::vector<double> processorMs;
    std::vector<double> residentMiB;
};

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // procfs files report no size, so read them whole rather than testing for their end.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// Processor time the process has used so far (all its threads, user and system), in ms. On a
// busy machine it says more about start-up cost than the wall clock does.
double processorMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    if (fields.size() < 13) {
        return -1;
    }
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (done()) {
            return true;
        }
        QThread::msleep(5);
    }
    return done();
}

// Opens a panel with its shortcut, lets the morph settle, and closes it the same way.
bool openAndClose(const X11Probe& probe, const QString& title, const QString& keys)
{
    const auto viewable = [&] { return brenlux::test::viewableWindowFrame(probe, title).has_value(); };
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    if (!waitFor(viewable, 5000)) {
        return false;
    }
    QThread::msleep(800);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return waitFor([&] { return !viewable(); }, 5000);
}

// Opens one of the status menu's windows from the tray icon (the menu's `downs`-th item), lets
// it settle, and closes it with Ctrl+W.
bool openAndCloseFromTray(const X11Probe& probe, QPoint icon, int downs, const QString& title)
{
    // A managed window: on the window manager's client list while it is open.
    const auto viewable = [&] { return probe.findClient(title) != 0; };
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(icon.x()),
                                                  QString::number(icon.y())});
    QThread::msleep(300);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(600);
    QStringList keys {QStringLiteral("key")};
    for (int i = 0; i < downs; ++i) {
        keys << QStringLiteral("Down");
    }
    keys << QStringLiteral("Return");
    QProcess::execute(QStringLiteral("xdotool"), keys);
    if (!waitFor(viewable, 10000)) {
        return false;
    }
    QThread::msleep(1000);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+w")});
    return waitFor([&] { return !viewable(); }, 5000);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

} // namespace

int main(int argc, char** argv)
{
    brenlux::test::installPrivateHome();
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString executable = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(BRENLUX_EXECUTABLE);
    std::printf("%s\nload average before: %s\n", qPrintable(executable), qPrintable(loadAverage()));

    brenlux::test::XvfbSession session;
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    // Plain clicks reach the tray's embedded icons.
    if (!session.restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG))) {
        std::fprintf(stderr, "cannot restart openbox\n");
        return 1;
    }
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.insert(QStringLiteral("DISPLAY"), session.display());
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    for (const char* variable : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        base.remove(QLatin1String(variable));
    }
    qputenv("DISPLAY", session.display().toLocal8Bit());

    QProcess tray;
    tray.setProcessEnvironment(base);
    tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                          QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                                          QStringLiteral("--width"), QStringLiteral("120")});
    if (!tray.waitForStarted(5000)) {
        std::fprintf(stderr, "trayer is missing\n");
        return 1;
    }
    X11Probe probe(session.display());
    QThread::msleep(800);

    SceneGraph sceneGraphs[] = {
        {"software", nullptr, nullptr, {}, {}},
        {"opengl", "QSG_RHI_BACKEND", "opengl", {}, {}},
    };
    for (int run = 0; run < runs; ++run) {
        for (SceneGraph& sceneGraph : sceneGraphs) {
            QTemporaryDir home;
            QProcessEnvironment environment = base;
            for (const char* sub : {"config", "data", "cache", "runtime"}) {
                QDir().mkpath(home.filePath(QLatin1String(sub)));
            }
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") + home.filePath(QStringLiteral("runtime/no-bus")));
            // The onboarding was shown before: the start-up measured is the everyday one.
            QDir().mkpath(home.filePath(QStringLiteral("config/brenlux")));
            QFile defaults(home.filePath(QStringLiteral("config/brenlux/defaults.json")));
            if (defaults.open(QIODevice::WriteOnly)) {
                defaults.write(R"({"onboardingCompleted": true, "accessSetupShown": true})");
                defaults.close();
            }
            if (sceneGraph.variable != nullptr) {
                environment.insert(QLatin1String(sceneGraph.variable), QLatin1String(sceneGraph.value));
            }

            QProcess brenlux;
            brenlux.setProcessEnvironment(environment);
            QElapsedTimer clock;
            clock.start();
            brenlux.start(executable, {});
            if (!brenlux.waitForStarted(5000)) {
                std::fprintf(stderr, "cannot start %s\n", qPrintable(executable));
                return 1;
            }
            const bool ready = waitFor(
                [&] { return brenlux::test::trayHoldsIconOf(probe, tray.processId(), brenlux.processId()); }, 15000);
            const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            const double processor = processorMs(brenlux.processId());
            bool panels = false;
            bool windows = false;
            qint64 resident = -1;
            if (ready) {
                QThread::msleep(500);
                panels = openAndClose(probe, QStringLiteral("Brenlux left panel"), QStringLiteral("alt+space"))
                         && openAndClose(probe, QStringLiteral("Brenlux right panel"), QStringLiteral("alt+shift+space"));
                const auto icon = brenlux::test::trayIconCenter(probe, tray.processId(), brenlux.processId());
                windows = icon && openAndCloseFromTray(probe, *icon, 3, QStringLiteral("Settings"))
                          && openAndCloseFromTray(probe, *icon, 4, QStringLiteral("Library"));
                QThread::msleep(1000);
                resident = residentKilobytes(brenlux.processId());
            }
            ::kill(static_cast<pid_t>(brenlux.processId()), SIGTERM);
            brenlux.waitForFinished(5000);
            if (!ready || !panels || !windows) {
                std::fprintf(stderr, "run %d (%s): %s\n%s", run + 1, sceneGraph.name,
                             !ready    ? "no tray icon within 15 s"
                             : !panels ? "a panel did not open or close"
                                       : "the Settings or the Library window did not open or close",
                             brenlux.readAllStandardError().constData());
                return 1;
            }
            sceneGraph.startMs.push_back(elapsed);
            sceneGraph.processorMs.push_back(processor);
            sceneGraph.residentMiB.push_back(static_cast<double>(resident) / 1024.0);
            std::printf("run %d, %-8s: tray icon after %6.1f ms (%5.0f ms processor time), idle resident %5.1f MiB\n",
                        run + 1, sceneGraph.name, elapsed, processor, sceneGraph.residentMiB.back());
        }
    }
    std::printf("\nmedians of %d runs   start to tray icon (processor time)   idle resident (both panels, Settings "
                "and Library opened once)\n",
                runs);
    for (const SceneGraph& sceneGraph : sceneGraphs) {
        const double startMs = median(sceneGraph.startMs);
        const double cpuMs = median(sceneGraph.processorMs);
        const double residentMiB = median(sceneGraph.residentMiB);
        if (sceneGraph.variable == nullptr) {
            std::printf("%-20s %7.1f ms (%5.0f ms) goal <= %.0f: %-6s   %6.1f MiB  goal <= %.0f: %s\n", sceneGraph.name,
                        startMs, cpuMs, kTrayGoalMs, startMs <= kTrayGoalMs ? "met" : "MISSED", residentMiB,
                        kResidentGoalMiB, residentMiB <= kResidentGoalMiB ? "met" : "MISSED");
        } else {
            std::printf("%-20s %7.1f ms (%5.0f ms)                      %6.1f MiB\n", sceneGraph.name, startMs, cpuMs,
                        residentMiB);
        }
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    tray.terminate();
    tray.waitForFinished(2000);
    session.stop();
    return 0;
}
