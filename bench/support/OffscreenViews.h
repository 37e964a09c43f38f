#pragma once

#include "panels/PanelContent.h"
#include "support/FrameTiming.h"
#include "panels/ForcedAppearance.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSize>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace brenlux::bench {

// A shown window holding a panel's view as the app makes it: drawn dark, sized like the panel,
// the view loaded once the window is shown.
struct ViewWindow {
    QQuickWindow window;
    PanelContentHost* host = new PanelContentHost(&window);

    ViewWindow(QQmlEngine& engine, const PanelContent& content, QSize size)
    {
        forceDarkAppearance(window);
        window.resize(size);
        window.show();
        host->load(engine, content);
    }
    ~ViewWindow() { host->clear(); }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;
};

// Runs the event loop until `window` has drawn a frame (at most 5 s).
inline void waitForFrame(QQuickWindow& window)
{
    secondsToFrame(window, [] {});
}

// Times `open` (which makes a shown window with a view) up to the window's first frame. After
// each iteration, untimed, `check` may look at the window (and skip the run with an error),
// then the window is dropped.
inline void timeOpenToFirstFrame(benchmark::State& state, const std::function<std::unique_ptr<ViewWindow>()>& open,
                                 const std::function<void(benchmark::State&, ViewWindow&)>& check = {})
{
    for (auto _ : state) {
        auto window = open();
        waitForFrame(window->window);
        state.PauseTiming();
        if (check) {
            check(state, *window);
        }
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The `main` of a views benchmark: the offscreen platform and the software scene graph, and no
// idle time before a window asks for its next frame (5 ms unless QT_QPA_UPDATE_IDLE_TIME says
// otherwise), so that the benchmarks time the views' own work up to the frame.
inline int runOffscreenViewBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME")) {
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace brenlux::bench
