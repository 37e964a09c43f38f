// Times the settings window on a real X server (a private Xvfb with openbox) with the software
// scene graph, over the real settings model, saver, preferences and a temporary defaults.json:
//   BM_FirstOpen  the first open in an engine: the window's view made (the settings types loaded
//                 for the first time) and shown, to its first frame on screen (goal: 50 ms). As
//                 in the app, where the panels are built at launch, the engine has already loaded
//                 QtQuick and the kit and drawn text; the counter first_ms is the process's very
//                 first open, the time the mean of later ones.
//   BM_Reopen     the window closed and opened again, to its first frame (goal: 50 ms)
// Run: build/bench/settings/settings_benchmark [benchmark options]
#include "panels/PanelContent.h"
#include "settings/SettingsHarness.h"
#include "settings/SettingsViews.h"
#include "support/X11WindowBenchmark.h"

#include <QQuickWindow>
#include <QTemporaryDir>
#include <QQmlComponent>

#include <memory>
#include <utility>

using namespace brenlux;

namespace {

using bench::secondsToFrame;

// What the app's engine has done before the settings window first opens: QtQuick and the
// kit loaded, text drawn with the kit's fonts.
void warmLikeTheApp(QQmlEngine& engine)
{
    prepareSettingsViews(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Templates as T\nimport Brenlux.Ui\n"
                      "Column { Text { text: 'Brenlux'; font: Theme.fonts.body } PreferenceToggle {} }",
                      QUrl(QStringLiteral("qrc:/warm.qml")));
    delete component.create();
}

void BM_FirstOpen(benchmark::State& state)
{
    bool first = true;
    // One measurement per process is the true first open; later ones use a new harness each
    // (a new engine), so the QML files are compiled again but the types stay registered.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        test::SettingsHarness h(folder.path(), true, false);
        std::unique_ptr<PanelContentHost> content;
        warmLikeTheApp(h.engine());
        state.ResumeTiming();
        const auto seconds = secondsToFrame(h.window(), [&] {
            content = hostSettingsWindowView(h.window(), h.engine(), h.presenter());
            h.window().show();
        });
        if (!seconds) {
            state.SkipWithError("no frame");
            return;
        }
        state.SetIterationTime(*seconds);
        if (std::exchange(first, false)) {
            state.counters["first_ms"] = *seconds * 1000;
        }
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Reopen(benchmark::State& state)
{
    QTemporaryDir folder;
    test::SettingsHarness h(folder.path());
    bench::timeReopening(state, h.window());
}
BENCHMARK(BM_Reopen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowBenchmarks(argc, argv);
}
