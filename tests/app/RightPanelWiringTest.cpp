#include "app/PanelGuards.h"
#include "app/RightPanelWiring.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "support/KitEngine.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace brenlux;
using W = SettingsWidget;
using brenlux::test::InMemoryPreferenceStore;

TEST(RightPanelWiring, RemovalAndUndoGoThroughTheWidgetSettings)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({W::aiUsage, W::activity, W::calendar, W::music}, {}));
    RightPanelWiring wiring(settings, clock, scheduler);
    wiring.makeModel();
    RightPanelModel& model = *wiring.model();
    EXPECT_EQ(model.widgets(), (std::vector {W::aiUsage, W::activity, W::calendar, W::music}));

    model.removeWidgetWithUndo(W::activity);
    EXPECT_EQ(settings.widgets().visibleWidgets(), (std::vector {W::aiUsage, W::calendar, W::music}));
    EXPECT_EQ(model.inactiveWidgetList(), (std::vector {W::activity}));
    model.undoRemoval(model.latestPendingRemoval()->id);
    EXPECT_EQ(settings.widgets().visibleWidgets(), (std::vector {W::aiUsage, W::activity, W::calendar, W::music}));
    EXPECT_FALSE(model.latestPendingRemoval());

    model.addInactiveWidget(W::focusTimer); // coming soon: the settings stay as they are
    EXPECT_EQ(settings.widgets().visibleWidgets().size(), 4u);

    settings.setAIUsage([] {
        auto value = AIUsageSettings::standard();
        value.percentageMode = UsagePercentageMode::remaining;
        value.showPercentageBelowRing = false;
        return value;
    }());
    EXPECT_EQ(model.ringDisplay(), (AIUsageRingDisplay {UsagePercentageMode::remaining, false}));
}

TEST(RightPanelWiring, RingWindowsComeBackFromThePreferencesAndAreSaved)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    SettingsModel settings;
    InMemoryPreferenceStore store;
    store.setObject(QString::fromLatin1(kRingWindowsKey), QVariantMap {{"claude", "weekly"}, {"codex", "monthly"}});
    QObject parent;
    RightPanelWiring wiring(settings, clock, scheduler);
    wiring.makeModel();
    wiring.makeUsageControllers(store, [](const QUrl&) {}, &parent);
    EXPECT_EQ(settings.ringWindow(AIService::claude), AIRingWindow::weekly);
    EXPECT_EQ(settings.ringWindow(AIService::codex), AIRingWindow::session);

    settings.setRingWindow(AIRingWindow::weekly, AIService::kimi);
    const QVariantMap saved = store.object(QString::fromLatin1(kRingWindowsKey)).toMap();
    EXPECT_EQ(saved.value("kimi").toString(), "weekly");
    EXPECT_EQ(saved.value("claude").toString(), "weekly");

    // Nothing is connected in a fresh home: the AI usage set-up card, no rings.
    EXPECT_FALSE(wiring.model()->liveUsage());
    EXPECT_EQ(wiring.model()->setups().count(W::aiUsage), 1u);
    EXPECT_EQ(wiring.model()->setups().count(W::calendar), 0u); // until the calendar answers
    wiring.setCalendarAuthorization(CalendarAuthorization::denied);
    EXPECT_EQ(wiring.model()->setups().at(W::calendar), RightPanelSetup::calendar(true));
}

TEST(PanelGuards, RightSpanFollowsTheEstimateAndCustomizingProtects)
{
    brenlux::test::KitEngine engine;
    SidePanelController left(PanelSide::left, true, nullptr, &engine, QUrl(), SidePanelController::kLeftSize);
    SidePanelController right(PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize);
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards(&left, &right, &menus, &keyboard);
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({W::aiUsage, W::music}, {}));
    RightPanelWiring wiring(settings, clock, scheduler);
    wiring.makeModel();
    guards.setRightPanelModel(wiring.model());

    struct Case {
        const char* name;
        QRectF visibleFrame;
        double lower;
        double upper;
    };
    // Nothing received yet: the panel is estimated at 443.
    for (const Case& c : {Case {"centred on a 900-high frame", {0, 0, 1440, 900}, 228.5, 671.5},
                          Case {"a frame lower than the estimate is taken whole", {0, 100, 1440, 400}, 100, 500}}) {
        SCOPED_TRACE(c.name);
        const auto span = guards.panelSpan(PanelSide::right, c.visibleFrame);
        ASSERT_TRUE(span);
        EXPECT_DOUBLE_EQ(span->lower, c.lower);
        EXPECT_DOUBLE_EQ(span->upper, c.upper);
    }
    wiring.model()->setLiveMusic(std::nullopt); // the sections now: rings' place and the music card
    const auto span = guards.panelSpan(PanelSide::right, {0, 0, 1440, 900});
    ASSERT_TRUE(span);
    EXPECT_DOUBLE_EQ(span->upper - span->lower, 326);

    EXPECT_EQ(guards.protection(PanelSide::right).kind, ScreenEdgeProtection::Kind::none);
    wiring.model()->setActivityDetailsPinned(true);
    EXPECT_EQ(guards.protection(PanelSide::right).reason, "a day card is pinned");
    wiring.model()->setCalendarScreen(RightPanelCalendarScreen::agenda);
    EXPECT_EQ(guards.protection(PanelSide::right).reason, "the Calendar flow is open") << "before a pinned day card";
    wiring.model()->setSelectedWidget(W::music);
    EXPECT_EQ(guards.protection(PanelSide::right).reason, "a widget is selected for reordering");
    wiring.model()->setCustomizing(true);
    EXPECT_EQ(guards.protection(PanelSide::right).reason, "Customize is open") << "before a selected widget";

    // A companion's card counts as the panel for the pointer, on its own side only.
    const QPointF far(40, 40);
    EXPECT_FALSE(guards.pointerInside(PanelSide::right, far));
    guards.addCompanion(PanelSide::right, [](const QPointF& p) { return p.x() < 50 && p.y() < 50; });
    EXPECT_TRUE(guards.pointerInside(PanelSide::right, far));
    EXPECT_FALSE(guards.pointerInside(PanelSide::left, QPointF(300, 300)));

    {
        RightPanelWiring other(settings, clock, scheduler);
        other.makeModel();
        guards.setRightPanelModel(other.model());
    }
    EXPECT_FALSE(guards.panelSpan(PanelSide::right, {0, 0, 1440, 900})) << "no answer once the model is gone";
}
