// Times the left panel model's hot path: the running-apps inventory delivers the rows again after
// one app changed (200 apps, ten of them browsers with 200 tabs each, 20 pins), and the panel
// reads what to show. Budget: a median of 2 ms for both together. BM_KeystrokeOverTabs times one
// keystroke over the same apps and their 2,000 tabs as search items: the results and the rows
// the keyboard can focus (no budget of its own; the search results are not cached yet).
// Run: build/bench/left_panel/left_panel_benchmark
#include "fakes/FakeInstance.h"
#include "fakes/FakeLibrary.h"
#include "left_panel/LeftPanelModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace brenlux;

namespace {

constexpr int kApps = 200;
constexpr int kBrowsers = 10;
constexpr int kTabsPerBrowser = 200;
constexpr int kPins = 20;

QList<AppListItem> makeRows()
{
    QList<AppListItem> rows;
    for (int i = 0; i < kApps; ++i) {
        AppListItem row;
        row.id = QStringLiteral("running.%1").arg(i + 1);
        row.name = QStringLiteral("Application %1").arg(i);
        const QString bundle = QStringLiteral("org.example.App%1").arg(i);
        row.pinID = QStringLiteral("app:") + bundle;
        row.icon = AppListIcon {{}, 1.0, QStringLiteral("/usr/share/applications/%1.desktop").arg(bundle), {}};
        row.isRunningInstance = true;
        row.inventoryOrigin = RunningAppRowOrigin {row.id, 1, test::makeApp(i + 1, bundle)};
        if (i < kBrowsers) {
            row.openRoute = AppListItem::OpenRoute::expand;
            row.tabSource = bundle;
            for (int t = 1; t <= kTabsPerBrowser; ++t) {
                AppListChild tab;
                tab.id = QStringLiteral("browser.%1.1.%2").arg(bundle).arg(t);
                tab.title = QStringLiteral("A page with a long enough title, number %1").arg(t);
                tab.subtitle = QStringLiteral("site%1.example.org").arg(t);
                tab.kind = AppListChild::Kind::tab;
                tab.icon = AppListIcon {{}, 1.0, {}, tab.subtitle};
                row.items.append(tab);
            }
        }
        rows.append(row);
    }
    return rows;
}

void BM_RowsChangedThenDisplay(benchmark::State& state)
{
    auto library = std::make_shared<test::FakeLibrary>();
    for (int i = 0; i < kPins; ++i) {
        LeftPanelSearchItem pin;
        pin.pinID = QStringLiteral("app:org.example.App%1").arg(kApps - 1 - i * 7);
        pin.id = QStringLiteral("pinned:") + *pin.pinID;
        pin.title = QStringLiteral("Pinned %1").arg(i);
        library->pinned.append(pin);
    }
    ManualScheduler scheduler;
    LeftPanelModel model(LeftPanelContent::empty(), {}, library, library, library, scheduler);
    QList<AppListItem> rows = makeRows();
    model.updateDiscoveredApps(rows);
    int flip = 0;
    for (auto _ : state) {
        // One app changed its tabs line: the whole list comes again, as the inventory sends it.
        rows[kApps / 2].tabsLine = (++flip % 2) != 0 ? std::optional<QString>(QStringLiteral("No open tabs."))
                                                     : std::nullopt;
        model.updateDiscoveredApps(rows);
        const LeftPanelDisplay display = model.display();
        benchmark::DoNotOptimize(display.panelHeight());
    }
}
BENCHMARK(BM_RowsChangedThenDisplay)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeystrokeOverTabs(benchmark::State& state)
{
    ManualScheduler scheduler;
    LeftPanelModel model(LeftPanelContent::empty(), {}, nullptr, nullptr, nullptr, scheduler);
    model.searchTabAction = [](const LeftPanelSearchItem&) { return std::function<void()>([] {}); };
    const QList<AppListItem> rows = makeRows();
    QList<LeftPanelSearchItem> corpus;
    QList<LeftPanelSearchItem> tabs;
    for (const AppListItem& row : rows) {
        corpus.append({row.id, row.name, std::nullopt, row.icon, LeftPanelResultKind::app, std::nullopt, row.pinID});
        for (const AppListChild& child : row.items) {
            LeftPanelSearchItem tab {child.id, child.title, child.subtitle, child.icon, LeftPanelResultKind::tab};
            tab.tabOrigin = SearchTabOrigin {1};
            tabs.append(tab);
        }
    }
    model.setRunningAppSearch(corpus);
    model.updateDiscoveredApps(rows);
    model.setSearchTabs(tabs);
    int flip = 0;
    for (auto _ : state) {
        model.setQuery((++flip % 2) != 0 ? QStringLiteral("site1") : QStringLiteral("site12"));
        benchmark::DoNotOptimize(model.display().items.size());
        benchmark::DoNotOptimize(model.keyboardRows().size());
    }
}
BENCHMARK(BM_KeystrokeOverTabs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
