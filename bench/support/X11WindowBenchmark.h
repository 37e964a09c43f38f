#pragma once

#include "support/FrameTiming.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace brenlux::bench {

// The reopen of a window: each iteration hides `window`, lets the hide land and shows it again,
// timed to its first frame.
inline void timeReopening(benchmark::State& state, QQuickWindow& window)
{
    for (auto _ : state) {
        window.hide();
        QCoreApplication::processEvents();
        const auto seconds = secondsToFrame(window, [&] { window.show(); });
        if (!seconds) {
            state.SkipWithError("no frame");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

// The `main` of a window benchmark: a private home, a private X server (Xvfb with openbox), the
// xcb platform with the software scene graph, and an application with widgets (for menus).
inline int runWindowBenchmarks(int argc, char** argv)
{
    test::installPrivateHome();
    auto& session = test::x11Session();
    if (!session.start()) {
        std::fprintf(stderr, "cannot start the X session: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    qputenv("DISPLAY", session.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_QUICK_BACKEND", "software");
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    session.stop();
    return 0;
}

} // namespace brenlux::bench
