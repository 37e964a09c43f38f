// Cold start of the brenlux executable to its tray icon being embedded; Ctrl+Alt+Space to the left
// panel's window mapped, the first time after the start and the times after; and its resident
// memory at rest once both panels have been opened and closed again (the figure held against
// the goal), and again once the Settings window and the Library window have been opened and
// closed as well, with each Qt Quick scene graph: the software one (the app's default) and
// OpenGL. Runs on a private Xvfb display with openbox and trayer, with a fresh temporary home
// for every run (a user past the first-run onboarding); the runs of the two scene graphs take
// turns. The machine's load average is printed with the results, and so are, for the last run
// of the software scene graph, the memory each step added and where the resident memory at
// rest lies.
//
//   build/bench/app/startup_benchmark [runs] [executable]
//       (default 5 runs of each, the build's executable; name an installed one to time that)
//
// With STARTUP_BENCHMARK_KILL_AT_REST set, the app is ended with SIGKILL once measured at rest
// rather than asked to quit, so that a heap profiler preloaded into it keeps what it held at
// rest as never freed: name a script as the executable that sets LD_PRELOAD to heaptrack's
// libheaptrack_preload.so and DUMP_HEAPTRACK_OUTPUT to a file, then execs the app.
//
// With STARTUP_BENCHMARK_SMAPS set to a folder, the app's /proc/<pid>/smaps is copied there at
// each step of each run (run<N>-<scene graph>-<step>.smaps), for a breakdown by mapping.
//
// With STARTUP_BENCHMARK_PINS set to a number, every run starts with that many pinned apps in
// the pins' store, and only the start to the tray icon is measured, with the software scene
// graph; STARTUP_BENCHMARK_TRAY_TIMEOUT_S gives up waiting for the icon after that many seconds
// (15 by default).
#include "KeyToMapTimer.h"
#include "ResidentMemory.h"
#include "app/TrayProbe.h"
#include "persistence/BrenluxStore.h"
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
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using brenlux::bench::KeyToMapTimer;
using brenlux::bench::ResidentShare;
using brenlux::test::X11Probe;

// The goals for the software scene graph.
constexpr double kTrayGoalMs = 150;
constexpr double kResidentGoalMiB = 60;
constexpr double kMapGoalMs = 5;
// Ctrl+Alt+Space after the first one, each timed.
constexpr int kLaterOpenings = 5;
constexpr std::uint32_t kSpaceKeysym = 0x20;

// The resident memory at each step of a run, in MiB.
struct Steps {
    double started = 0;       // half a second after the tray icon
    double panels = 0;        // both panels opened and closed
    double panelsAtRest = 0;  // a second later: the figure held against the goal
    double settings = 0;      // the Settings window opened and closed
    double library = 0;       // the Library window opened and closed
    double atRest = 0;        // a second later
};

// Long enough for the app's idle release of freed memory after a panel hid or a window's views
// were let go of.
constexpr int kRestMs = 1000;

struct SceneGraph {
    const char* name;
    // Environment for it; the software scene graph is what the app picks by itself.
    const char* variable;
    const char* value;
    std::vector<double> startMs;
    std::vector<double> processorMs;
    std::vector<double> residentMiB;       // at rest after both panels
    std::vector<double> laterResidentMiB;  // at rest after Settings and Library too
    std::vector<double> firstMapMs;
    std::vector<double> laterMapMs;
    std::vector<Steps> steps;
};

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

// The root window's child titled `title`, mapped or not (the panels' windows exist from the
// start), or 0.
std::uint32_t topLevelWindow(const X11Probe& probe, const QString& title)
{
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, probe.root()), nullptr), &std::free);
    if (!tree) {
        return 0;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (probe.windowTitle(children[i]) == title) {
            return children[i];
        }
    }
    return 0;
}

