#include "RightPanelFixtures.h"

#include "preferences/SettingsModel.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using Kind = RightPanelAnimation::Kind;

TEST(RightPanelModel, SettersCompareBeforeAssigning)
{
    ModelRig rig;
    rig.present();
    struct Case {
        const char* name;
        std::function<void(RightPanelModel&)> set;
        Kind animation;
    };
    const std::vector<Case> cases = {
        {"rings", [](RightPanelModel& m) { m.setLiveUsage(std::vector {ring("claude", 0.5)}); }, Kind::layoutSpring},
        {"calendar", [](RightPanelModel& m) { m.setLiveCalendar(calendar()); }, Kind::layoutSpring},
        {"set-ups", [](RightPanelModel& m) { m.setSetups({{SettingsWidget::calendar, RightPanelSetup::calendar(false)}}); },
         Kind::layoutSpring},
        {"first music", [](RightPanelModel& m) { m.setLiveMusic(track("Song")); }, Kind::layoutSpring},
        {"ring mode", [](RightPanelModel& m) { m.setRingDisplay({UsagePercentageMode::remaining, true}); }, Kind::ringModeSpring},
        {"productivity status", [](RightPanelModel& m) { m.setHeatmapDisplay({true, true, false}); }, Kind::none},
        {"month labels", [](RightPanelModel& m) { m.setHeatmapDisplay({true, false, false}); }, Kind::layoutSpring},
    };
    for (const auto& c : cases) {
        const int before = rig.changes;
        c.set(*rig.model);
        EXPECT_GT(rig.changes, before) << c.name;
        EXPECT_EQ(rig.model->animation().kind, c.animation) << c.name;
        const int after = rig.changes;
        c.set(*rig.model); // the same value again
        EXPECT_EQ(rig.changes, after) << c.name << " repeated";
    }
}

TEST(RightPanelModel, LayoutAnimationFollowsPresentationAndMotion)
{
    ModelRig rig;
    rig.model->layoutAnimationResponse = 0.5;
    rig.model->setLiveUsage(std::vector {ring("claude", 0.5)});
    EXPECT_EQ(rig.model->animation(), RightPanelAnimation::none()); // not presented

    rig.present();
    rig.model->setLiveUsage(std::vector {ring("claude", 0.6)});
    EXPECT_EQ(rig.model->animation(), (RightPanelAnimation {Kind::layoutSpring, 0.5}));

    // The ring mode keeps its own fixed spring.
    rig.model->setRingDisplay({UsagePercentageMode::remaining, true});
    EXPECT_EQ(rig.model->animation(), (RightPanelAnimation {Kind::ringModeSpring, 0.35}));

    rig.reduce = true;
    rig.model->setLiveUsage(std::vector {ring("claude", 0.7)});
    EXPECT_EQ(rig.model->animation(), RightPanelAnimation::none());
    rig.model->setRingDisplay({UsagePercentageMode::used, true});
    EXPECT_EQ(rig.model->animation(), RightPanelAnimation::none());
}

TEST(RightPanelModel, MusicPerSecondUpdatesDoNotAnimate)
{
    ModelRig rig;
    rig.present();
    rig.model->setLiveMusic(std::nullopt);
    EXPECT_TRUE(rig.model->liveMusicActive());
    EXPECT_EQ(rig.model->animation().kind, Kind::layoutSpring);

    rig.model->setLiveMusic(track("Song", "0:01"));
    EXPECT_EQ(rig.model->animation().kind, Kind::layoutSpring);
    const int before = rig.changes;
    rig.model->setLiveMusic(track("Song", "0:02"));
    EXPECT_EQ(rig.changes, before + 1);
    EXPECT_EQ(rig.model->animation().kind, Kind::none);
    rig.model->setLiveMusic(track("Song", "0:02"));
    EXPECT_EQ(rig.changes, before + 1);
    rig.model->setLiveMusic(std::nullopt);
    EXPECT_EQ(rig.model->animation().kind, Kind::layoutSpring);
    EXPECT_TRUE(rig.model->liveMusicActive());
}

TEST(RightPanelModel, EmptyRingsAreNoneAndDismissTheCard)
{
    ModelRig rig;
    rig.model->setLiveUsage(std::vector {ring("claude", 0.5)});
    rig.model->setDetailsSources("live.ring.claude", std::nullopt, std::nullopt);
    rig.model->setLiveUsage(std::vector<UsageRing> {});
    EXPECT_FALSE(rig.model->liveUsage());
    EXPECT_FALSE(rig.model->detailsSourceID());
}

