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

    scheduler.advance(2min);
    EXPECT_EQ(todayMinutes(), 2);
    EXPECT_EQ(store->rows.value("2026-03-11").value("code").seconds, 120);
    ASSERT_TRUE(panel().activityDayForDate);
    const auto yesterday = panel().activityDayForDate("2026-03-10");
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->detail.activeMinutes, 20);
    EXPECT_EQ(panel().activityDayLookup(yesterday->month, yesterday->column, yesterday->row), yesterday);
}

TEST_F(ActivityWiringTest, SourcesAndWorkspacesNarrowWhatCounts)
{
    scheduler.advance(1min);
    ActivitySettings onlyWorkspaces = settings.activity();
    onlyWorkspaces.enabledSources = {ActivitySource::workspaceActivity};
    settings.setActivity(onlyWorkspaces);
    EXPECT_EQ(todayMinutes(), 0);
    EXPECT_FALSE(librarySummary);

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
    settings.resetActivityHistory();
    EXPECT_EQ(todayMinutes(), 1);
    store->failDeletes = false;
    settings.resetActivityHistory();
    EXPECT_EQ(todayMinutes(), 0);
    EXPECT_FALSE(librarySummary);
    EXPECT_TRUE(store->rows.isEmpty());

    // Quit counts the time up to now and saves it.
    clock.advance(10s);
    wiring->stop();
    EXPECT_EQ(store->rows.value("2026-03-11").value("code").seconds, 10);
}

} // namespace
