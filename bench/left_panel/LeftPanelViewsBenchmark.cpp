// Times the left panel's views on the software scene graph (offscreen platform), over the real
// model with 50 running apps that have icons (unless a line says otherwise):
//   BM_OpenToFirstFrame        from loading the panel's view into a shown window to its first
//                              frame (goal: 16 ms)
//   BM_KeystrokeToRedrawnResults  from one key typed into the search field to the first frame
//                              that shows the new results (motion reduced, so that frame is the
//                              final one)
//   BM_StripScrollFrame        one touchpad step over the strip of other apps under an opened
//                              browser (49 icons) to the redrawn frame (goal: 4 ms)
//   BM_TypingToRedrawnPanelAtScale  over 100,000 items (1,000 running apps, 49,000 live tabs,
//                              30,000 recents, 20,000 pins, as in KeystrokeBenchmark; the pins and
//                              recents held by the library model, as the app has them), a word typed
//                              into the search field one letter at a time, each letter to the
//                              first frame that shows its results (goal: 16 ms median; the first
//                              letters match every app and tab)
//   BM_FirstLetterInAll        over 200 running apps, the first letter typed into the empty
//                              search field of the All section to the first frame that shows
//                              its results, and the field emptied again untimed
//   BM_FirstLetterInRecents    over 500 recents of one day (300 tabs, 200 apps) held by the
//                              library model, the first letter typed in the Recents section to
//                              the redrawn panel (goal: 16 ms)
//   BM_SwitchToRecents         over 800 recents of one day (480 tabs, 320 apps) held by the
//                              library model, the panel switched from the All section to Recents,
//                              to the redrawn panel, and back to All untimed (goal: 16 ms)
// The offscreen platform and the window are bench/support's (OffscreenViews.h).
// Run: build/bench/left_panel/left_panel_views_benchmark [benchmark options]
#include "ScaleCorpus.h"
#include "ui/QmlHarness.h"
#include "support/LeftPanelBenchModel.h"
#include "left_panel/LeftPanelRows.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/views/AppIconCache.h"
#include "left_panel/views/LeftPanelViews.h"
#include "library/LibraryModel.h"
#include "workspaces/WorkspaceViews.h"
#include "panels/PanelContent.h"
#include "support/KitEngine.h"
#include "support/OffscreenViews.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace brenlux;

namespace {

constexpr int kApps = 50;

// The model with 50 running apps (or `apps`), each with an icon, motion reduced.
struct Panel {
    ManualScheduler scheduler;
    test::KitEngine engine;
    std::unique_ptr<LeftPanelModel> model;

    // `browserFirst`: the first app is a browser with 8 tabs, which opens into its tabs with the
    // strip of the other apps under them.
    explicit Panel(bool browserFirst = false, int apps = kApps)
        : model(bench::makeLeftPanelModel(engine, scheduler, apps, browserFirst))
    {
    }
};

// The library model holding the corpus's pins and recents.
LibraryOverviewContent libraryContent(const test::FakeLibrary& items)
{
    const LibraryApp browser {QStringLiteral("org.example.Browser"), QStringLiteral("Browser"), AppListIcon {}};
    LibraryOverviewContent content;
    content.pinned.reserve(items.pinned.size());
    for (const LeftPanelSearchItem& pin : items.pinned) {
        content.pinned.append({*pin.pinID, pin.title, pin.subtitle, browser, LibraryPinnedKind::tab,
                               QStringLiteral("Pinned today"), std::nullopt});
    }
    content.recents.reserve(items.recents.size());
    for (const LeftPanelRecentEntry& entry : items.recents) {
        LibraryRecentItem recent {entry.id, entry.title, browser, entry.source, entry.timeAgo, LibraryPinnedKind::tab};
        recent.day = LibraryRecentDay(int(entry.day));
        recent.url = entry.url;
        recent.browserBundle = entry.browserBundle;
        content.recents.append(recent);
    }
    return content;
}

// The model over the 100,000 items, with the library model as its pins, recents and workspaces
// and the search index built on a worker, as the app has it; motion reduced.
struct PanelAtScale {
    ManualScheduler scheduler;
    ManualClock clock;
    SerialQueue queue {QStringLiteral("bench.left-panel-search")};
    std::shared_ptr<LibraryModel> library;
    std::unique_ptr<LeftPanelModel> model;
    test::KitEngine engine;