// Opens a panel with its shortcut, lets the morph settle, and closes it the same way. With a
// timer, `mapMs` gets the time from the press of Space to the panel's window mapped.
bool openAndClose(const X11Probe& probe, const QString& title, const QString& keys, KeyToMapTimer* timer = nullptr,
                  std::optional<double>* mapMs = nullptr, int settleMs = 800)
{
    const auto viewable = [&] { return brenlux::test::viewableWindowFrame(probe, title).has_value(); };
    if (timer != nullptr && mapMs != nullptr) {
        *mapMs = timer->time(keys, kSpaceKeysym, topLevelWindow(probe, title), 5000);
    } else {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    }
    if (!waitFor(viewable, 5000)) {
        return false;
    }
    QThread::msleep(settleMs);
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

// Writes `count` pinned apps to the pins' store under `dataHome`, as the app keeps them.
bool seedPins(const QString& dataHome, int count)
{
    const QString folder = QDir(dataHome).filePath(QString::fromLatin1(brenlux::BrenluxStore::containerName));
    QDir().mkpath(folder);
    brenlux::BrenluxStore store(
        brenlux::StoreLocation::file(QDir(folder).filePath(QString::fromLatin1(brenlux::BrenluxStore::fileName))));
    QList<brenlux::PinnedAppRecord> pins;
    const QDateTime pinnedAt = QDateTime::currentDateTimeUtc().addDays(-3);
    for (int i = 0; i < count; ++i) {
        pins.append({QStringLiteral("org.example.App%1").arg(i), QStringLiteral("Application %1").arg(i), pinnedAt});
    }
    return store.save(pins);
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
    KeyToMapTimer timer(session.display());
    if (!timer.isReady()) {
        std::fprintf(stderr, "the X server has no XInput 2.1 raw key events\n");
        return 1;
    }
    QThread::msleep(800);

    const bool killAtRest = qEnvironmentVariableIsSet("STARTUP_BENCHMARK_KILL_AT_REST");
    const QString smapsFolder = qEnvironmentVariable("STARTUP_BENCHMARK_SMAPS");
    if (!smapsFolder.isEmpty()) {
        QDir().mkpath(smapsFolder);
    }
    const int seededPins = qEnvironmentVariableIntValue("STARTUP_BENCHMARK_PINS");
    const int trayTimeoutMs = qEnvironmentVariableIsSet("STARTUP_BENCHMARK_TRAY_TIMEOUT_S")
        ? qEnvironmentVariableIntValue("STARTUP_BENCHMARK_TRAY_TIMEOUT_S") * 1000
        : 15000;
    if (seededPins > 0) {
        std::printf("%d pinned apps; start to the tray icon only\n", seededPins);
    }
    SceneGraph sceneGraphs[] = {
        {"software", nullptr, nullptr, {}, {}, {}, {}, {}, {}, {}},
        {"opengl", "QSG_RHI_BACKEND", "opengl", {}, {}, {}, {}, {}, {}, {}},
    };
    // Where the memory at rest lies, from the last run of the software scene graph: after both
    // panels, and after the Settings and Library windows too.
    std::vector<ResidentShare> panelsKinds;
    std::vector<ResidentShare> panelsFiles;
    std::vector<ResidentShare> restingKinds;
    std::vector<ResidentShare> restingFiles;
    for (int run = 0; run < runs; ++run) {
        for (SceneGraph& sceneGraph : sceneGraphs) {
            if (seededPins > 0 && sceneGraph.variable != nullptr) {
                continue;
            }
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
            if (seededPins > 0 && !seedPins(home.filePath(QStringLiteral("data")), seededPins)) {
                std::fprintf(stderr, "cannot write the pins\n");
                return 1;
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
                [&] { return brenlux::test::trayHoldsIconOf(probe, tray.processId(), brenlux.processId()); }, trayTimeoutMs);
            const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            const double processor = processorMs(brenlux.processId());
            bool panels = false;
            bool windows = false;
            qint64 resident = -1;
            qint64 laterResident = -1;
            std::optional<double> firstMap;
            std::vector<double> laterMaps;
            Steps steps;
            const auto residentMiB = [&] {
                return static_cast<double>(brenlux::bench::residentKilobytes(brenlux.processId())) / 1024.0;
            };
            const auto keepSmaps = [&](const char* step) {
                if (smapsFolder.isEmpty()) {
                    return;
                }
                // procfs files report no size: read whole, not copied.
                QFile smaps(QStringLiteral("/proc/%1/smaps").arg(brenlux.processId()));
                QFile copy(QDir(smapsFolder).filePath(
                    QStringLiteral("run%1-%2-%3.smaps").arg(run + 1).arg(QLatin1String(sceneGraph.name), QLatin1String(step))));
                if (smaps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
                    copy.write(smaps.readAll());
                }
            };
            // The resident KiB once the app has been left alone, with where it lies for the
            // software scene graph.
            const auto atRest = [&](const char* step, std::vector<ResidentShare>& kinds,
                                    std::vector<ResidentShare>& files) {
                QThread::msleep(kRestMs);
                const qint64 kilobytes = brenlux::bench::residentKilobytes(brenlux.processId());
                keepSmaps(step);
                if (sceneGraph.variable == nullptr) {
                    kinds = brenlux::bench::residentByKind(brenlux.processId());
                    files = brenlux::bench::residentFiles(brenlux.processId(), 8);
                }
                return kilobytes;
            };
            if (ready && seededPins > 0) {
                panels = windows = true;
            } else if (ready) {
                QThread::msleep(500);
                steps.started = residentMiB();
                keepSmaps("started");
                const QString left = QStringLiteral("Brenlux left panel");
                const QString leftKey = QStringLiteral("ctrl+alt+space");
                panels = openAndClose(probe, left, leftKey, &timer, &firstMap);
                for (int i = 0; panels && i < kLaterOpenings; ++i) {
                    std::optional<double> later;
                    panels = openAndClose(probe, left, leftKey, &timer, &later, 300);
                    if (later) {
                        laterMaps.push_back(*later);
                    }
                }
                panels = panels
                         && openAndClose(probe, QStringLiteral("Brenlux right panel"), QStringLiteral("alt+shift+space"));
                steps.panels = residentMiB();
                resident = atRest("panels-at-rest", panelsKinds, panelsFiles);
                steps.panelsAtRest = static_cast<double>(resident) / 1024.0;
                const auto icon = brenlux::test::trayIconCenter(probe, tray.processId(), brenlux.processId());
                windows = icon && openAndCloseFromTray(probe, *icon, 3, QStringLiteral("Settings"));
                steps.settings = residentMiB();
                windows = windows && openAndCloseFromTray(probe, *icon, 4, QStringLiteral("Library"));
                steps.library = residentMiB();
                laterResident = atRest("at-rest", restingKinds, restingFiles);
                steps.atRest = static_cast<double>(laterResident) / 1024.0;
            }
            ::kill(static_cast<pid_t>(brenlux.processId()), killAtRest ? SIGKILL : SIGTERM);
            brenlux.waitForFinished(5000);
            if (!ready || !panels || !windows) {
                std::fprintf(stderr, "run %d (%s): %s\n%s", run + 1, sceneGraph.name,
                             !ready    ? "no tray icon in time"
                             : !panels ? "a panel did not open or close"
                                       : "the Settings or the Library window did not open or close",
                             brenlux.readAllStandardError().constData());
                return 1;
            }
            sceneGraph.startMs.push_back(elapsed);
            sceneGraph.processorMs.push_back(processor);
            sceneGraph.residentMiB.push_back(static_cast<double>(resident) / 1024.0);
            sceneGraph.laterResidentMiB.push_back(static_cast<double>(laterResident) / 1024.0);
            sceneGraph.firstMapMs.push_back(firstMap.value_or(-1));
            sceneGraph.laterMapMs.push_back(median(laterMaps));
            sceneGraph.steps.push_back(steps);
            std::printf("run %d, %-8s: tray icon after %6.1f ms (%5.0f ms processor time), Ctrl+Alt+Space to mapped %5.2f ms "
                        "first, %5.2f ms later, idle resident %5.1f MiB (%5.1f after Settings and Library)\n",
                        run + 1, sceneGraph.name, elapsed, processor, sceneGraph.firstMapMs.back(),
                        sceneGraph.laterMapMs.back(), sceneGraph.residentMiB.back(), sceneGraph.laterResidentMiB.back());
        }
    }
    const auto verdict = [](double value, double goal) { return value >= 0 && value <= goal ? "met" : "MISSED"; };
    std::printf("\nmedians of %d runs   start to tray icon (processor time)   idle resident (both panels opened "
                "once)   (Settings and Library too)\n",
                runs);
    for (const SceneGraph& sceneGraph : sceneGraphs) {
        const double startMs = median(sceneGraph.startMs);
        const double cpuMs = median(sceneGraph.processorMs);
        const double residentMiB = median(sceneGraph.residentMiB);
        const double laterMiB = median(sceneGraph.laterResidentMiB);
        if (sceneGraph.variable == nullptr) {
            std::printf("%-20s %7.1f ms (%5.0f ms) goal <= %.0f: %-6s   %6.1f MiB  goal <= %.0f: %-6s   %6.1f MiB\n",
                        sceneGraph.name, startMs, cpuMs, kTrayGoalMs, verdict(startMs, kTrayGoalMs), residentMiB,
                        kResidentGoalMiB, verdict(residentMiB, kResidentGoalMiB), laterMiB);
        } else {
            std::printf("%-20s %7.1f ms (%5.0f ms)                      %6.1f MiB                      %6.1f MiB\n",
                        sceneGraph.name, startMs, cpuMs, residentMiB, laterMiB);
        }
    }
    std::printf("\nCtrl+Alt+Space to the left panel's window mapped (press of Space to MapNotify), medians of %d runs\n", runs);
    for (const SceneGraph& sceneGraph : sceneGraphs) {
        const double first = median(sceneGraph.firstMapMs);
        const double later = median(sceneGraph.laterMapMs);
        if (sceneGraph.variable == nullptr) {
            std::printf("%-20s first after start %6.2f ms goal <= %.0f: %-6s   later ones %6.2f ms goal <= %.0f: %s\n",
                        sceneGraph.name, first, kMapGoalMs, verdict(first, kMapGoalMs), later, kMapGoalMs,
                        verdict(later, kMapGoalMs));
        } else {
            std::printf("%-20s first after start %6.2f ms                      later ones %6.2f ms\n", sceneGraph.name,
                        first, later);
        }
    }

    // The memory each step added, software scene graph.
    const std::vector<Steps>& steps = sceneGraphs[0].steps;
    const auto stepMedian = [&](double Steps::*field) {
        std::vector<double> values;
        for (const Steps& run : steps) {
            values.push_back(run.*field);
        }
        return median(values);
    };
    const double startedMiB = stepMedian(&Steps::started);
    const double panelsMiB = stepMedian(&Steps::panels);
    const double panelsAtRestMiB = stepMedian(&Steps::panelsAtRest);
    const double settingsMiB = stepMedian(&Steps::settings);
    const double libraryMiB = stepMedian(&Steps::library);
    const double atRestMiB = stepMedian(&Steps::atRest);
    std::printf("\nresident by step, software scene graph (medians, MiB)\n"
                "  after start %6.1f\n  both panels %6.1f (%+.1f)\n  panels, at rest %6.1f (%+.1f)   (goal)\n"
                "  Settings    %6.1f (%+.1f)\n  Library     %6.1f (%+.1f)\n  at rest     %6.1f (%+.1f)\n",
                startedMiB, panelsMiB, panelsMiB - startedMiB, panelsAtRestMiB, panelsAtRestMiB - panelsMiB, settingsMiB,
                settingsMiB - panelsAtRestMiB, libraryMiB, libraryMiB - settingsMiB, atRestMiB, atRestMiB - libraryMiB);
    const auto printShares = [](const char* title, const std::vector<ResidentShare>& kinds,
                                const std::vector<ResidentShare>& files) {
        std::printf("\nwhere the resident memory lies %s (last software run)\n", title);
        for (const ResidentShare& share : kinds) {
            std::printf("  %7.1f MiB  %s\n", static_cast<double>(share.kilobytes) / 1024.0, qPrintable(share.what));
        }
        std::printf("the files that hold most of it\n");
        for (const ResidentShare& share : files) {
            std::printf("  %7.1f MiB  %s\n", static_cast<double>(share.kilobytes) / 1024.0, qPrintable(share.what));
        }
    };
    printShares("at rest after both panels", panelsKinds, panelsFiles);
    printShares("at rest after Settings and Library too", restingKinds, restingFiles);
    if (panelsAtRestMiB > kResidentGoalMiB && !panelsKinds.empty()) {
        std::printf("costs most at rest after both panels: %s (%.1f MiB)\n", qPrintable(panelsKinds.front().what),
                    static_cast<double>(panelsKinds.front().kilobytes) / 1024.0);
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    tray.terminate();
    tray.waitForFinished(2000);
    session.stop();
    return 0;
}
