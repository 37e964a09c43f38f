// Times the library model over a large but realistic library: 500 recent apps, 300 recent
// tabs, 50 pins (apps and tabs) and 20 workspaces of 6 apps and 4 tabs each.
//   BM_LibraryReplaceContent: an outside replacement (the change rule) and every page read again:
//     pinned, filtered pinned, recents, the recents of each day, and the left panel's three
//     adapters (search items, recent entries, workspaces).
//   BM_LibraryPages: the same reads without the replacement.
//   BM_LibraryPinnedFilter: the pinned page's filter changed and read.
//   BM_LibraryKeystroke*: one keystroke in the left panel's Recents and Pinned sections, which
//     read the library as their sources.
//   BM_LibraryLoadFromStores: the start-up load from real store files in a temporary folder
//     (500 recent apps, 300 recent tabs, 50 app pins, 50 workspaces of 6 apps): the four stores
//     opened, the pins and workspaces controllers' loads, the model, the recents loaded and
//     published into it, and every page and adapter read once. Target: median < 10 ms. The app
//     keeps its stores open for the whole run, so their close (the previous run's, at its quit)
//     is left out of the timing; the next open finds the files as that close left them.
//   BM_LibraryLoadFromOpenStores: the same with the stores already open.
//     Each iteration builds everything in fresh memory, as a start-up does; on a virtual machine
//     the first touch of those pages is a large part of the time (compare a run with
//     MALLOC_TRIM_THRESHOLD_=268435456 MALLOC_TOP_PAD_=67108864, which keeps them mapped).
// Run: build/bench/library/library_benchmark
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "persistence/BrenluxStore.h"
#include "persistence/PinnedAppsPersistence.h"
#include "persistence/RecentTabsStore.h"
#include "persistence/RecentVisits.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesPersistence.h"
#include "persistence/WorkspacesStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace brenlux;