TEST(RightPanelModel, CalendarGoingAwayClosesItsCard)
{
    ModelRig rig;
    rig.model->setLiveCalendar(calendar());
    rig.model->setCalendarScreen(RightPanelCalendarScreen::agenda);
    rig.model->setLiveCalendar(std::nullopt);
    EXPECT_FALSE(rig.model->calendarScreen());
}

TEST(RightPanelModel, PressIsCancelledWhenASectionChangesHeightUnderIt)
{
    ModelRig rig;
    rig.present();
    RightPanelWidgetPress press;
    press.widget = SettingsWidget::activity;
    press.from = 1;
    press.items = rig.model->widgets();
    press.phase = RightPanelWidgetPress::Phase::lifted;
    rig.model->setPress(press);

    rig.model->setHeatmapDisplay({true, true, false}); // status only: the press stays
    EXPECT_FALSE(rig.model->press()->isCancelled);
    rig.model->setHeatmapDisplay({true, false, false});
    EXPECT_TRUE(rig.model->press()->isCancelled);

    press.phase = RightPanelWidgetPress::Phase::holding;
    rig.model->setPress(press);
    rig.model->setRingDisplay({UsagePercentageMode::used, false});
    EXPECT_EQ(rig.model->press()->phase, RightPanelWidgetPress::Phase::ignored);
}

TEST(RightPanelModel, RingFillOverTheLifecycle)
{
    // The application's model (no snapshot) fills at once.
    ModelRig live;
    live.model->panelOpening(true);
    EXPECT_DOUBLE_EQ(live.model->ringFill(), 1);
    EXPECT_EQ(live.model->animation().kind, Kind::none);
    EXPECT_TRUE(live.model->isPanelDrawn());

    RightPanelOverview data;
    data.usage = {ring("claude", 0.5)};
    ModelRig snapshot({SettingsWidget::aiUsage}, data);
    snapshot.model->panelOpening(true);
    EXPECT_EQ(snapshot.model->animation(), (RightPanelAnimation {Kind::ringFill, 0.8}));
    snapshot.model->panelOpened();
    EXPECT_TRUE(snapshot.model->isPresented());
    snapshot.model->panelDidHide();
    EXPECT_FALSE(snapshot.model->isPresented());
    snapshot.model->setRingFillWithoutAnimation(0);
    snapshot.reduce = true;
    snapshot.model->panelOpening(true);
    EXPECT_EQ(snapshot.model->animation().kind, Kind::none);
    EXPECT_DOUBLE_EQ(snapshot.model->ringFill(), 1);
}

TEST(RightPanelModel, HidingEndsPressSelectionCustomizingAndCards)
{
    ModelRig rig;
    int released = 0;
    rig.model->releaseKeyboardFocus = [&] { ++released; };
    rig.present();
    rig.model->setPress(RightPanelWidgetPress {});
    rig.model->setSelectedWidget(SettingsWidget::calendar);
    rig.model->setCustomizing(true);
    rig.model->setCalendarScreen(RightPanelCalendarScreen::agenda);
    rig.model->panelDidHide();
    EXPECT_FALSE(rig.model->press());
    EXPECT_FALSE(rig.model->selectedWidget());
    EXPECT_EQ(released, 2); // once for the selection, once for ending customize mode
    EXPECT_FALSE(rig.model->isCustomizing());
    EXPECT_FALSE(rig.model->calendarScreen());
}

