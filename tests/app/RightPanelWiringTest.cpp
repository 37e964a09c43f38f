#include "app/RightPanelWiring.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"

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