namespace {

constexpr int kRecentApps = 500;
constexpr int kRecentTabs = 300;
constexpr int kPins = 50;
constexpr int kWorkspaces = 20;

const char* const kWords[] = {"Notes", "planning", "Weekly", "Résumé", "reference", "Über", "café", "release",
                              "Budget", "design", "review", "Kitchen"};
const char* const kHosts[] = {"docs.example.org", "mail.example.com", "news.example.net", "wiki.example.org",
                              "shop.example.com", "code.example.dev"};

template <std::size_t N>
QString pick(const char* const (&words)[N], int i)
{
    return QString::fromUtf8(words[i % int(N)]);
}

QString title(int i)
{
    return QStringLiteral("%1 %2 %3").arg(pick(kWords, i), pick(kWords, i / 5 + 3)).arg(i);
}

LibraryApp app(int i)
{
    return {kLibraryAppIDPrefix + QStringLiteral("org.example.App%1.desktop").arg(i), QStringLiteral("App %1 ").arg(i) + pick(kWords, i), {}};
}

LibraryRecentDay day(int i, int count)
{
    return i < count / 10 ? LibraryRecentDay::today : (i < count / 4 ? LibraryRecentDay::yesterday : LibraryRecentDay::earlier);
}

LibraryOverviewContent makeContent(const QDateTime& now)
{
    LibraryOverviewContent content;
    for (int i = 0; i < kRecentApps; ++i) {
        LibraryRecentItem item;
        item.id = QStringLiteral("recent-app.%1").arg(i);
        item.app = app(i);
        item.title = item.app.name;
        item.source = QStringLiteral("App");
        item.timeAgo = QStringLiteral("%1 min ago").arg(i % 60);
        item.kind = LibraryPinnedKind::app;
        item.day = day(i, kRecentApps);
        item.pinID = item.app.id;
        item.visitedAt = now.addSecs(-60 * i);
        content.recents.append(item);
    }
    for (int i = 0; i < kRecentTabs; ++i) {
        LibraryRecentItem item;
        item.id = QStringLiteral("recent-tab.%1").arg(i);
        item.title = title(i);
        item.app = app(i % 3);
        item.source = pick(kHosts, i);
        item.timeAgo = QStringLiteral("%1 min ago").arg(i % 60);
        item.kind = LibraryPinnedKind::tab;
        item.day = day(i, kRecentTabs);
        item.url = QStringLiteral("https://%1/page/%2").arg(item.source).arg(i);
        item.pinID = QStringLiteral("tab:") + *item.url;
        item.browserBundle = QStringLiteral("org.example.Browser.desktop");
        item.visitedAt = now.addSecs(-90 * i);
        content.recents.append(item);
    }
    for (int i = 0; i < kPins; ++i) {
        LibraryPinnedItem item;
        const bool isApp = i % 2 == 0;
        item.app = app(1000 + i);
        item.id = isApp ? item.app.id
                        : QStringLiteral("tab:https://%1/pinned/%2").arg(pick(kHosts, i)).arg(i);
        item.title = isApp ? item.app.name : title(i + 7);
        item.subtitle = isApp ? std::nullopt : std::optional<QString>(pick(kHosts, i));
        item.kind = isApp ? LibraryPinnedKind::app : LibraryPinnedKind::tab;
        item.pinnedAt = QStringLiteral("Pinned yesterday");
        content.pinned.append(item);
    }
    for (int w = 0; w < kWorkspaces; ++w) {
        LibraryWorkspace workspace;
        workspace.id = QStringLiteral("workspace.%1").arg(w);
        workspace.name = QStringLiteral("Workspace ") + title(w);
        LibraryWorkspaceDetails details;
        for (int a = 0; a < 6; ++a) {
            workspace.items.append(app(w * 6 + a));
            details.apps.append(app(w * 6 + a));
        }
        for (int t = 0; t < 4; ++t) {
            details.tabs.append({QStringLiteral("tab.%1.%2").arg(w).arg(t), title(w * 4 + t), pick(kHosts, t), app(0), std::nullopt});
        }
        workspace.details = details;
        workspace.lastOpened = QStringLiteral("Opened 2 days ago");
        workspace.lastOpenedAt = now.addDays(-2);
        content.workspaces.append(workspace);
    }
    return content;
}

struct Library {
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    std::shared_ptr<LibraryModel> model =
        std::make_shared<LibraryModel>(makeContent(clock.now()), LibraryWorkspaceCandidates {}, clock, scheduler);
};

// Every page the library window and the left panel read after a change; answers the row count.
qsizetype readPages(const LibraryModel& model)
{
    qsizetype rows = model.visiblePinned().size() + model.filteredPinned().size() + model.visibleRecents().size();
    for (LibraryRecentDay day : {LibraryRecentDay::today, LibraryRecentDay::yesterday, LibraryRecentDay::earlier}) {
        rows += model.recentIDsOfDay(day).size();
    }
    rows += model.pinnedSearchItems().size() + model.recentEntries().size() + model.panelWorkspaces().size();
    return rows;
}

void BM_LibraryReplaceContent(benchmark::State& state)
{
    Library library;
    const LibraryOverviewContent first = library.model->content();
    LibraryOverviewContent second = first;
    second.recents[0].title = QStringLiteral("Changed");
    int flip = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        library.model->setContent((++flip % 2) != 0 ? second : first);
        rows = readPages(*library.model);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LibraryReplaceContent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LibraryPages(benchmark::State& state)
{
    Library library;
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = readPages(*library.model);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LibraryPages)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LibraryPinnedFilter(benchmark::State& state)
{
    Library library;
    int flip = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        library.model->selectPinnedFilter((++flip % 2) != 0 ? LibraryPinnedFilter::tabs : LibraryPinnedFilter::apps);
        rows = library.model->filteredPinned().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LibraryPinnedFilter)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void keystrokes(benchmark::State& state, LeftPanelSection section)
{
    Library library;
    ManualScheduler panelScheduler;
    LeftPanelModel panel(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, library.model, library.model,
                         library.model, panelScheduler);
    panel.openPinnedApp = [](const QString&) {};
    panel.openRecentTab = [](const QString&, const QString&) {};
    panel.showSection(section);
    panel.setQuery(QStringLiteral("plann"));
    benchmark::DoNotOptimize(panel.display().items.size()); // the index, built once
    int flip = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        panel.setQuery((++flip % 2) != 0 ? QStringLiteral("planni") : QStringLiteral("plann"));
        const LeftPanelDisplay display = panel.display();
        shown = display.items.size();
        for (const LeftPanelRecentGroup& group : display.recents) {
            shown += group.entries.size();
        }
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(panel.keyboardRows().size());
    }
    state.counters["shown"] = static_cast<double>(shown);
}

void BM_LibraryKeystrokeInRecents(benchmark::State& state)
{
    keystrokes(state, LeftPanelSection::recents);
}
BENCHMARK(BM_LibraryKeystrokeInRecents)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LibraryKeystrokeInPinned(benchmark::State& state)
{
    keystrokes(state, LeftPanelSection::pinned);
}
BENCHMARK(BM_LibraryKeystrokeInPinned)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr int kStoredWorkspaces = 50;

// Store files in a temporary folder, filled once with the library's rows.
struct StoreFiles {
    QTemporaryDir dir;
    ManualClock clock;

