// Times the library window on a real X server (a private Xvfb with openbox) with the software
// scene graph, over a real library model holding 500 recents and the real settings model:
//   BM_FirstOpenOnRecents  the window's view made and shown on the Recents page, to its first
//                          frame on screen (goal: 50 ms). The engine has already loaded QtQuick
//                          and the kit, as the app's has when the library first opens; the
//                          counter first_ms is the process's very first open.
//   BM_Reopen              the window hidden and shown again, to its first frame.
//   BM_FirstOpenOnPinned   the same first open on the Pinned page with 200 pins.
// Run: build/bench/library/window/library_window_benchmark [benchmark options]
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "library/LibraryModel.h"
#include "library/window/LibraryWindowPresenter.h"
#include "library/window/LibraryWindowViews.h"
#include "panels/PanelContent.h"
#include "preferences/SettingsModel.h"
#include "settings/SettingsViews.h"
#include "support/X11WindowBenchmark.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace brenlux;

namespace {

using bench::secondsToFrame;

LibraryOverviewContent fiveHundredRecents()
{
    LibraryOverviewContent content;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 500; ++i) {
        LibraryRecentItem item;
        item.id = QStringLiteral("recent-%1").arg(i);
        item.title = QStringLiteral("Recent item %1").arg(i);
        item.app = {QStringLiteral("app:org.example.app%1").arg(i), QStringLiteral("App %1").arg(i), {}};
        item.source = QStringLiteral("App");
        item.timeAgo = QStringLiteral("%1 min ago").arg(i);
        item.day = i < 100 ? LibraryRecentDay::today : i < 200 ? LibraryRecentDay::yesterday : LibraryRecentDay::earlier;
        item.visitedAt = now.addSecs(-60 * i);
        content.recents.append(item);
    }
    return content;
}

LibraryOverviewContent twoHundredPins()
{
    LibraryOverviewContent content;
    for (int i = 0; i < 200; ++i) {
        LibraryPinnedItem item;
        item.id = QStringLiteral("app:org.example.app%1").arg(i);
        item.title = QStringLiteral("App %1").arg(i);
        item.app = {item.id, item.title, {}};
        item.kind = LibraryPinnedKind::app;
        item.pinnedAt = QStringLiteral("Pinned today");
        content.pinned.append(item);
    }
    return content;
}

struct Library {
    explicit Library(LibraryPage page = LibraryPage::recents)
        : model(page == LibraryPage::pinned ? twoHundredPins() : fiveHundredRecents(), {}, SystemClock::shared(),
                QtScheduler::shared())
        , presenter(model, settings, [] { return false; }, QtScheduler::shared())
    {
        model.selectPage(page);
        window.resize(840, 795);
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(engine);
        prepareSettingsViews(engine);
        prepareLibraryWindowViews(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brenlux.Ui\nColumn { Text { text: 'Brenlux'; font: Theme.fonts.body } }",
                          QUrl(QStringLiteral("qrc:/warm.qml")));
        delete component.create();
    }

    void show()
    {
        content = std::make_unique<PanelContentHost>(&window);
        content->load(engine, PanelContent(libraryWindowViewUrl(), {{QStringLiteral("library"), &presenter}}));
        window.show();
    }

    LibraryModel model;
    SettingsModel settings;
    LibraryWindowPresenter presenter;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<PanelContentHost> content;
};

void firstOpen(benchmark::State& state, LibraryPage page)
{
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<Library>(page);
        state.ResumeTiming();
        const auto seconds = secondsToFrame(library->window, [&] { library->show(); });
        if (!seconds || !library->content->errorText().isEmpty()) {
            state.SkipWithError("no frame");
            return;
        }
        state.SetIterationTime(*seconds);
        if (std::exchange(first, false)) {
            state.counters["first_ms"] = *seconds * 1000;
        }
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}

void BM_FirstOpenOnRecents(benchmark::State& state)
{
    firstOpen(state, LibraryPage::recents);
}
BENCHMARK(BM_FirstOpenOnRecents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Reopen(benchmark::State& state)
{
    Library library;
    library.show();
    bench::timeReopening(state, library.window);
}
BENCHMARK(BM_Reopen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FirstOpenOnPinned(benchmark::State& state)
{
    firstOpen(state, LibraryPage::pinned);
}
BENCHMARK(BM_FirstOpenOnPinned)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowBenchmarks(argc, argv);
}
