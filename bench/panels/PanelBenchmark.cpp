// Times the panel engine's two hot paths on a real X server (a private Xvfb with openbox), with
// each Qt Quick scene graph in turn: the software one (the app's default) and OpenGL.
//   BM_OpenToFirstFrame  from an open request to the first frame of the panel drawn on screen
//                        (goal with the software scene graph: 8 ms)
//   BM_MorphFrame        one frame of a running morph up to drawing: the spring step, the
//                        surface's update, the render report and the input shape
//   BM_MorphFrameDrawn   the same frame until it is drawn on screen (goal: 2 ms)
//   BM_LeftMorphFrameDrawn  the same with the left panel's own views over a model of 50
//                        running apps with icons (goal: 8 ms); it also reports how long each
//                        part of the frame took (polish, synchronising the scene graph, drawing,
//                        showing the drawn frame), and where it misses its goal the summary
//                        names the part that costs most
//   BM_SpringStep        the spring step alone, without a view
// Run: build/bench/panels/panel_benchmark [benchmark options]
// The scene graph is fixed per process, so the program runs itself once per scene graph and
// prints both results side by side at the end.
#include "panels/PanelCoordinator.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11WindowShaper.h"

#include "app/SceneGraphChoice.h"
#include "left_panel/views/LeftPanelViews.h"
#include "support/LeftPanelBenchModel.h"

#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"
#include "support/KitEngine.h"
#include "support/FrameTiming.h"

#include <QApplication>
#include <QElapsedTimer>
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <atomic>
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

// The left panel's model with 50 running apps, each with an icon, the first a browser with tabs.
struct LeftPanelData {
    ManualScheduler scheduler;
    std::unique_ptr<LeftPanelModel> model;

    explicit LeftPanelData(QQmlEngine& engine)
        : model(bench::makeLeftPanelModel(engine, scheduler, 50, true))
    {
    }
    PanelContent content() const
    {
        return PanelContent(leftPanelViewUrl(), {{QStringLiteral("leftPanelModel"), model.get()}});
    }
};

// A panel on screen whose morph the benchmark steps by hand, empty or with the left panel's
// views.
struct SteppedPanel {
    test::KitEngine engine;
    std::unique_ptr<LeftPanelData> data;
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

    explicit SteppedPanel(double lowProgress, bool withContent = false)
        : low(lowProgress)
        , target(lowProgress)
    {
        if (withContent) {
            data = std::make_unique<LeftPanelData>(engine);
            left.setContent(data->content());
        }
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

// When each part of a frame ended, from the window's signals (the software scene graph draws
// on the main thread; with a render thread the parts after polishing are stamped there).
struct FrameParts {
    QElapsedTimer clock;
    std::atomic<qint64> polished {-1};
    std::atomic<qint64> synchronised {-1};
    std::atomic<qint64> drawn {-1};
    std::atomic<qint64> shown {-1};
    std::vector<QMetaObject::Connection> connections;

    explicit FrameParts(QQuickWindow& window)
    {
        const auto stamp = [this](std::atomic<qint64>& part) {
            return [this, &part] {
                if (part.load() < 0) {
                    part = clock.nsecsElapsed();
                }
            };
        };
        connections = {
            QObject::connect(&window, &QQuickWindow::afterAnimating, &window, stamp(polished), Qt::DirectConnection),
            QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, stamp(synchronised),
                             Qt::DirectConnection),
            QObject::connect(&window, &QQuickWindow::afterRendering, &window, stamp(drawn), Qt::DirectConnection),
            QObject::connect(&window, &QQuickWindow::frameSwapped, &window, stamp(shown), Qt::DirectConnection),
        };
    }
    ~FrameParts()
    {
        for (const auto& connection : connections) {
            QObject::disconnect(connection);
        }
    }
    void start()
    {
        polished = synchronised = drawn = shown = -1;
        clock.start();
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

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_LeftMorphFrameDrawn(benchmark::State& state)
{
    SteppedPanel panel(0.5, true);
    if (!panel.left.contentError().isEmpty()) {
        state.SkipWithError(qPrintable(panel.left.contentError()));
        return;
    }
    FrameParts parts(*panel.left.panel());
    // Milliseconds of each part: from the step to the end of polishing (the spring step, the
    // views' bindings and layouts), then to the synchronised scene graph, then drawing, then
    // putting the drawn frame on screen.
    std::vector<double> polish, sync, draw, show;
    for (auto _ : state) {
        if (panel.needsTurn() || std::abs(panel.presentation.progress() - panel.target) < 0.02) {
            panel.turn();
        }
        const auto seconds = bench::secondsToFrame(*panel.left.panel(), [&] {
            parts.start();
            panel.step();
        }, {}, 1000);
        if (!seconds) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(*seconds);
        if (parts.polished >= 0 && parts.synchronised >= parts.polished && parts.drawn >= parts.synchronised
            && parts.shown >= parts.drawn) {
            polish.push_back(double(parts.polished) / 1e6);
            sync.push_back(double(parts.synchronised - parts.polished) / 1e6);
            draw.push_back(double(parts.drawn - parts.synchronised) / 1e6);
            show.push_back(double(parts.shown - parts.drawn) / 1e6);
        }
    }
    state.counters["polish_ms"] = medianOf(polish);
    state.counters["sync_ms"] = medianOf(sync);
    state.counters["draw_ms"] = medianOf(draw);
    state.counters["show_ms"] = medianOf(show);
}
BENCHMARK(BM_LeftMorphFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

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
    {"BM_LeftMorphFrameDrawn", "us", 1e-6, 8000.0},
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

// The parts of a frame a benchmark reports as counters, in milliseconds.
constexpr const char* kFrameParts[] = {"polish_ms", "sync_ms", "draw_ms", "show_ms"};

// Seconds per iteration of each benchmark in a JSON report, by the benchmark's base name, and
// its frame parts as "<name>.<part>" in milliseconds.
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
            for (const char* part : kFrameParts) {
                if (entry.contains(QLatin1String(part))) {
                    seconds[name + QLatin1Char('.') + QLatin1String(part)] = entry.value(QLatin1String(part)).toDouble();
                }
            }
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
    // The parts of the frames that report them, and the part that costs most where a goal is missed.
    for (const Goal& goal : kGoals) {
        const QString name = QLatin1String(goal.benchmark);
        for (const SceneGraph& sceneGraph : kSceneGraphs) {
            const auto& measured = results[QLatin1String(sceneGraph.name)];
            QByteArray line;
            QString largest;
            double largestMs = -1;
            for (const char* part : kFrameParts) {
                const auto found = measured.find(name + QLatin1Char('.') + QLatin1String(part));
                if (found == measured.end()) {
                    continue;
                }
                const QString label = QString::fromLatin1(part).section(QLatin1Char('_'), 0, 0);
                line += QString::asprintf("  %s %.3f ms", qPrintable(label), found->second).toLatin1();
                if (found->second > largestMs) {
                    largestMs = found->second;
                    largest = label;
                }
            }
            if (line.isEmpty()) {
                continue;
            }
            std::printf("%s, %s, median parts:%s\n", goal.benchmark, sceneGraph.name, line.constData());
            const auto total = measured.find(name);
            if (goal.goal && sceneGraph.variable == nullptr && total != measured.end()
                && total->second / goal.secondsPerUnit > *goal.goal) {
                std::printf("  goal missed; costs most: %s (%.3f ms)\n", qPrintable(largest), largestMs);
            }
        }
    }
    return 0;
}
