// Times one activity refresh as the app runs it after every counted sample: filtering 400 days
// of 30 apps, the right panel's heatmap and today's day, and a twelve-month library summary
// (budget 20 ms on the main thread). Run: build/bench/services/activity_refresh_benchmark
#include "services/ActivityPanelData.h"
#include "services/LibraryActivitySummary.h"

#include <benchmark/benchmark.h>

using namespace brenlux;

namespace {

void BM_ActivityRefresh(benchmark::State& state)
{
    UserCalendar calendar;
    calendar.zone = QTimeZone("Europe/Berlin");
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    const QDateTime now(QDate(2026, 3, 11), QTime(15, 0), calendar.zone);
    ActivityDays days;
    for (int day = 0; day < 400; ++day) {
        auto& apps = days[activityDayKey(now.date().addDays(-day))];
        for (int app = 0; app < 30; ++app) {
            apps.insert(QStringLiteral("org.example.App%1").arg(app), {QStringLiteral("App %1").arg(app), 60.0 * (app + day % 7)});
        }
    }
    ActivityRules rules = ActivityRules::standard();
    rules.sources.erase(ActivitySource::designActivity);
    rules.historyMonths = 12;
    for (auto _ : state) {
        const ActivityDays filtered = rules.filteredDays(days);
        const auto layout = activityMonths(filtered, now, calendar, rules);
        benchmark::DoNotOptimize(activityToday(layout, filtered, now, calendar, rules));
        benchmark::DoNotOptimize(makeLibraryActivitySummary(filtered, now, calendar, rules));
    }
}
BENCHMARK(BM_ActivityRefresh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
