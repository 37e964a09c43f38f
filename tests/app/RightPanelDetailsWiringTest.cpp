#include "app/RightPanelDetailsWiring.h"
#include "app/RightPanelWiring.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/FakeKeySystem.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "support/KitEngine.h"

#include <gtest/gtest.h>

using namespace brenlux;
using W = SettingsWidget;

TEST(RightPanelDetailsWiring, SettingsReachTheCardsAndRepeatsAreDropped)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({W::aiUsage, W::activity, W::calendar}, {}));
    RightPanelWiring wiring(settings, clock, scheduler);
    wiring.makeModel();
    RightPanelModel& model = *wiring.model();
    RightPanelDetailsWiring details(model, settings);
    details.followSettings();

    auto aiUsage = AIUsageSettings::standard();
    aiUsage.showWeeklyUsage = false;
    aiUsage.showResetTimeOnHover = false;
    settings.setAIUsage(aiUsage);
    EXPECT_EQ(model.detailVisibility(), (AIUsageDetailVisibility {true, false, false, true, true}));

    auto activity = settings.activity();
    activity.showDetailsOnHover = true;
    activity.showMonthLabels = false;
    settings.setActivity(activity);
    EXPECT_TRUE(model.activityDetailsEnabled());
    EXPECT_FALSE(model.heatmapDisplay().showsMonthLabels);

    auto calendar = settings.calendar();
    calendar.showDetailOnClick = true;
    calendar.upcomingEventCount = 2;
    settings.setCalendar(calendar);
    EXPECT_TRUE(model.calendarPresentation().opensOnClick);
    EXPECT_EQ(model.calendarPresentation().eventLimit, 2);

    // A change that leaves the mapped values equal reaches the model not at all.
    int changes = 0;
    QObject::connect(&model, &RightPanelModel::changed, [&] { ++changes; });
    calendar.showDeclinedEvents = !calendar.showDeclinedEvents;
    settings.setCalendar(calendar);
    aiUsage.showActiveModel = !aiUsage.showActiveModel;
    settings.setAIUsage(aiUsage);
    activity.dailyGoalHours = 3;
    settings.setActivity(activity);
    EXPECT_EQ(changes, 0);
}

TEST(RightPanelDetailsWiring, APinnedDayCardTakesThePanelsKeyAndGivesItBackNextTurn)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    test::KitEngine engine;
    SidePanelController right(PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize);
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({W::aiUsage, W::activity}, {}));
    RightPanelWiring wiring(settings, clock, scheduler);
    wiring.makeModel();
    RightPanelModel& model = *wiring.model();
    RightPanelDetailsWiring details(model, settings);
    test::FakeKeySystem system;
    QWindow editor;
    system.visible = {right.panel(), &editor};
    system.key = &editor;
    details.wirePinKeyboard(right, system);

    RightPanelActivityDay day;
    day.id = "live.activity.today";
    model.setLiveActivity(std::vector<ActivityMonth> {}, day);
    model.panelOpened();
    model.openActivityDetails();
    ASSERT_TRUE(model.isActivityDetailsPinned());
    EXPECT_EQ(system.key, right.panel()) << "the panel is key while the card is pinned";
    model.dismissDetails();
    EXPECT_EQ(system.key, right.panel());
    scheduler.runDue();
    EXPECT_EQ(system.key, &editor) << "the window that had the key gets it back";
}