    PanelAtScale()
        : library(std::make_shared<LibraryModel>(libraryContent(*bench::corpus().library), LibraryWorkspaceCandidates {},
                                                 clock, scheduler))
    {
        bench::useDrawnIcons();
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(engine);
        model = bench::makeModelOver(library, scheduler, [this](LeftPanelModel& m) {
            m.reduceMotion = [] { return true; };
            m.buildSearchIndexOn(&queue);
            m.activateApp = [](const QString&) {};
        });
        while (!model->hasSearchIndex()) {
            QCoreApplication::processEvents();
            QThread::usleep(100);
        }
    }
};

// A shown window with the panel's view, as the app makes it.
std::unique_ptr<bench::ViewWindow> openPanel(Panel& panel)
{
    return std::make_unique<bench::ViewWindow>(
        panel.engine, PanelContent(leftPanelViewUrl(), {{QStringLiteral("leftPanelModel"), panel.model.get()}}),
        QSize(317, 832));
}

void BM_OpenToFirstFrame(benchmark::State& state)
{
    Panel panel;
    bench::timeOpenToFirstFrame(state, [&panel] { return openPanel(panel); });
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeystrokeToRedrawnResults(benchmark::State& state)
{
    Panel panel;
    const auto window = openPanel(panel);
    bench::waitForFrame(window->window);
    panel.model->setQuery(QStringLiteral("application "));
    panel.model->requestSearchFocus();
    bench::waitForFrame(window->window);
    bool typed = false;
    for (auto _ : state) {
        // "1" and Backspace in turn: the results change with every key.
        const int key = typed ? Qt::Key_Backspace : Qt::Key_1;
        const QString text = typed ? QString() : QStringLiteral("1");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QGuiApplication::sendEvent(&window->window, &press);
        QGuiApplication::sendEvent(&window->window, &release);
        bench::waitForFrame(window->window);
        typed = !typed;
    }
    if (panel.model->query() != QStringLiteral("application ") && panel.model->query() != QStringLiteral("application 1")) {
        state.SkipWithError("the keys did not reach the search field");
    }
}
BENCHMARK(BM_KeystrokeToRedrawnResults)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StripScrollFrame(benchmark::State& state)
{
    Panel panel(true);
    const auto window = openPanel(panel);
    bench::waitForFrame(window->window);
    QQuickItem* browser = test::QmlHarness::findIn(window->host->item(), QStringLiteral("appRow:running.1"));
    if (browser == nullptr) {
        state.SkipWithError("no browser row");
        return;
    }
    const QPoint onRow = browser->mapToScene(QPointF(browser->width() / 2, browser->height() / 2)).toPoint();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, onRow, window->window.mapToGlobal(onRow), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&window->window, &click);
    }
    bench::waitForFrame(window->window);
    QQuickItem* strip = test::QmlHarness::findIn(window->host->item(), QStringLiteral("appStrip"));
    if (strip == nullptr || !strip->isVisible()) {
        state.SkipWithError("the browser did not open into its tabs and strip");
        return;
    }
    const QPoint centre = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint();
    const auto swipe = [&](Qt::ScrollPhase phase, QPoint pixels) {
        QWheelEvent event(centre, window->window.mapToGlobal(centre), pixels, pixels * 8, Qt::NoButton, Qt::NoModifier,
                          phase, false);
        QGuiApplication::sendEvent(&window->window, &event);
    };
    swipe(Qt::ScrollBegin, {});
    int step = 0;
    double farthest = 0;
    for (auto _ : state) {
        // Forth and back over the strip, 20 pixels a step.
        swipe(Qt::ScrollUpdate, QPoint((step++ / 10) % 2 == 0 ? -20 : 20, 0));
        bench::waitForFrame(window->window);
        farthest = std::max(farthest, strip->property("contentX").toDouble());
    }
    swipe(Qt::ScrollEnd, {});
    if (farthest <= 0) {
        state.SkipWithError("the strip did not scroll");
    }
}
BENCHMARK(BM_StripScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One letter typed into the search field of the panel's window (key press and release), and the
// wait for the frame after it: functions of their own, so that a profiler can count each letter's
// work apart from the set-up (valgrind --tool=callgrind --toggle-collect='*typeLetter*'
// --toggle-collect='*awaitRedraw*').
[[gnu::noinline]] void typeLetter(QQuickWindow& window, QChar letter)
{
    const int key = letter == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_A) + (letter.unicode() - 'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
    QGuiApplication::sendEvent(&window, &press);
    QGuiApplication::sendEvent(&window, &release);
}

[[gnu::noinline]] void awaitRedraw(QQuickWindow& window)
{
    bench::waitForFrame(window);
}

void BM_TypingToRedrawnPanelAtScale(benchmark::State& state)
{
    PanelAtScale panel;
    const auto window = std::make_unique<bench::ViewWindow>(
        panel.engine, PanelContent(leftPanelViewUrl(), {{QStringLiteral("leftPanelModel"), panel.model.get()}}),
        QSize(317, 832));
    bench::waitForFrame(window->window);
    panel.model->requestSearchFocus();
    bench::waitForFrame(window->window);
    const QString word = QStringLiteral("planning part");
    qsizetype typed = 0;
    // How a letter's time divides: the key delivered (the model and the panel's data updated)
    // and the frame after it (the views laid out and drawn).
    double keyMs = 0;
    double frameMs = 0;
    QElapsedTimer split;
    for (auto _ : state) {
        if (typed == word.size()) {
            // The word is done: the field is emptied (untimed) and the word typed again.
            state.PauseTiming();
            panel.model->setQuery(QString());
            bench::waitForFrame(window->window);
            typed = 0;
            state.ResumeTiming();
        }
        split.start();
        typeLetter(window->window, word.at(typed++));
        keyMs += static_cast<double>(split.nsecsElapsed()) / 1e6;
        split.start();
        awaitRedraw(window->window);
        frameMs += static_cast<double>(split.nsecsElapsed()) / 1e6;
    }
    state.counters["key_ms"] = keyMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / static_cast<double>(state.iterations());
    if (panel.model->query() != word.left(typed)) {
        state.SkipWithError("the keys did not reach the search field");
    }
    state.counters["shown"] = static_cast<double>(panel.model->display().items.size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_TypingToRedrawnPanelAtScale)->Unit(benchmark::kMillisecond)->Iterations(26)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first letter of a search typed into the emptied field, to the redrawn panel; the field
// is emptied again (untimed) before the next letter.
void timeFirstLetters(benchmark::State& state, LeftPanelModel& model, QQuickWindow& window, QChar letter)
{
    model.requestSearchFocus();
    bench::waitForFrame(window);
    for (auto _ : state) {
        typeLetter(window, letter);
        awaitRedraw(window);
        state.PauseTiming();
        if (model.query() != QString(letter)) {
            state.SkipWithError("the key did not reach the search field");
            break;
        }
        model.setQuery(QString());
        bench::waitForFrame(window);
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 16;
}

void BM_FirstLetterInAll(benchmark::State& state)
{
    Panel panel(false, 200);
    const auto window = openPanel(panel);
    bench::waitForFrame(window->window);
    timeFirstLetters(state, *panel.model, window->window, QLatin1Char('a'));
    state.counters["shown"] = static_cast<double>(panel.model->display().items.size());
}
BENCHMARK(BM_FirstLetterInAll)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// `count` visits of today in the library model: three tabs for every two apps, newest first.
LibraryOverviewContent oneDayOfRecents(int count = 500)
{
    const LibraryApp browser {QStringLiteral("org.example.Browser"), QStringLiteral("Browser"), AppListIcon {}};
    LibraryOverviewContent content;
    for (int i = 0; i < count; ++i) {
        const bool tab = i % 5 < 3;
        LibraryRecentItem recent;
        recent.id = tab ? QStringLiteral("recent-tab.%1").arg(i) : QStringLiteral("recent-app.%1").arg(i);
        recent.title = bench::title(i + 13);
        recent.source = tab ? bench::host(i) : QStringLiteral("App");
        recent.timeAgo = QStringLiteral("%1:%2").arg(10 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0'));
        recent.kind = tab ? LibraryPinnedKind::tab : LibraryPinnedKind::app;
        recent.day = LibraryRecentDay::today;
        if (tab) {
            recent.app = browser;
            recent.url = QStringLiteral("https://%1/page/%2").arg(bench::host(i)).arg(i);
            recent.browserBundle = browser.id;
            recent.pinID = QStringLiteral("tab:") + *recent.url;
        } else {
            recent.app = LibraryApp {QStringLiteral("org.example.App%1").arg(i), recent.title,
                                     AppListIcon {QString(), 1, QStringLiteral("/apps/app%1.desktop").arg(i), std::nullopt}};
            recent.pinID = QStringLiteral("app:org.example.App%1").arg(i);
        }
        content.recents.append(recent);
    }
    return content;
}

// The panel over the real model, its recents held by the library model, shown in the All section.
struct RecentsPanel {
    explicit RecentsPanel(int recents)
        : library(std::make_shared<LibraryModel>(oneDayOfRecents(recents), LibraryWorkspaceCandidates {}, clock,
                                                 scheduler))
    {
        bench::useDrawnIcons();
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(engine);
        model.reduceMotion = [] { return true; };
        model.openPinnedApp = [](const QString&) {};
        model.openRecentTab = [](const QString&, const QString&) {};
        window = std::make_unique<bench::ViewWindow>(
            engine, PanelContent(leftPanelViewUrl(), {{QStringLiteral("leftPanelModel"), &model}}), QSize(317, 832));
        bench::waitForFrame(window->window);
    }
    qsizetype shownRecents() const
    {
        qsizetype shown = 0;
        for (const LeftPanelRecentGroup& group : model.display().recents) {
            shown += group.entries.size();
        }
        return shown;
    }

    ManualScheduler scheduler;
    ManualClock clock;
    test::KitEngine engine;
    std::shared_ptr<LibraryModel> library;
    LeftPanelModel model {LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, library, library, library, scheduler};
    std::unique_ptr<bench::ViewWindow> window;
};

void BM_FirstLetterInRecents(benchmark::State& state)
{
    RecentsPanel panel(500);
    panel.model.showSection(LeftPanelSection::recents);
    bench::waitForFrame(panel.window->window);
    timeFirstLetters(state, panel.model, panel.window->window, QLatin1Char('e'));
    state.counters["shown"] = static_cast<double>(panel.shownRecents());
}
BENCHMARK(BM_FirstLetterInRecents)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SwitchToRecents(benchmark::State& state)
{
    RecentsPanel panel(800);
    LeftPanelModel& model = panel.model;
    QQuickWindow& window = panel.window->window;
    // How a switch's time divides: the model's switch (the panel's data rebuilt) and the frame
    // after it (the views laid out and drawn).
    double switchMs = 0;
    double frameMs = 0;
    QElapsedTimer split;
    qsizetype shown = 0;
    for (auto _ : state) {
        split.start();
        model.showSection(LeftPanelSection::recents);
        switchMs += static_cast<double>(split.nsecsElapsed()) / 1e6;
        split.start();
        awaitRedraw(window);
        frameMs += static_cast<double>(split.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        shown = panel.shownRecents();
        model.showSection(LeftPanelSection::all);
        bench::waitForFrame(window);
        state.ResumeTiming();
    }
    state.counters["switch_ms"] = switchMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / static_cast<double>(state.iterations());
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_SwitchToRecents)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const int result = bench::runOffscreenViewBenchmarks(argc, argv);
    AppIconCache::shared().setLookup({});
    return result;
}