    StoreFiles()
    {
        const QDateTime now = clock.now();
        QList<RecentVisitRecord> visits;
        for (int i = 0; i < kRecentApps; ++i) {
            visits.append({QStringLiteral("visit.%1").arg(i), QStringLiteral("org.example.App%1").arg(i),
                           QStringLiteral("App %1 ").arg(i) + pick(kWords, i), now.addSecs(-60 * i)});
        }
        QList<RecentTabVisitRecord> tabs;
        for (int i = 0; i < kRecentTabs; ++i) {
            tabs.append({QStringLiteral("tab.%1").arg(i), QStringLiteral("org.example.Browser"), QStringLiteral("Browser"),
                         title(i), QStringLiteral("https://%1/page/%2").arg(pick(kHosts, i)).arg(i), now.addSecs(-90 * i)});
        }
        QList<PinnedAppRecord> pins;
        for (int i = 0; i < kPins; ++i) {
            pins.append({QStringLiteral("org.example.Pinned%1").arg(i), QStringLiteral("Pinned ") + title(i),
                         now.addDays(-i)});
        }
        QList<SavedWorkspaceRecord> workspaces;
        for (int w = 0; w < kStoredWorkspaces; ++w) {
            SavedWorkspaceRecord workspace {QStringLiteral("workspace.%1").arg(w), QStringLiteral("Workspace ") + title(w),
                                            {}, now.addDays(-w)};
            for (int a = 0; a < 6; ++a) {
                workspace.apps.append({QStringLiteral("org.example.App%1").arg(w * 6 + a), QStringLiteral("App %1").arg(a)});
            }
            workspaces.append(workspace);
        }
        const bool saved = RecentsStore(location(RecentsStore::fileName)).save(visits)
            && RecentTabsStore(location(RecentTabsStore::fileName)).save(tabs)
            && BrenluxStore(location(BrenluxStore::fileName)).save(pins)
            && WorkspacesStore(location(WorkspacesStore::fileName)).save(workspaces);
        if (!saved) {
            qFatal("the benchmark's store files could not be written");
        }
    }
    StoreLocation location(const char* fileName) const
    {
        return StoreLocation::file(dir.filePath(QLatin1String(fileName)));
    }
};

struct NoActivations final : AppActivationSource {
    void start() override {}
};

struct OpenStores {
    explicit OpenStores(const StoreFiles& files)
        : recents(files.location(RecentsStore::fileName))
        , tabs(files.location(RecentTabsStore::fileName))
        , pins(files.location(BrenluxStore::fileName))
        , workspaces(files.location(WorkspacesStore::fileName))
    {
    }
    RecentsStore recents;
    RecentTabsStore tabs;
    BrenluxStore pins;
    WorkspacesStore workspaces;
};

// The library's start-up steps over open stores, then every page read; answers the row count.
qsizetype loadLibrary(OpenStores& stores, const Clock& clock, Scheduler& scheduler)
{
    const BundlePathLookup noPath = [](const QString&) { return std::optional<QString>(); };
    PinnedAppsPersistence pins(stores.pins, clock);
    WorkspacesPersistence workspaces(stores.workspaces, clock);
    LibraryOverviewContent content;
    content.pinned = pins.loadPinnedItems(noPath);
    content.workspaces = workspaces.loadWorkspaces(noPath);
    LibraryModel model(content, LibraryWorkspaceCandidates {}, clock, scheduler);
    pins.observe(model);
    workspaces.observe(model);
    NoActivations activations;
    RecentVisits recents(stores.recents, &stores.tabs, activations, clock, QTimeZone::utc(), noPath);
    recents.start(model);
    return readPages(model);
}

void BM_LibraryLoadFromStores(benchmark::State& state)
{
    StoreFiles files;
    ManualScheduler scheduler {&files.clock};
    qsizetype rows = 0;
    for (auto _ : state) {
        auto stores = std::make_unique<OpenStores>(files);
        rows = loadLibrary(*stores, files.clock, scheduler);
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        stores.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["goal_ms"] = 10;
}
BENCHMARK(BM_LibraryLoadFromStores)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LibraryLoadFromOpenStores(benchmark::State& state)
{
    StoreFiles files;
    ManualScheduler scheduler {&files.clock};
    OpenStores stores(files);
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = loadLibrary(stores, files.clock, scheduler);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LibraryLoadFromOpenStores)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
