// Times one keystroke in the left panel over 100,000 items: 1,000 running apps, 49,000 live
// browser tabs, 30,000 recents and 20,000 pins. A keystroke sets the query, then the panel reads
// what to show and the rows the keyboard can reach. Budget: a median of 5 ms in each of the All
// (apps and tabs), Recents and Pinned sections. The Keystroke cases add and remove one letter
// (the second time round, the model finds both queries' results kept); BM_TypingInAll types a
// word one letter at a time, each query new (goal: 4 ms median; the first letters match every
// item), and BM_TypingInAllResultsOnly leaves the keyboard's rows out of it. BM_IndexBuild times
// the search index built again on the main thread after the tabs changed;
// BM_TabListChangeOffMainThread times the main thread's longest slice while a 50,000-tab list
// changes and the index is built on a worker (goal: 4 ms). The AtScale cases give typing and
// index build at 1,000, 10,000 and 100,000 items. BM_FzfFilterExact runs `fzf --filter --exact`
// for the same query over the same 100,000 items written one per line to a text file, as a
// comparison (skipped when fzf is missing; scripts/setup installs it).
// Run: build/bench/left_panel/left_panel_benchmark --benchmark_filter=Keystroke|Typing|IndexBuild|TabList|Fzf
#include "ScaleCorpus.h"

#include "core/SerialQueue.h"
#include "left_panel/LeftPanelModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <time.h>

using namespace brenlux;
using namespace brenlux::bench;

namespace {

// Two queries typed one after the other: a keystroke adds or removes their last letter.
const QString kShorter = QStringLiteral("planni");
const QString kLonger = QStringLiteral("plannin");

void keystrokes(benchmark::State& state, LeftPanelSection section)
{
    ManualScheduler scheduler;
    const auto model = makeModel(scheduler);
    model->showSection(section);
    model->setQuery(kShorter);
    benchmark::DoNotOptimize(model->display().items.size()); // the index, built once
    int flip = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        model->setQuery((++flip % 2) != 0 ? kLonger : kShorter);
        const LeftPanelDisplay display = model->display();
        shown = display.items.size();
        for (const LeftPanelRecentGroup& group : display.recents) {
            shown += group.entries.size();
        }
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(model->keyboardRows().size());
    }
    state.counters["shown"] = static_cast<double>(shown);
}

