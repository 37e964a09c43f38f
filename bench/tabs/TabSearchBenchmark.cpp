// Times the keyword layer of the tab search: indexing 1,000 tabs (budget 10 ms, done away from
// the main thread) and matching one query against the ready index (budget 0.5 ms, on the main
// thread). Run: build/bench/tabs/tab_search_benchmark
#include "tabs/SemanticTabSearch.h"

#include <benchmark/benchmark.h>

using namespace brenlux;

namespace {

QList<SearchableTab> makeTabs(int count)
{
    static const char* hosts[] = {"docs.github.com", "www.youtube.com", "mail.google.com", "news.example.org",
                                  "shop.example.com", "en.wikipedia.org", "app.slack.com", "example.net"};
    QList<SearchableTab> tabs;
    for (int i = 0; i < count; ++i) {
        tabs.append({QStringLiteral("browser.chromium.1.%1").arg(i + 1),
                     QStringLiteral("Résumé of the weekly planning — part %1: tutorial and API reference").arg(i),
                     i % 9 == 8 ? std::nullopt : std::optional<QString>(QString::fromLatin1(hosts[i % 8]))});
    }
    return tabs;
}

void BM_IndexThousandTabs(benchmark::State& state)
{
    const QList<SearchableTab> tabs = makeTabs(1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(categoryIndex(tabs));
    }
}
BENCHMARK(BM_IndexThousandTabs)->Unit(benchmark::kMillisecond);

void BM_OneQuery(benchmark::State& state)
{
    const QList<SearchableTab> tabs = makeTabs(1000);
    const QHash<QString, QSet<QString>> index = categoryIndex(tabs);
    for (auto _ : state) {
        benchmark::DoNotOptimize(keywordMatches(QStringLiteral("coding docs"), tabs, index));
    }
}
BENCHMARK(BM_OneQuery)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
