// Times one pointer move over a list of 50 pinned rows in the real left panel view (software
// scene graph, offscreen) until the window is drawn again with the hover plate behind the row
// under the pointer. Budget: a median of 4 ms.
// Run: build/bench/left_panel/left_panel_hover_benchmark
#include "ui/QmlHarness.h"
#include "fakes/FakeLibrary.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "panels/PanelContent.h"
#include "support/OffscreenViews.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace brenlux;

namespace {

void BM_PointerMoveToRedrawnPlate(benchmark::State& state)
{
    auto library = std::make_shared<test::FakeLibrary>();
    for (int n = 1; n <= 50; ++n) {
        LeftPanelSearchItem item;
        item.id = QStringLiteral("pinned:app:pin%1").arg(n);
        item.title = QStringLiteral("Pinned item number %1").arg(n);
        item.pinID = QStringLiteral("app:pin%1").arg(n);
        item.icon = AppListIcon {QStringLiteral("asset")};
        library->pinned.append(item);
    }
    LeftPanelModel model(LeftPanelContent::empty(), {}, library, library, library);
    model.openPinnedApp = [](const QString&) {};
    model.reduceMotion = [] { return true; };
    QQmlEngine engine;
    setLeftPanelViewsExtension(registerWorkspaceViews);
    prepareLeftPanelViews(engine);
    QQuickWindow window;
    window.resize(317, 832);
    PanelContentHost host(&window);
    if (host.load(engine, PanelContent(leftPanelViewUrl(), {{"leftPanelModel", &model}}))) {
        state.SkipWithError("the view did not load");
        return;
    }
    window.show();
    model.panelWillOpen();
    model.showSection(LeftPanelSection::pinned);
    QTest::qWait(50);
    QQuickItem* first = test::QmlHarness::findIn(host.item(), QStringLiteral("resultRow:pinned:app:pin2"));
    QQuickItem* second = test::QmlHarness::findIn(host.item(), QStringLiteral("resultRow:pinned:app:pin3"));
    QQuickItem* plate = test::QmlHarness::findIn(host.item(), QStringLiteral("hoverPlate"));
    if (first == nullptr || second == nullptr || plate == nullptr) {
        state.SkipWithError("rows not found");
        return;
    }
    const QPoint points[] = {first->mapToScene(QPointF(40, 10)).toPoint(), second->mapToScene(QPointF(40, 10)).toPoint()};
    int turn = 0;
    for (auto _ : state) {
        QTest::mouseMove(&window, points[turn++ % 2]);
        const QImage drawn = window.grabWindow();
        benchmark::DoNotOptimize(drawn.constBits());
    }
    if (!plate->isVisible()) {
        state.SkipWithError("no plate was drawn");
    }
}
BENCHMARK(BM_PointerMoveToRedrawnPlate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOffscreenViewBenchmarks(argc, argv);
}
