// Times the panel engine's two hot paths on a real X server (a private Xvfb with openbox):
//   BM_OpenToFirstFrame  from an open request to the first frame of the panel drawn on screen
//                        (budget: one frame at 60 Hz, 16.7 ms)
//   BM_MorphFrame        one frame of a running morph: the spring step, the surface's update,
//                        the render report and the input shape (budget: well under 1 ms)
//   BM_SpringStep        the spring step alone, without a view
// Run: build/bench/panels/panel_benchmark
#include "panels/PanelCoordinator.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11WindowShaper.h"

#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"
#include "ui/UiModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace brenlux;

namespace {

// A frame driver the benchmark steps by hand.
struct SteppedDriver final : MorphFrameDriver {
    FrameCallback onTick;
    MorphDriverStart start(const std::optional<QString>&, FrameCallback callback) override
    {
        onTick = std::move(callback);
        return MorphDriverStart::ok();
    }
    void stop() override { onTick = nullptr; }
    std::optional<MorphDriverError> retarget(const std::optional<QString>&) override { return std::nullopt; }
};

void BM_OpenToFirstFrame(benchmark::State& state)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    PanelPresentation presentation;
    SidePanelController left(PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize);
    SidePanelController right(PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize);
    const auto shaping = std::make_shared<X11WindowShaper>();
    left.setWindowShaping(shaping);
    right.setWindowShaping(shaping);
    PanelCoordinator coordinator(&left, &right, nullptr, [] { return false; });
    bool drawn = false;
    QObject::connect(left.panel(), &QQuickWindow::frameSwapped, [&] { drawn = true; });

    for (auto _ : state) {
        drawn = false;
        QElapsedTimer timer;
        timer.start();
        coordinator.open(PanelSide::left);
        test::waitUntil([&] { return drawn; }, 2000);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!drawn) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        coordinator.suspendPanel(PanelSide::left);
        test::waitUntil([&] { return !left.panel()->isExposed(); }, 1000);
    }
}
BENCHMARK(BM_OpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_MorphFrame(benchmark::State& state)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    double now = 0;
    SteppedDriver* driver = nullptr;
    PanelPresentation presentation([&] { return now; }, [&](PanelPresentation&) {
        auto made = std::make_unique<SteppedDriver>();
        driver = made.get();
        return made;
    });
    SidePanelController left(PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize);
    left.setWindowShaping(std::make_shared<X11WindowShaper>());
    left.showImmediately();
    test::waitUntil([&] { return left.panel()->isExposed(); }, 2000);

    double target = PanelPresentation::kClosedProgress;
    presentation.animateTo(target);
    for (auto _ : state) {
        if (!driver->onTick) {
            target = target == 1.0 ? PanelPresentation::kClosedProgress : 1.0;
            state.PauseTiming();
            presentation.animateTo(target);
            state.ResumeTiming();
        }
        now += 1.0 / 60.0;
        auto tick = driver->onTick;
        tick();
    }
    left.hideImmediately();
}
BENCHMARK(BM_MorphFrame)->Unit(benchmark::kMicrosecond);

void BM_SpringStep(benchmark::State& state)
{
    double now = 0;
    SteppedDriver* driver = nullptr;
    PanelPresentation presentation([&] { return now; }, [&](PanelPresentation&) {
        auto made = std::make_unique<SteppedDriver>();
        driver = made.get();
        return made;
    });
    double target = 1.0;
    presentation.animateTo(target);
    for (auto _ : state) {
        if (!driver->onTick) {
            target = target == 1.0 ? 0.0 : 1.0;
            presentation.animateTo(target);
        }
        now += 1.0 / 60.0;
        auto tick = driver->onTick;
        tick();
    }
}
BENCHMARK(BM_SpringStep)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    test::installPrivateHome();
    auto& session = test::x11Session();
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    qputenv("DISPLAY", session.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            result = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    session.stop();
    return result;
}