TEST(RightPanelModel, WidgetSettingsDriveTheWidgetLists)
{
    SettingsModel settings;
    WidgetSettings widgets = WidgetSettings::normalized({SettingsWidget::aiUsage, SettingsWidget::calendar}, {});
    settings.setWidgets(widgets);

    ModelRig rig(std::vector<SettingsWidget> {});
    int released = 0;
    rig.model->releaseKeyboardFocus = [&] { ++released; };
    rig.model->bindWidgetSettings(settings);
    EXPECT_EQ(rig.model->widgets(), (std::vector {SettingsWidget::aiUsage, SettingsWidget::calendar}));
    EXPECT_EQ(rig.model->inactiveWidgetList(), (std::vector {SettingsWidget::activity, SettingsWidget::music}));

    rig.model->setSelectedWidget(SettingsWidget::calendar);
    rig.model->setCalendarScreen(RightPanelCalendarScreen::agenda);
    rig.model->setLiveUsage(std::vector {ring("claude", 0.5)});
    rig.model->setDetailsSources(std::nullopt, "live.ring.claude", std::nullopt);
    RightPanelWidgetPress press;
    press.items = rig.model->widgets();
    press.phase = RightPanelWidgetPress::Phase::holding;
    rig.model->setPress(press);

    // Moving returns with the new order at once.
    widgets.moveVisibleWidget(SettingsWidget::calendar, 0);
    settings.setWidgets(widgets);
    EXPECT_EQ(rig.model->widgets(), (std::vector {SettingsWidget::calendar, SettingsWidget::aiUsage}));
    EXPECT_EQ(rig.model->press()->phase, RightPanelWidgetPress::Phase::ignored);

    widgets = WidgetSettings::normalized({SettingsWidget::music}, widgets.order);
    settings.setWidgets(widgets);
    EXPECT_EQ(rig.model->widgets(), (std::vector {SettingsWidget::music}));
    EXPECT_FALSE(rig.model->selectedWidget());
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(rig.model->calendarScreen());
    EXPECT_FALSE(rig.model->detailsHoverSource());

    // An equal value republished changes nothing.
    const int before = rig.changes;
    settings.setWidgets(widgets);
    EXPECT_EQ(rig.changes, before);
}

TEST(RightPanelModel, MidnightKeepsOrLetsGoOfTheShownDay)
{
    const auto yesterday = day(0, 4, 5, "2026-01-09");
    const auto yesterdayMoved = day(0, 4, 4, "2026-01-09"); // the same date under the new data
    const auto today = day(0, 4, 6, "2026-01-10");
    const std::vector months {month("jan", 5)};
    struct Case {
        const char* name;
        std::function<void(ModelRig&)> arrange;
        QString shownDay;
        std::optional<QString> detailsSource;
    };
    const std::vector<Case> cases = {
        {"pinned follows the date", [&](ModelRig& r) {
             r.model->setActivityDetailsPinned(true);
             r.model->setDetailsSources(yesterday.id, std::nullopt, std::nullopt);
         }, yesterdayMoved.id, yesterdayMoved.id},
        {"hovered follows the date", [&](ModelRig& r) {
             r.model->isPointerOverActivityDay = true;
             r.model->setDetailsSources(std::nullopt, yesterday.id, std::nullopt);
         }, yesterdayMoved.id, std::nullopt},
        {"shown card follows the date", [&](ModelRig& r) {
             r.model->setDetailsSources(yesterday.id, std::nullopt, std::nullopt);
         }, yesterdayMoved.id, yesterdayMoved.id},
        {"plain day moves on", [](ModelRig&) {}, today.id, std::nullopt},
    };
    for (const auto& c : cases) {
        ModelRig rig;
        rig.model->activityDayForDate = [&](const QString& key) -> std::optional<RightPanelActivityDay> {
            return key == "2026-01-09" ? std::optional(yesterdayMoved) : std::nullopt;
        };
        rig.model->setLiveActivity(months, yesterday);
        c.arrange(rig);
        rig.model->setLiveActivity(months, today);
        EXPECT_EQ(rig.model->liveActivityDay()->id, c.shownDay) << c.name;
        EXPECT_EQ(rig.model->detailsSourceID(), c.detailsSource) << c.name;
    }

    // A stepped day follows its date too; without a lookup the pinned card lets go.
    ModelRig pinned;
    int returned = 0;
    pinned.model->returnKeyboardAfterPin = [&] { ++returned; };
    pinned.model->setLiveActivity(months, yesterday);
    pinned.model->setActivityDetailsPinned(true);
    pinned.model->setDetailsSources(yesterday.id, std::nullopt, std::nullopt);
    pinned.model->setLiveActivity(months, today);
    EXPECT_EQ(pinned.model->liveActivityDay()->id, today.id);
    EXPECT_FALSE(pinned.model->isActivityDetailsPinned());
    EXPECT_FALSE(pinned.model->detailsSourceID());
    pinned.scheduler.runDue();
    EXPECT_EQ(returned, 1); // the keyboard goes back on the next turn
}
