#include "app/ActivityWiring.h"

#include "../services/ActivityFakes.h"
#include "app/RightPanelWiring.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "library/LibraryModel.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/ActivityRecorder.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::FakeActivitySystem;
using brenlux::test::MemoryActivityStore;

namespace {

class ActivityWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.setActivity(ActivitySettings::standard());
        panelWiring.makeModel();
        auto storeOwned = std::make_unique<MemoryActivityStore>();
        auto systemOwned = std::make_unique<FakeActivitySystem>();
        store = storeOwned.get();
        system = systemOwned.get();
        store->rows = {{"2026-03-10", {{"firefox", {"Firefox", 1200}}}}};
        wiring = std::make_unique<ActivityWiring>(std::move(storeOwned), std::move(systemOwned), clock, scheduler,
                                                  QStringLiteral("brenlux"), &test::newYorkCalendar);
        wiring->applyLibrarySummary = [this](const std::optional<LibraryActivitySummary>& summary) {
            librarySummary = summary;
        };
        wiring->connect(settings, panelWiring.model(), &library);
        wiring->start();
    }
    RightPanelModel& panel() { return *panelWiring.model(); }
    int todayMinutes() { return panel().liveActivityDay()->detail.activeMinutes; }

    ManualClock clock {QDateTime(QDate(2026, 3, 11), QTime(10, 0), QTimeZone("America/New_York"))};
    ManualScheduler scheduler {&clock};
    SettingsModel settings;
    RightPanelWiring panelWiring {settings, clock, scheduler};
    LibraryModel library {{}, {}, clock, scheduler};
    MemoryActivityStore* store = nullptr;
    FakeActivitySystem* system = nullptr;
    std::unique_ptr<ActivityWiring> wiring;
    std::optional<LibraryActivitySummary> librarySummary;
};

TEST_F(ActivityWiringTest, RecordedDaysFeedTheHeatmapTodayAndTheLookups)
{
    ASSERT_TRUE(panel().liveActivity());
    EXPECT_EQ(panel().liveActivity()->size(), 6u);
    EXPECT_EQ(panel().liveActivityDay()->id, "live.activity.today");
    EXPECT_EQ(todayMinutes(), 0);
    ASSERT_TRUE(librarySummary);
    EXPECT_EQ(librarySummary->recentDays[1].minutes, 20);
    // The library holds the same summary.
    EXPECT_EQ(library.content().activity, librarySummary);
    EXPECT_EQ(library.sourceGeneration(), 0);

    scheduler.advance(2min);
    EXPECT_EQ(todayMinutes(), 2);
    EXPECT_EQ(store->rows.value("2026-03-11").value("code").seconds, 120);
    ASSERT_TRUE(panel().activityDayForDate);
    const auto yesterday = panel().activityDayForDate("2026-03-10");
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->detail.activeMinutes, 20);
    EXPECT_EQ(panel().activityDayLookup(yesterday->month, yesterday->column, yesterday->row), yesterday);
}

TEST_F(ActivityWiringTest, RecordedTodayReachesTheLibrary)
{
    int changes = 0;
    QObject::connect(&library, &LibraryModel::changed, [&changes] { ++changes; });
    ASSERT_TRUE(library.content().activity);
    EXPECT_EQ(library.content().activity->recentDays[0].minutes, 0);
    scheduler.advance(3min);
    ASSERT_TRUE(library.content().activity);
    EXPECT_EQ(library.content().activity->recentDays[0].minutes, 3);
    EXPECT_EQ(library.content().activity->thisWeekMinutes, 23);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(library.sourceGeneration(), 0);
}

TEST_F(ActivityWiringTest, TheLibrarysHistoryLengthFollowsTheSettings)
{
    auto columns = [this] { return library.content().activity->heatmap.at(0).size(); };
    EXPECT_EQ(library.activityHistory(), ActivityHistoryRange::sixMonths);
    ASSERT_TRUE(library.content().activity);
    EXPECT_EQ(columns(), 26u);

    ASSERT_TRUE(library.changeActivityHistory);
    library.changeActivityHistory(ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(settings.activity().history, ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(library.activityHistory(), ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(columns(), 52u);

    ActivitySettings threeMonths = settings.activity();
    threeMonths.history = ActivityHistoryRange::threeMonths;
    settings.setActivity(threeMonths);
    EXPECT_EQ(library.activityHistory(), ActivityHistoryRange::threeMonths);
    EXPECT_EQ(columns(), 13u);
}

TEST_F(ActivityWiringTest, SourcesAndWorkspacesNarrowWhatCounts)
{
    scheduler.advance(1min);
    ActivitySettings onlyWorkspaces = settings.activity();
    onlyWorkspaces.enabledSources = {ActivitySource::workspaceActivity};
    settings.setActivity(onlyWorkspaces);
    EXPECT_EQ(todayMinutes(), 0);
    EXPECT_FALSE(librarySummary);
    EXPECT_FALSE(library.content().activity);

    LibraryOverviewContent content;
    LibraryWorkspace workspace;
    workspace.details = LibraryWorkspaceDetails {{LibraryApp {QStringLiteral("app:code"), {}, {}}}, {}};
    content.workspaces = {workspace};
    library.setContent(content);
    EXPECT_EQ(todayMinutes(), 1);
}

TEST_F(ActivityWiringTest, ResetEmptiesThePanelOnlyWhenTheStoreDeleted)
{
    scheduler.advance(1min);
    ASSERT_TRUE(settings.resetActivityHistory);
    store->failDeletes = true;
    EXPECT_FALSE(settings.resetActivityHistory()) << "the store's failure is the answer";
    EXPECT_EQ(todayMinutes(), 1);
    store->failDeletes = false;
    EXPECT_TRUE(settings.resetActivityHistory());
    EXPECT_EQ(todayMinutes(), 0);
    EXPECT_FALSE(librarySummary);
    EXPECT_TRUE(store->rows.isEmpty());

    // Quit counts the time up to now and saves it.
    clock.advance(10s);
    wiring->stop();
    EXPECT_EQ(store->rows.value("2026-03-11").value("code").seconds, 10);
}

} // namespace
