// Times each AI usage sub-page on a real X server with the software scene graph, over the real
// settings model, saver and usage controllers (the command-line tools over a scripted provider):
//   BM_AIPageFirstShow/<n>  a new window on the AI Usage list; the service's row clicked, to the
//                           first frame that shows its page (its QML compiled for the first time
//                           in that engine) (goal: 50 ms)
//   BM_AIPageShow/<n>       the same, back to the list and the row clicked again (goal: 50 ms)
// <n>: 0 Claude, 1 Grok, 2 Codex, 3 Cursor, 4 Other, 5 a service that cannot be connected yet.
// The frame counted is the first one drawn with the sub-page in place.
#include "support/FrameTiming.h"
#include "ai_usage/CLITestSupport.h"
#include "ai_usage/CLIUsageController.h"
#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorUsage.h"
#include "core/Clock.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "settings/AIUsagePresenter.h"
#include "settings/FailingUsageServices.h"
#include "settings/SettingsHarness.h"
#include "settings/SettingsPresenter.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace brenlux;

namespace {

// The settings window on the AI Usage list with every usage controller attached.
struct AIPages {
    AIPages()
        : h(folder.path())
        , claude(FolderBookmarkStore(h.store(), FolderBookmarkStore::kClaudeKey), SystemClock::shared())
        , codex(FolderBookmarkStore(h.store(), FolderBookmarkStore::kCodexKey), std::make_shared<test::FailingCodexService>(),
                SystemClock::shared())
        , cursor(FolderBookmarkStore(h.store(), FolderBookmarkStore::kCursorKey), std::make_shared<test::FailingCursorService>(),
                 SystemClock::shared())
    {
        CLIUsageController::Services services;
        services.isEnabled = [] { return true; };
        services.setEnabled = [](bool) {};
        services.provider = provider;
        services.runner = std::make_shared<test::FakeRunner>();
        services.openURL = [](const QUrl&) {};
        provider->fallback = CLIUsageReading::reported(CLIUsageWindow {28, 300, std::nullopt, QStringLiteral("5-hour")},
                                                       CLIUsageWindow {71, 10080, std::nullopt, QStringLiteral("Weekly")},
                                                       QStringLiteral("someone@example.org"), QDateTime::currentDateTime());
        grok = std::make_unique<CLIUsageController>(AIService::grok, services, SystemClock::shared());
        AIUsageControllers controllers;
        controllers.claude = &claude;
        controllers.codex = &codex;
        controllers.cursor = &cursor;
        controllers.cli = {{AIService::grok, grok.get()}};
        h.presenter().aiUsagePresenter()->attach(controllers);
        h.showPage(QStringLiteral("aiUsage"));
        test::waitUntil([&] { return h.find(QStringLiteral("aiService-other")) != nullptr; });
    }

    // The row that opens sub-page `n`, on the page shown now (the "Other" page for n = 5).
    QQuickItem* row(int n)
    {
        static const char* const rows[] = {"aiService-claude", "aiService-grok", "aiService-codex",
                                           "aiService-cursor", "aiService-other", "unavailableAI-github-copilot"};
        return h.find(QString::fromLatin1(rows[n]));
    }

    // Back on the list (for n = 5: on the "Other" page), settled.
    void prepare(int n)
    {
        h.presenter().aiUsagePresenter()->returnToList();
        if (n == 5) {
            h.presenter().aiUsagePresenter()->openService(QStringLiteral("other"));
        }
        test::waitUntil([&] { return row(n) != nullptr; });
        h.settle();
        test::waitUntil([] { return false; }, 30);
    }

    // The view file of sub-page `n`.
    static QString view(int n)
    {
        static const char* const views[] = {"ClaudeServiceView", "CLIServiceView", "CodexServiceView",
                                            "CursorServiceView", "OtherAIsView", "UnavailableAIView"};
        return QString::fromLatin1(views[n]) + QStringLiteral(".qml");
    }

    bool shows(int n) const
    {
        QQuickItem* loader = h.find(QStringLiteral("settingsPage"));
        return loader != nullptr && loader->property("item").value<QQuickItem*>() != nullptr
            && loader->property("source").toUrl().fileName() == view(n);
    }

    std::optional<double> clickRow(int n)
    {
        QQuickItem* target = row(n);
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        return bench::secondsToFrame(
            h.window(), [&] { QTest::mouseClick(&h.window(), Qt::LeftButton, Qt::NoModifier, centre); },
            [&] { return shows(n); });
    }

    QTemporaryDir folder;
    test::SettingsHarness h;
    ClaudeUsageController claude;
    CodexUsageController codex;
    CursorUsageController cursor;
    std::shared_ptr<test::ScriptedProvider> provider = std::make_shared<test::ScriptedProvider>();
    std::unique_ptr<CLIUsageController> grok;
};

void BM_AIPageFirstShow(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto pages = std::make_unique<AIPages>();
        pages->prepare(n);
        state.ResumeTiming();
        const auto seconds = pages->clickRow(n);
        if (!seconds) {
            state.SkipWithError("no frame");
            return;
        }
        state.SetIterationTime(*seconds);
        state.PauseTiming();
        pages.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AIPageFirstShow)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AIPageShow(benchmark::State& state)
{
    const int n = int(state.range(0));
    AIPages pages;
    pages.prepare(n);
    pages.clickRow(n);
    for (auto _ : state) {
        state.PauseTiming();
        pages.prepare(n);
        state.ResumeTiming();
        const auto seconds = pages.clickRow(n);
        if (!seconds) {
            state.SkipWithError("no frame");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_AIPageShow)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
