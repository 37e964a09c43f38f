// Times one keystroke in the left panel over 100,000 items: 1,000 running apps, 49,000 live
// browser tabs, 30,000 recents and 20,000 pins. A keystroke sets the query, then the panel reads
// what to show and the rows the keyboard can reach. Budget: a median of 5 ms in each of the All
// (apps and tabs), Recents and Pinned sections. The Keystroke cases add and remove one letter
// (the second time round, the model finds both queries' results kept); BM_TypingInAll types a
// word one letter at a time, each query new. BM_IndexBuild times the search index built again
// after the tabs changed. BM_FzfFilterExact runs `fzf --filter --exact` for the same query over
// the same 100,000 items written one per line to a text file, as a comparison (skipped when fzf
// is missing; scripts/setup installs it).
// Run: build/bench/left_panel/left_panel_benchmark --benchmark_filter=Keystroke|IndexBuild|Fzf
#include "fakes/FakeLibrary.h"
#include "left_panel/LeftPanelModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

using namespace brenlux;

namespace {

constexpr int kApps = 1000;
constexpr int kTabs = 49000;
constexpr int kRecents = 30000;
constexpr int kPins = 20000;

// Two queries typed one after the other: a keystroke adds or removes their last letter.
const QString kShorter = QStringLiteral("planni");
const QString kLonger = QStringLiteral("plannin");

const char* const kWords[] = {"Résumé", "planning", "weekly", "Tutorial", "reference", "Über", "café", "release",
                              "notes", "Budget", "design", "review", "Kitchen", "garden", "invoice", "Straße"};
const char* const kHosts[] = {"docs.example.org", "mail.example.com", "news.example.net", "wiki.example.org",
                              "shop.example.com", "video.example.tv", "code.example.dev", "maps.example.org"};

// A title of three words and a number: every 16th word is "planning".
QString title(int i)
{
    constexpr int words = sizeof(kWords) / sizeof(kWords[0]);
    return QStringLiteral("%1 %2 %3, part %4")
        .arg(QString::fromUtf8(kWords[i % words]), QString::fromUtf8(kWords[(i / 3 + 5) % words]),
             QString::fromUtf8(kWords[(i / 7 + 11) % words]))
        .arg(i);
}

QString host(int i)
{
    return QString::fromLatin1(kHosts[i % (sizeof(kHosts) / sizeof(kHosts[0]))]);
}

struct Corpus {
    QList<AppListItem> rows;
    QList<LeftPanelSearchItem> apps;
    QList<LeftPanelSearchItem> tabs;
    std::shared_ptr<test::FakeLibrary> library = std::make_shared<test::FakeLibrary>();

    Corpus()
    {
        for (int i = 0; i < kApps; ++i) {
            AppListItem row;
            row.id = QStringLiteral("running.%1").arg(i + 1);
            row.name = QStringLiteral("Application %1 ").arg(i) + title(i);
            row.pinID = QStringLiteral("app:org.example.App%1").arg(i);
            row.isRunningInstance = true;
            rows.append(row);
            apps.append({row.id, row.name, std::nullopt, std::nullopt, LeftPanelResultKind::app, std::nullopt, row.pinID});
        }
        for (int i = 0; i < kTabs; ++i) {
            LeftPanelSearchItem tab {QStringLiteral("browser.org.example.Browser.1.%1").arg(i + 1), title(i + 7),
                                     host(i), std::nullopt, LeftPanelResultKind::tab};
            tab.tabOrigin = SearchTabOrigin {1};
            tabs.append(tab);
        }
        for (int i = 0; i < kRecents; ++i) {
            LeftPanelRecentEntry entry;
            entry.id = QStringLiteral("recent.%1").arg(i);
            entry.title = title(i + 13);
            entry.source = host(i + 3);
            entry.timeAgo = QStringLiteral("%1 min ago").arg(i % 60);
            entry.day = i < 200 ? LeftPanelRecentEntry::Day::today
                                : (i < 1000 ? LeftPanelRecentEntry::Day::yesterday : LeftPanelRecentEntry::Day::earlier);
            entry.kind = LeftPanelResultKind::tab;
            entry.url = QStringLiteral("https://%1/page/%2").arg(entry.source).arg(i);
            entry.browserBundle = QStringLiteral("org.example.Browser");
            library->recents.append(entry);
        }
        for (int i = 0; i < kPins; ++i) {
            LeftPanelSearchItem pin;
            pin.pinID = QStringLiteral("tab:https://%1/page/%2").arg(host(i + 5)).arg(i);
            pin.id = QStringLiteral("pinned:") + *pin.pinID;
            pin.title = title(i + 29);
            pin.subtitle = host(i + 5);
            pin.kind = LeftPanelResultKind::tab;
            library->pinned.append(pin);
        }
    }

    // Every item as one line: the title, then the subtitle or source when it has one.
    void writeLines(QIODevice& file) const
    {
        QTextStream out(&file);
        for (const AppListItem& row : rows) {
            out << row.name << '\n';
        }
        for (const LeftPanelSearchItem& tab : tabs) {
            out << tab.title << ' ' << *tab.subtitle << '\n';
        }
        for (const LeftPanelRecentEntry& entry : library->recents) {
            out << entry.title << ' ' << entry.source << '\n';
        }
        for (const LeftPanelSearchItem& pin : library->pinned) {
            out << pin.title << ' ' << *pin.subtitle << '\n';
        }
    }
};

const Corpus& corpus()
{
    static const Corpus made;
    return made;
}

std::unique_ptr<LeftPanelModel> makeModel(ManualScheduler& scheduler)
{
    const Corpus& c = corpus();
    auto model = std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, c.library,
                                                  c.library, c.library, scheduler);
    model->searchTabAction = [](const LeftPanelSearchItem&) { return std::function<void()>([] {}); };
    model->openPinnedApp = [](const QString&) {};
    model->openRecentTab = [](const QString&, const QString&) {};
    model->setRunningAppSearch(c.apps);
    model->updateDiscoveredApps(c.rows);
    model->setSearchTabs(c.tabs);
    return model;
}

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
}
BENCHMARK(BM_TypingInAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
