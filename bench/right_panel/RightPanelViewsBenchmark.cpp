// Times the right panel's views on the software scene graph (offscreen platform), over the real
// model with every widget filled (six rings, three months of activity, five events, a playing
// track with a cover):
//   BM_OpenToFirstFrame      from loading the panel's view into a shown window to its first
//                            frame (goal: 16 ms)
//   BM_HeatmapDayRedraw      one day's level changed to the redrawn frame (goal: 4 ms)
//   BM_MusicTickRedraw       the per-second update of the track's times to the redrawn frame
//                            (goal: 2 ms); fails when it made any row or card again
//   BM_IdleWithMusic         three seconds with the panel open and the track ticking once a
//                            second: the process's CPU time over that time, as "cpu_percent"
// The offscreen platform and the window are bench/support's (OffscreenViews.h).
// Run: build/bench/right_panel/right_panel_views_benchmark [benchmark options]
#include "right_panel/RightPanelFixtures.h"

#include "panels/PanelContent.h"
#include "right_panel/views/RightPanelViews.h"
#include "support/OffscreenViews.h"
#include "support/KitEngine.h"
#include "ui/QmlHarness.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace brenlux;

namespace {

std::vector<ActivityMonth> activity(int shift)
{
    std::vector<ActivityMonth> months {test::month("Oct", 5), test::month("Nov", 4), test::month("Dec", 4)};
    int n = shift;
    for (auto& month : months) {
        for (auto& week : month.weeks) {
            for (auto& level : week) {
                level = static_cast<ActivityLevel>(n++ % 5);
            }
        }
    }
    return months;
}

NowPlaying playing(int second)
{
    NowPlaying track = test::track(QStringLiteral("Morning Light"));
    track.elapsed = QStringLiteral("0:%1").arg(second % 60, 2, 10, QLatin1Char('0'));
    track.progress = (second % 200) / 200.0;
    track.artwork = makeArtworkImage(QStringLiteral("bench|cover"), test::coverImage(QColor(200, 120, 60), QColor(90, 40, 20)));
    return track;
}

// The model with every widget filled, motion reduced so that every frame is a final one.
struct Panel {
    test::ModelRig rig {{SettingsWidget::aiUsage, SettingsWidget::activity, SettingsWidget::calendar, SettingsWidget::music}};
    test::KitEngine engine;

    Panel()
    {
        rig.reduce = true;
        prepareRightPanelViews(engine);
        test::fillPanel(*rig.model);
        rig.model->setLiveActivity(activity(0), test::day(2, 1, 3));
        rig.model->setLiveMusic(playing(0));
        rig.present();
        rig.model->setRingFillWithoutAnimation(1);
    }
};

// A shown window with the panel's view, as the app makes it.
std::unique_ptr<bench::ViewWindow> openPanel(Panel& panel)
{
    return std::make_unique<bench::ViewWindow>(
        panel.engine, PanelContent(rightPanelViewUrl(), {{QStringLiteral("rightPanelModel"), panel.rig.model.get()}}),
        QSize(317, 675));
}

QQuickItem* find(const bench::ViewWindow& window, const QString& name)
{
    return test::QmlHarness::findIn(window.host->item(), name);
}

void BM_OpenToFirstFrame(benchmark::State& state)
{
    Panel panel;
    bench::timeOpenToFirstFrame(state, [&panel] { return openPanel(panel); },
                                [](benchmark::State& run, bench::ViewWindow& window) {
                                    if (!find(window, QStringLiteral("mediaPlayerCard"))) {
                                        run.SkipWithError("the media card is missing");
                                    }
                                });
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeatmapDayRedraw(benchmark::State& state)
{
    Panel panel;
    const auto window = openPanel(panel);
    bench::waitForFrame(window->window);
    int shift = 0;
    for (auto _ : state) {
        auto months = activity(0);
        months[1].weeks[2][3] = static_cast<ActivityLevel>(++shift % 5);
        const auto seconds = bench::secondsToFrame(window->window,
                                                   [&] { panel.rig.model->setLiveActivity(months, test::day(2, 1, 3)); });
        if (!seconds) {
            state.SkipWithError("no frame after the change");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_HeatmapDayRedraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MusicTickRedraw(benchmark::State& state)
{
    Panel panel;
    const auto window = openPanel(panel);
    bench::waitForFrame(window->window);
    QQuickItem* row = find(*window, QStringLiteral("row-music"));
    QQuickItem* card = find(*window, QStringLiteral("mediaPlayerCard"));
    QQuickItem* rings = find(*window, QStringLiteral("ringHost-0"));
    int second = 0;
    for (auto _ : state) {
        const auto seconds = bench::secondsToFrame(window->window, [&] { panel.rig.model->setLiveMusic(playing(++second)); });
        if (!seconds) {
            state.SkipWithError("no frame after the tick");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    if (find(*window, QStringLiteral("row-music")) != row || find(*window, QStringLiteral("mediaPlayerCard")) != card
        || find(*window, QStringLiteral("ringHost-0")) != rings) {
        state.SkipWithError("the tick made a row or card again");
    }
}
BENCHMARK(BM_MusicTickRedraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IdleWithMusic(benchmark::State& state)
{
    Panel panel;
    const auto window = openPanel(panel);
    bench::waitForFrame(window->window);
    for (auto _ : state) {
        int second = 0;
        int frames = 0;
        const auto counting = QObject::connect(&window->window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { panel.rig.model->setLiveMusic(playing(++second)); });
        tick.start(1000);
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        QObject::disconnect(counting);
        state.counters["cpu_percent"] = 100 * cpu / (double(wall.nsecsElapsed()) / 1e9);
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_IdleWithMusic)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOffscreenViewBenchmarks(argc, argv);
}
