#include "core/SessionEndRelay.h"

#include "core/Scheduler.h"

#include <gtest/gtest.h>

#include <array>

using namespace brenlux;
using namespace std::chrono_literals;

namespace {

struct Report {
    int watcher;                 // 0, 1 or 2
    std::chrono::seconds at;     // since the first report
};

struct Case {
    const char* name;
    std::vector<Report> reports;
    int endings;
};

} // namespace

TEST(SessionEndRelay, ReportsEachEndingOnce)
{
    const Case cases[] = {
        {"one watcher", {{0, 0s}}, 1},
        {"two watchers tell of one ending", {{0, 0s}, {1, 1s}}, 1},
        {"three watchers within the window", {{0, 0s}, {1, 60s}, {2, 119s}}, 1},
        {"the same watcher again: called off, then a new ending", {{0, 0s}, {0, 5s}}, 2},
        {"a watcher that already told of this ending starts the next", {{0, 0s}, {1, 1s}, {1, 2s}}, 2},
        {"after the window another watcher is a new ending", {{0, 0s}, {1, 120s}}, 2},
        {"the window counts from the latest ending", {{0, 0s}, {0, 100s}, {1, 190s}}, 2},
    };
    for (const Case& c : cases) {
        ManualScheduler scheduler;
        SessionEndRelay relay(scheduler);
        std::array<SessionEndNotifying, 3> watchers;
        for (SessionEndNotifying& watcher : watchers) {
            relay.add(watcher);
        }
        int endings = 0;
        QObject::connect(&relay, &SessionEndNotifying::sessionEnding, [&] { ++endings; });
        std::chrono::milliseconds now {0};
        for (const Report& report : c.reports) {
            scheduler.advance(report.at - now);
            now = report.at;
            emit watchers[std::size_t(report.watcher)].sessionEnding();
        }
        EXPECT_EQ(endings, c.endings) << c.name;
    }
}

// The receivers run inside the watcher's report, before the watcher lets the ending go on.
TEST(SessionEndRelay, ReceiversRunWithinTheWatchersReport)
{
    ManualScheduler scheduler;
    SessionEndRelay relay(scheduler);
    SessionEndNotifying watcher;
    relay.add(watcher);
    bool inside = false;
    bool seenInside = false;
    QObject::connect(&relay, &SessionEndNotifying::sessionEnding, [&] { seenInside = inside; });
    inside = true;
    emit watcher.sessionEnding();
    inside = false;
    EXPECT_TRUE(seenInside);
}
