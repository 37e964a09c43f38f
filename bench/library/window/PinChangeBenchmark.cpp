// Times one pin change on the main thread, with everything the app hangs on the library model:
// the library window's presenter (the window closed, as it is most of the time), the left panel's
// model over the library, and the pinned-apps persistence saving to a real store file in a
// temporary folder. The library holds 2,000 or 20,000 app pins (the argument).
//   BM_PinApp    one more app pinned (it goes to the front of the list)
//   BM_UnpinApp  that app unpinned (a pending unpin, undoable), then committed untimed
//   BM_CommitUnpin  an app's pending unpin committed at its deadline (the pin leaves the store)
//   BM_LoadPins  the pins read from their store file at start-up, pinned over the past years
// Goal: 16 ms at 2,000 pins.
// Run: build/bench/library/window/library_pins_benchmark [benchmark options]
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "library/window/LibraryWindowPresenter.h"
#include "persistence/BrenluxStore.h"
#include "persistence/PinnedAppsPersistence.h"
#include "preferences/SettingsModel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace brenlux;

namespace {

LibraryOverviewContent pins(int count)
{
    LibraryOverviewContent content;
    content.pinned.reserve(count);
    for (int i = 0; i < count; ++i) {
        LibraryPinnedItem item;
        item.id = QStringLiteral("app:org.example.App%1").arg(i);
        item.title = QStringLiteral("Application %1").arg(i);
        item.app = {QStringLiteral("pin-app.") + item.id, item.title, AppListIcon {}};
        item.kind = LibraryPinnedKind::app;
        item.pinnedAt = QStringLiteral("Pinned today");
        content.pinned.append(item);
    }
    return content;
}

SharedPinRequest request(int i)
{
    const QString id = QStringLiteral("app:org.example.New%1").arg(i);
    return {id, QStringLiteral("New %1").arg(i), std::nullopt, QStringLiteral("New %1").arg(i), AppListIcon {},
            LeftPanelResultKind::app};
}

// The library with its pins and what the app hangs on it.
struct PinnedLibrary {
    QTemporaryDir folder;
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    BrenluxStore store;
    PinnedAppsPersistence persistence;
    std::shared_ptr<LibraryModel> library;
    SettingsModel settings;
    LibraryWindowPresenter presenter;
    LeftPanelModel panel;

    explicit PinnedLibrary(int count)
        : store(StoreLocation::file(folder.filePath(QString::fromLatin1(BrenluxStore::fileName))))
        , persistence(store, clock)
        , library(std::make_shared<LibraryModel>(pins(count), LibraryWorkspaceCandidates {}, clock, scheduler))
        , presenter(*library, settings, [] { return true; }, scheduler, LibraryWindowPresenter::Views::notMade)
        , panel(LeftPanelContent::empty(), {}, library, library, library, scheduler)
    {
        persistence.observe(*library);
        persistence.savePinned(library->content().pinned);
        panel.openPinnedApp = [](const QString&) {};
    }

    // Runs what the change left for the next turn of the event loop (the panel's new pin order).
    void settle() { scheduler.advance(std::chrono::milliseconds(0)); }

    // Pins the i-th new app and lets the change settle.
    SharedPinRequest pinNew(int i)
    {
        const SharedPinRequest pin = request(i);
        library->pin(pin);
        settle();
        return pin;
    }
};

void BM_PinApp(benchmark::State& state)
{
    PinnedLibrary pinned(int(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        pinned.library->pin(request(next++));
        pinned.settle();
    }
    state.counters["pins"] = static_cast<double>(pinned.library->content().pinned.size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_PinApp)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UnpinApp(benchmark::State& state)
{
    PinnedLibrary pinned(int(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SharedPinRequest pin = pinned.pinNew(next++);
        state.ResumeTiming();
        pinned.library->unpin(pin.pinID);
        pinned.settle();
        state.PauseTiming();
        pinned.scheduler.advance(std::chrono::seconds(11));
        state.ResumeTiming();
    }
    state.counters["pins"] = static_cast<double>(pinned.library->content().pinned.size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_UnpinApp)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CommitUnpin(benchmark::State& state)
{
    PinnedLibrary pinned(int(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SharedPinRequest pin = pinned.pinNew(next++);
        pinned.library->unpin(pin.pinID);
        pinned.settle();
        pinned.scheduler.advance(std::chrono::seconds(9));
        state.ResumeTiming();
        pinned.scheduler.advance(std::chrono::seconds(2));
        pinned.settle();
    }
    state.counters["pins"] = static_cast<double>(pinned.library->content().pinned.size());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_CommitUnpin)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadPins(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(BrenluxStore::fileName));
    ManualClock clock;
    {
        QList<PinnedAppRecord> records;
        for (int i = 0; i < state.range(0); ++i) {
            records.append({QStringLiteral("org.example.App%1").arg(i), QStringLiteral("Application %1").arg(i),
                            clock.now().addSecs(-qint64(i) * 4000)});
        }
        BrenluxStore(StoreLocation::file(path)).save(records);
    }
    const BundlePathLookup bundlePath = [](const QString& id) {
        return std::optional<QString>(QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop"));
    };
    qsizetype loaded = 0;
    for (auto _ : state) {
        BrenluxStore store(StoreLocation::file(path));
        PinnedAppsPersistence persistence(store, clock);
        loaded = persistence.loadPinnedItems(bundlePath).size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["pins"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadPins)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
