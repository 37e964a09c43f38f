// Cold start of the brenlux executable to its tray icon being embedded, and its resident
// memory a moment later. Runs on a private Xvfb display with openbox and trayer, with a fresh
// temporary home for every run.
//
//   build/bench/app/startup_benchmark [runs]        (default 5 runs)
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
#include <memory>
#include <optional>
#include <vector>

namespace {

using brenlux::test::X11Probe;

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    brenlux::test::installPrivateHome();
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    brenlux::test::XvfbSession session;
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.insert(QStringLiteral("DISPLAY"), session.display());
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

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

    std::vector<double> startMs;
    std::vector<double> rssMb;
    for (int run = 0; run < runs; ++run) {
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

        QProcess brenlux;
        brenlux.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        brenlux.start(QStringLiteral(BRENLUX_EXECUTABLE), {});
        if (!brenlux.waitForStarted(5000)) {
            std::fprintf(stderr, "cannot start %s\n", BRENLUX_EXECUTABLE);
            return 1;
        }
        bool ready = false;
        while (clock.elapsed() < 15000) {
            if (brenlux::test::trayHoldsIconOf(probe, tray.processId(), brenlux.processId())) {
                ready = true;
                break;
            }
            QThread::msleep(2);
        }
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QThread::msleep(1000);
        const qint64 rss = residentKilobytes(brenlux.processId());

        ::kill(static_cast<pid_t>(brenlux.processId()), SIGTERM);
        brenlux.waitForFinished(5000);
        if (!ready) {
            std::fprintf(stderr, "run %d: no tray icon within 15 s\n", run + 1);
            return 1;
        }
        startMs.push_back(elapsed);
        rssMb.push_back(static_cast<double>(rss) / 1024.0);
        std::printf("run %d: tray icon after %.1f ms, resident %.1f MiB\n", run + 1, elapsed, rssMb.back());
    }
    std::printf("median: cold start to tray icon %.1f ms, resident memory %.1f MiB (%d runs)\n", median(startMs),
                median(rssMb), runs);
    tray.terminate();
    tray.waitForFinished(2000);
    session.stop();
    return 0;
}
