// Times the panel engine's two hot paths on a real X server (a private Xvfb with openbox), with
// each Qt Quick scene graph in turn: the software one (the app's default) and OpenGL.
//   BM_OpenToFirstFrame  from an open request to the first frame of the panel drawn on screen
//                        (goal with the software scene graph: 8 ms)
//   BM_MorphFrame        one frame of a running morph up to drawing: the spring step, the
//                        surface's update, the render report and the input shape
//   BM_MorphFrameDrawn   the same frame until it is drawn on screen (goal: 2 ms)
//   BM_SpringStep        the spring step alone, without a view
// Run: build/bench/panels/panel_benchmark [benchmark options]
// The scene graph is fixed per process, so the program runs itself once per scene graph and
// prints both results side by side at the end.
#include "panels/PanelCoordinator.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11WindowShaper.h"

#include "app/SceneGraphChoice.h"

#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"
#include "support/KitEngine.h"
#include "support/FrameTiming.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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
    test::KitEngine engine;
    PanelPresentation presentation;
    SidePanelController left(PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize);
    SidePanelController right(PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize);
    const auto shaping = std::make_shared<X11WindowShaper>();
    left.setWindowShaping(shaping);
    right.setWindowShaping(shaping);
    PanelCoordinator coordinator(&left, &right, nullptr, [] { return false; });

    for (auto _ : state) {
        const auto seconds = bench::secondsToFrame(*left.panel(), [&] { coordinator.open(PanelSide::left); }, {}, 2000);
        if (!seconds) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(*seconds);
        coordinator.suspendPanel(PanelSide::left);
        test::waitUntil([&] { return !left.panel()->isExposed(); }, 1000);
    }
}
BENCHMARK(BM_OpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A panel on screen whose morph the benchmark steps by hand.
struct SteppedPanel {
    test::KitEngine engine;
    double now = 0;
    SteppedDriver* driver = nullptr;
    PanelPresentation presentation {[this] { return now; }, [this](PanelPresentation&) {
                                        auto made = std::make_unique<SteppedDriver>();
                                        driver = made.get();
                                        return made;
                                    }};
    SidePanelController left {PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize};
    // The morph runs between these two.
    double low;
    double target;

    explicit SteppedPanel(double lowProgress)
        : low(lowProgress)
        , target(lowProgress)
    {
        left.setWindowShaping(std::make_shared<X11WindowShaper>());
        left.showImmediately();
        test::waitUntil([&] { return left.panel()->isExposed(); }, 2000);
        presentation.animateTo(target);
    }
    ~SteppedPanel() { left.hideImmediately(); }

    // Turns the morph round once it has settled.
    bool needsTurn() const { return !driver->onTick; }
    void turn()
    {
        target = target == 1.0 ? low : 1.0;
        presentation.animateTo(target);
    }
    void step()
    {
        now += 1.0 / 60.0;
        auto tick = driver->onTick;
        tick();
    }
};

void BM_MorphFrame(benchmark::State& state)
{
    SteppedPanel panel(PanelPresentation::kClosedProgress);
    for (auto _ : state) {
        if (panel.needsTurn()) {
            state.PauseTiming();
            panel.turn();
            state.ResumeTiming();
        }
        panel.step();
    }
}
BENCHMARK(BM_MorphFrame)->Unit(benchmark::kMicrosecond);

void BM_MorphFrameDrawn(benchmark::State& state)
{
    // Between open and half open, so that every step changes what is drawn (a closed panel
    // draws nothing and its steps make no frame).
    SteppedPanel panel(0.5);
    for (auto _ : state) {
        // Turned round near either end: at the full panel the outline stops changing (progress
        // past 1 draws the same), and the spring's last small steps are not typical frames.
        if (panel.needsTurn() || std::abs(panel.presentation.progress() - panel.target) < 0.02) {
            panel.turn();
        }
        const auto seconds = bench::secondsToFrame(*panel.left.panel(), [&] { panel.step(); }, {}, 1000);
        if (!seconds) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_MorphFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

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

// Which run this process is: set in the environment of the runs the program starts.
constexpr const char* kRunVariable = "BRENLUX_PANEL_BENCHMARK_OUT";

struct SceneGraph {
    const char* name;
    const char* variable; // nullptr: the app's own choice
    const char* value;
};
constexpr SceneGraph kSceneGraphs[] = {
    {"software", nullptr, nullptr},
    {"opengl", "QSG_RHI_BACKEND", "opengl"},
};

struct Goal {
    const char* benchmark;
    const char* unit;
    double secondsPerUnit;
    std::optional<double> goal; // with the software scene graph, in `unit`
};
const Goal kGoals[] = {
    {"BM_OpenToFirstFrame", "ms", 1e-3, 8.0},
    {"BM_MorphFrame", "us", 1e-6, std::nullopt},
    {"BM_MorphFrameDrawn", "us", 1e-6, 2000.0},
    {"BM_SpringStep", "ns", 1e-9, std::nullopt},
};

int runBenchmarks(int argc, char** argv, const QString& jsonOut)
{
    auto& session = test::x11Session();
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    qputenv("DISPLAY", session.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    brenlux::chooseSceneGraph();

    QByteArray out = "--benchmark_out=" + jsonOut.toLocal8Bit();
    QByteArray format = "--benchmark_out_format=json";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(out.data());
    arguments.push_back(format.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    int result = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&count, arguments.data());
        if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
            result = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    session.stop();
    return result;
}

// Seconds per iteration of each benchmark in a JSON report, by the benchmark's base name.
std::map<QString, double> readReport(const QString& path)
{
    std::map<QString, double> seconds;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return seconds;
    }
    const QJsonArray benchmarks = QJsonDocument::fromJson(file.readAll()).object().value("benchmarks").toArray();
    const std::map<QString, double> units {{"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1.0}};
    for (const QJsonValue& value : benchmarks) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value("name").toString().section(QLatin1Char('/'), 0, 0);
        const auto unit = units.find(entry.value("time_unit").toString());
        if (unit != units.end() && !entry.contains("error_occurred")) {
            seconds[name] = entry.value("real_time").toDouble() * unit->second;
        }
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    test::installPrivateHome();
    if (qEnvironmentVariableIsSet(kRunVariable)) {
        return runBenchmarks(argc, argv, qEnvironmentVariable(kRunVariable));
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir reports;
    std::map<QString, std::map<QString, double>> results; // scene graph, benchmark, seconds
    for (const SceneGraph& sceneGraph : kSceneGraphs) {
        std::printf("\n=== %s scene graph ===\n", sceneGraph.name);
        std::fflush(stdout);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
            environment.remove(QLatin1String(variable));
        }
        if (sceneGraph.variable != nullptr) {
            environment.insert(QLatin1String(sceneGraph.variable), QLatin1String(sceneGraph.value));
        }
        const QString report = reports.filePath(QLatin1String(sceneGraph.name) + QStringLiteral(".json"));
        environment.insert(QLatin1String(kRunVariable), report);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            std::fprintf(stderr, "the %s run failed\n", sceneGraph.name);
            return 1;
        }
        results[QLatin1String(sceneGraph.name)] = readReport(report);
    }

    std::printf("\n%-22s %14s %14s   goal (software)\n", "per iteration", "software", "opengl");
    for (const Goal& goal : kGoals) {
        const QString name = QLatin1String(goal.benchmark);
        QByteArray cells;
        for (const SceneGraph& sceneGraph : kSceneGraphs) {
            const auto& measured = results[QLatin1String(sceneGraph.name)];
            const auto found = measured.find(name);
            cells += found == measured.end()
                         ? QByteArray("             -")
                         : QString::asprintf(" %10.3f %-3s", found->second / goal.secondsPerUnit, goal.unit).toLatin1();
        }
        QByteArray verdict;
        const auto& software = results[QStringLiteral("software")];
        if (goal.goal && software.contains(name)) {
            const double value = software.at(name) / goal.secondsPerUnit;
            verdict = QString::asprintf("<= %g %s: %s", *goal.goal, goal.unit, value <= *goal.goal ? "met" : "MISSED")
                          .toLatin1();
        }
        std::printf("%-22s%s   %s\n", goal.benchmark, cells.constData(), verdict.constData());
    }
    return 0;
}
