// Benchmark, run by hand (not a test): one running-apps inventory refresh with 200 managed
// windows open, on a private Xvfb display with openbox. Goal: under 5 ms.
//   build/bench/system/inventory_benchmark
#include "system/SystemFakes.h"

#include "io/proc/ProcessInfo.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "platform/x11/X11RunningApps.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    brenlux::test::installPrivateHome();
    brenlux::test::XvfbSession session;
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    qputenv("DISPLAY", session.display().toLocal8Bit());
    QCoreApplication app(argc, argv);

    // 20 processes with 10 windows each.
    std::vector<QProcess*> clients;
    for (int i = 0; i < 20; ++i) {
        auto* process = new QProcess;
        process->start(QStringLiteral(BRENLUX_X11_TEST_CLIENT),
                       {"--title", QStringLiteral("bench %1").arg(i), "--class", QStringLiteral("bench%1,Bench%1").arg(i),
                        "--windows", "10"});
        process->waitForStarted();
        clients.push_back(process);
    }
    brenlux::test::X11Probe probe(session.display());
    if (!brenlux::test::waitUntil([&] { return probe.clientList().size() >= 200; }, 20000)) {
        std::fprintf(stderr, "only %lld windows appeared\n", static_cast<long long>(probe.clientList().size()));
        return 1;
    }

    brenlux::DesktopEntryIndex index;
    auto panel = std::make_shared<brenlux::test::FakeLeftPanel>();
    auto source = std::make_shared<brenlux::X11RunningApps>(index);
    brenlux::RunningAppsInventory inventory(panel, source, &brenlux::ProcessInfo::identity, static_cast<qint32>(getpid()),
                                            std::nullopt);
    inventory.start();
    brenlux::test::waitUntil([&] { return panel->rows.size() == 20; }, 5000);

    // Wall time, and the thread's own CPU time (which a busy machine does not inflate).
    const auto cpuNow = [] {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    std::vector<double> times;
    std::vector<double> cpu;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        const double cpuStart = cpuNow();
        timer.start();
        inventory.refresh();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuNow() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = times[times.size() / 2];
    const double p95 = times[times.size() * 95 / 100];
    std::printf("inventory refresh, %lld windows in %lld apps: median %.3f ms, p95 %.3f ms, median CPU %.3f ms "
                "(goal < 5 ms)\n",
                static_cast<long long>(probe.clientList().size()), static_cast<long long>(panel->rows.size()), median, p95,
                cpu[cpu.size() / 2]);

    for (QProcess* process : clients) {
        process->kill();
        process->waitForFinished();
        delete process;
    }
    session.stop();
    return median < 5.0 && panel->rows.size() == 20 ? 0 : 1;
}