// Typing a word letter by letter, then starting over: more queries than the model keeps
// results for, so no keystroke finds its query's results kept, and each new letter narrows
// the results of the one before (the first letter searches every item).
void BM_TypingInAll(benchmark::State& state)
{
    ManualScheduler scheduler;
    const auto model = makeModel(scheduler);
    model->showSection(LeftPanelSection::all);
    benchmark::DoNotOptimize(model->searchResults().size()); // the index, built before the first keystroke
    const QString word = QStringLiteral("planning part");
    qsizetype typed = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        typed = typed % word.size() + 1;
        model->setQuery(word.left(typed));
        shown = model->display().items.size();
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(model->keyboardRows().size());
    }
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_TypingInAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// BM_TypingInAll with the running apps' activation set, as in the app: each app result then
// counts as a running app row for the keyboard.
void BM_TypingInAllWithAppActivation(benchmark::State& state)
{
    ManualScheduler scheduler;
    const auto model = makeModel(scheduler);
    model->activateApp = [](const QString&) {};
    model->showSection(LeftPanelSection::all);
    benchmark::DoNotOptimize(model->searchResults().size()); // the index, built before the first keystroke
    const QString word = QStringLiteral("planning part");
    qsizetype typed = 0;
    for (auto _ : state) {
        typed = typed % word.size() + 1;
        model->setQuery(word.left(typed));
        benchmark::DoNotOptimize(model->display().items.size());
        benchmark::DoNotOptimize(model->keyboardRows().size());
    }
}
BENCHMARK(BM_TypingInAllWithAppActivation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// BM_TypingInAll without the keyboard's rows: the query set and the panel's results read, to
// show how the cost of a keystroke divides.
void BM_TypingInAllResultsOnly(benchmark::State& state)
{
    ManualScheduler scheduler;
    const auto model = makeModel(scheduler);
    model->showSection(LeftPanelSection::all);
    benchmark::DoNotOptimize(model->searchResults().size()); // the index, built before the first keystroke
    const QString word = QStringLiteral("planning part");
    qsizetype typed = 0;
    for (auto _ : state) {
        typed = typed % word.size() + 1;
        model->setQuery(word.left(typed));
        benchmark::DoNotOptimize(model->display().items.size());
    }
}
BENCHMARK(BM_TypingInAllResultsOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeystrokeInAll(benchmark::State& state)
{
    keystrokes(state, LeftPanelSection::all);
}
BENCHMARK(BM_KeystrokeInAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeystrokeInRecents(benchmark::State& state)
{
    keystrokes(state, LeftPanelSection::recents);
}
BENCHMARK(BM_KeystrokeInRecents)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeystrokeInPinned(benchmark::State& state)
{
    keystrokes(state, LeftPanelSection::pinned);
}
BENCHMARK(BM_KeystrokeInPinned)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IndexBuild(benchmark::State& state)
{
    ManualScheduler scheduler;
    const auto model = makeModel(scheduler);
    QList<LeftPanelSearchItem> tabs = corpus().tabs;
    model->setQuery(kShorter);
    int flip = 0;
    for (auto _ : state) {
        // A tab's title changed: the index is dropped and built again by the next results.
        tabs[0].title = (++flip % 2) != 0 ? QStringLiteral("Changed") : corpus().tabs[0].title;
        model->setSearchTabs(tabs);
        benchmark::DoNotOptimize(model->searchResults().size());
    }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A tab list of 50,000 that changes once a second, with the index built on a worker: per change,
// the longest time the main thread is busy at once for it (its processor time), as the iteration
// time. The slices are
// storing the new list (which starts the build), reading the panel while the build runs (the last
// whole index answers), each pass of the event loop until the new index is in (the swap), and
// reading the panel from the new index. Budget: 4 ms. build_ms is the wall time to the swap.
void BM_TabListChangeOffMainThread(benchmark::State& state)
{
    ManualScheduler scheduler;
    const auto model = makeModel(scheduler);
    SerialQueue queue(QStringLiteral("bench.left-panel-search"));
    model->buildSearchIndexOn(&queue);
    QList<LeftPanelSearchItem> tabs = corpus().tabs;
    for (int i = kTabs; i < 50000; ++i) {
        LeftPanelSearchItem tab = tabs[i % kTabs];
        tab.id = QStringLiteral("browser.org.example.Browser.2.%1").arg(i + 1);
        tabs.append(tab);
    }
    model->showSection(LeftPanelSection::all);
    model->setQuery(kShorter);
    // The main thread's own processor time: on a loaded machine the wall time of a slice also
    // counts the time other processes held the core.
    const auto threadTime = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    };
    const auto timed = [&](const std::function<void()>& work) {
        const qint64 start = threadTime();
        work();
        return threadTime() - start;
    };
    const auto waitForIndex = [&](qint64& longest) {
        while (!model->hasSearchIndex()) {
            longest = std::max(longest, timed([] { QCoreApplication::processEvents(); }));
            QThread::usleep(100);
        }
    };
    const auto readPanel = [&] {
        benchmark::DoNotOptimize(model->display().items.size());
        benchmark::DoNotOptimize(model->keyboardRows().size());
    };
    model->setSearchTabs(tabs);
    qint64 ignored = 0;
    waitForIndex(ignored);
    int flip = 0;
    qint64 stores = 0, meanwhile = 0, swaps = 0, reads = 0;
    double built = 0;
    for (auto _ : state) {
        ++flip;
        tabs[(flip * 7919) % tabs.size()].title = (flip % 2) != 0 ? QStringLiteral("Changed") : corpus().tabs[0].title;
        QElapsedTimer wall;
        wall.start();
        const qint64 store = timed([&] { model->setSearchTabs(tabs); });
        const qint64 during = timed(readPanel);
        qint64 swap = 0;
        waitForIndex(swap);
        built += static_cast<double>(wall.nsecsElapsed()) / 1e6;
        const qint64 after = timed(readPanel);
        stores = std::max(stores, store);
        meanwhile = std::max(meanwhile, during);
        swaps = std::max(swaps, swap);
        reads = std::max(reads, after);
        state.SetIterationTime(static_cast<double>(std::max({store, during, swap, after})) / 1e9);
    }
    state.counters["store_max_ms"] = static_cast<double>(stores) / 1e6;
    state.counters["read_during_build_max_ms"] = static_cast<double>(meanwhile) / 1e6;
    state.counters["event_pass_max_ms"] = static_cast<double>(swaps) / 1e6;
    state.counters["read_after_swap_max_ms"] = static_cast<double>(reads) / 1e6;
    state.counters["build_ms"] = built / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_TabListChangeOffMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// How the cost grows: typing (as in BM_TypingInAll) and the index build (as in BM_IndexBuild) over
// an index of 1,000, 10,000 and 100,000 items, one in fifty a running app, the rest live tabs.
struct ScaledIndex {
    QList<LeftPanelSearchItem> apps;
    QList<LeftPanelSearchItem> tabs;
    explicit ScaledIndex(qsizetype items)
    {
        const Corpus& c = corpus();
        for (qsizetype i = 0; i < items; ++i) {
            if (i % 50 == 0) {
                LeftPanelSearchItem app = c.apps[(i / 50) % kApps];
                app.id = QStringLiteral("running.%1").arg(i + 1);
                apps.append(app);
            } else {
                LeftPanelSearchItem tab = c.tabs[i % kTabs];
                tab.id = QStringLiteral("browser.org.example.Browser.1.%1").arg(i + 1);
                tabs.append(tab);
            }
        }
    }
};

std::unique_ptr<LeftPanelModel> makeScaledModel(ManualScheduler& scheduler, const ScaledIndex& index)
{
    auto model = std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, nullptr,
                                                  nullptr, nullptr, scheduler);
    model->searchTabAction = [](const LeftPanelSearchItem&) { return std::function<void()>([] {}); };
    model->setSearchCorpus(index.apps);
    model->setSearchTabs(index.tabs);
    return model;
}

void BM_TypingAtScale(benchmark::State& state)
{
    ManualScheduler scheduler;
    const ScaledIndex index(state.range(0));
    const auto model = makeScaledModel(scheduler, index);
    model->showSection(LeftPanelSection::all);
    benchmark::DoNotOptimize(model->searchResults().size()); // the index, built before the first keystroke
    const QString word = QStringLiteral("planning part");
    qsizetype typed = 0;
    for (auto _ : state) {
        typed = typed % word.size() + 1;
        model->setQuery(word.left(typed));
        benchmark::DoNotOptimize(model->display().items.size());
        benchmark::DoNotOptimize(model->keyboardRows().size());
    }
}
BENCHMARK(BM_TypingAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_IndexBuildAtScale(benchmark::State& state)
{
    ManualScheduler scheduler;
    const ScaledIndex index(state.range(0));
    const auto model = makeScaledModel(scheduler, index);
    QList<LeftPanelSearchItem> tabs = index.tabs;
    model->setQuery(kShorter);
    int flip = 0;
    for (auto _ : state) {
        tabs[0].title = (++flip % 2) != 0 ? QStringLiteral("Changed") : index.tabs[0].title;
        model->setSearchTabs(tabs);
        benchmark::DoNotOptimize(model->searchResults().size());
    }
}
BENCHMARK(BM_IndexBuildAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FzfFilterExact(benchmark::State& state)
{
    const QString fzf = QStandardPaths::findExecutable(QStringLiteral("fzf"));
    if (fzf.isEmpty()) {
        state.SkipWithError("fzf is not installed (scripts/setup installs it)");
        return;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("items.txt")));
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the items file cannot be written");
        return;
    }
    corpus().writeLines(file);
    file.close();
    int flip = 0;
    qsizetype matched = 0;
    for (auto _ : state) {
        QProcess process;
        process.setStandardInputFile(file.fileName());
        process.start(fzf, {QStringLiteral("--filter"), (++flip % 2) != 0 ? kLonger : kShorter,
                            QStringLiteral("--exact")});
        process.waitForFinished(-1);
        matched = process.readAllStandardOutput().count('\n');
    }
    state.counters["matched"] = static_cast<double>(matched);
}
BENCHMARK(BM_FzfFilterExact)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
