// Times loading and saving the recents lists at their largest: 500 app visits and 300 tab
// visits, on a real file in a temporary folder. Prints the median of each operation and
// answers 1 when one goes over its budget of 10 ms. Not part of the test run:
//   build/bench/persistence/store_benchmark
#include "persistence/RecentTabsStore.h"
#include "persistence/RecentsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace brenlux;

namespace {

double medianMilliseconds(const std::function<void()>& operation, int runs = 31)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        operation();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

    QList<RecentVisitRecord> visits;
    for (int i = 0; i < 500; ++i) {
        visits.append({QStringLiteral("visit.%1").arg(i), QStringLiteral("org.example.App%1").arg(i % 40),
                       QStringLiteral("Example App %1").arg(i % 40), start.addSecs(-i * 60)});
    }
    QList<RecentTabVisitRecord> tabs;
    for (int i = 0; i < 300; ++i) {
        tabs.append({QStringLiteral("tabvisit.%1").arg(i), QStringLiteral("firefox"), QStringLiteral("Firefox"),
                     QStringLiteral("A page about the number %1 and what follows it").arg(i),
                     QStringLiteral("https://www.example.org/articles/%1?ref=recent").arg(i), start.addSecs(-i * 90)});
    }

    RecentsStore visitStore(StoreLocation::file(dir.path() + QStringLiteral("/Recents.sqlite")));
    RecentTabsStore tabStore(StoreLocation::file(dir.path() + QStringLiteral("/RecentTabs.sqlite")));
    bool ok = true;
    const double saveVisits = medianMilliseconds([&] { ok = visitStore.save(visits) && ok; });
    const double loadVisits = medianMilliseconds([&] { ok = visitStore.loadAll().size() == 500 && ok; });
    const double saveTabs = medianMilliseconds([&] { ok = tabStore.save(tabs) && ok; });
    const double loadTabs = medianMilliseconds([&] { ok = tabStore.loadAll().size() == 300 && ok; });

    std::printf("save 500 recent apps  %7.2f ms\n", saveVisits);
    std::printf("load 500 recent apps  %7.2f ms\n", loadVisits);
    std::printf("save 300 recent tabs  %7.2f ms\n", saveTabs);
    std::printf("load 300 recent tabs  %7.2f ms\n", loadTabs);
    if (!ok) {
        std::printf("a save or load failed\n");
        return 2;
    }
    const double budget = 10.0;
    const bool within = std::max({saveVisits, loadVisits, saveTabs, loadTabs}) < budget;
    std::printf(within ? "all within %.0f ms\n" : "over the budget of %.0f ms\n", budget);
    return within ? 0 : 1;
}
