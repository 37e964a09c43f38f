#include "preferences/SettingsModel.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using W = SettingsWidget;

TEST(WidgetSettings, NormalisingDropsComingSoonAndRepeatsAndFillsTheRest)
{
    const auto value = WidgetSettings::normalized({W::downloads, W::music}, {W::music, W::downloads, W::music, W::aiUsage});
    EXPECT_EQ(value.shown, (std::set<W> {W::music}));
    EXPECT_EQ(value.order, (std::vector<W> {W::music, W::aiUsage, W::activity, W::calendar}));
}

TEST(WidgetSettings, VisibleAndAvailable)
{
    WidgetSettings value;
    EXPECT_TRUE(value.visibleWidgets().empty());
    EXPECT_EQ(value.availableWidgets(), (std::vector<W> {W::aiUsage, W::activity, W::calendar, W::music, W::focusTimer,
                                                        W::downloads, W::systemStats}));
    value.shown = {W::calendar, W::aiUsage};
    EXPECT_EQ(value.visibleWidgets(), (std::vector<W> {W::aiUsage, W::calendar}));
    EXPECT_FALSE(value.hasCustomOrder());
}

struct MoveCase {
    const char* name;
    W widget;
    int index;
    std::vector<W> order;
};

TEST(WidgetSettings, MovingPermutesOnlyTheShownSlots)
{
    const MoveCase cases[] = {
        {"music to the front", W::music, 0, {W::music, W::activity, W::aiUsage, W::calendar}},
        {"hidden widget stays", W::activity, 0, {W::aiUsage, W::activity, W::calendar, W::music}},
        {"negative index acts as 0", W::music, -3, {W::music, W::activity, W::aiUsage, W::calendar}},
        {"large index acts as the end", W::aiUsage, 99, {W::calendar, W::activity, W::music, W::aiUsage}},
    };
    for (const auto& c : cases) {
        WidgetSettings value;
        value.shown = {W::aiUsage, W::calendar, W::music};
        value.moveVisibleWidget(c.widget, c.index);
        EXPECT_EQ(value.order, c.order) << c.name;
        EXPECT_EQ(value.shown, (std::set<W> {W::aiUsage, W::calendar, W::music})) << c.name;
    }
    WidgetSettings swapped;
    swapped.shown = {W::aiUsage, W::calendar};
    swapped.moveVisibleWidget(W::calendar, 0);
    EXPECT_TRUE(swapped.hasCustomOrder());
}

TEST(AIUsageSettings, RingOrderNormalisation)
{
    using S = AIService;
    EXPECT_EQ(AIUsageSettings::normalizeRingOrder({S::kimi, S::other, S::kimi, S::claude}),
              (std::vector<S> {S::kimi, S::claude, S::grok, S::codex, S::cursor, S::gemini}));
    EXPECT_EQ(AIUsageSettings().ringOrder, (std::vector<S> {S::claude, S::grok, S::codex, S::cursor, S::gemini, S::kimi}));
}

TEST(SettingsModel, CalendarInclusionRewritesTheExcludedList)
{
    SettingsModel model;
    CalendarSettings calendar;
    calendar.excludedCalendarIDs = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    model.setCalendar(calendar);
    QSignalSpy spy(&model, &SettingsModel::calendarChanged);
    model.setCalendarIncluded(QStringLiteral("a"), false);
    EXPECT_EQ(model.calendar().excludedCalendarIDs, (QStringList {QStringLiteral("b"), QStringLiteral("a")}));
    model.setCalendar(calendar);
    model.setCalendarIncluded(QStringLiteral("a"), true);
    EXPECT_EQ(model.calendar().excludedCalendarIDs, QStringList {QStringLiteral("b")});
    EXPECT_EQ(spy.count(), 3);
}

TEST(SettingsModel, NavigationRules)
{
    SettingsModel model;
    model.setSelectedPage(SettingsPage::aiUsage);
    model.setAIUsageDetail(AIService::claude);
    model.setShowsClaudeCode(true);
    model.setClaudeCodeRouteOverride(ClaudeCodeSample::notFound);
    model.setSelectedPage(SettingsPage::general);
    EXPECT_FALSE(model.showsClaudeCode());
    EXPECT_EQ(model.claudeCodeRouteOverride(), std::nullopt);

    model.setSelectedPage(SettingsPage::calendar);
    model.setShowsCalendarList(true);
    model.setSelectedPage(SettingsPage::calendar);
    EXPECT_TRUE(model.showsCalendarList());
    model.setSelectedPage(SettingsPage::about);
    EXPECT_FALSE(model.showsCalendarList());

    model.setShowsClaudeCode(true);
    model.setClaudeCodeRouteOverride(ClaudeCodeSample::detected);
    model.setAIUsageDetail(AIService::codex);
    EXPECT_FALSE(model.showsClaudeCode());
    EXPECT_EQ(model.claudeCodeRouteOverride(), std::nullopt);

    model.setClaudeCodeRouteOverride(ClaudeCodeSample::detected);
    model.setClaudeCodeSample(std::nullopt);
    EXPECT_FALSE(model.showsClaudeCode());
    EXPECT_EQ(model.claudeCodeRouteOverride(), std::nullopt);

    model.showUnavailableService(QStringLiteral("poe"));
    EXPECT_EQ(model.unavailableDetail(), QStringLiteral("poe"));
    EXPECT_EQ(model.aiUsageDetail(), AIService::other);
    model.returnToAIUsageList();
    EXPECT_EQ(model.unavailableDetail(), std::nullopt);
    EXPECT_EQ(model.aiUsageDetail(), std::nullopt);
}

TEST(SettingsModel, RingWindowsDefaultToSessionAndSaveWhenAsked)
{
    SettingsModel model;
    EXPECT_EQ(model.ringWindow(AIService::grok), AIRingWindow::session);
    model.setRingWindow(AIRingWindow::weekly, AIService::grok);
    EXPECT_EQ(model.ringWindow(AIService::grok), AIRingWindow::weekly);

    std::vector<std::map<AIService, AIRingWindow>> saved;
    model.saveRingWindows = [&](const auto& table) { saved.push_back(table); };
    model.setRingWindow(AIRingWindow::weekly, AIService::claude);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].size(), 2u);
}

// Every signal of the model, to count what one call publishes.
class SettingsModelSignals {
public:
    explicit SettingsModelSignals(const SettingsModel& model)
    {
        const QMetaObject& meta = SettingsModel::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Signal) {
                m_spies.push_back(std::make_unique<QSignalSpy>(&model, meta.method(i)));
            }
        }
    }

    int count() const
    {
        int total = 0;
        for (const auto& spy : m_spies) {
            total += int(spy->count());
        }
        return total;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

TEST(SettingsModel, AnEqualValuePublishesNothing)
{
    GeneralSettings general;
    general.launchAtLogin = true;
    AppearanceSettings appearance;
    appearance.reduceMotion = !appearance.reduceMotion;
    ShortcutSettings shortcuts;
    shortcuts.quickSwitch = true;
    WidgetSettings widgets;
    widgets.shown = {SettingsWidget::music};
    AIUsageSettings aiUsage;
    aiUsage.connected = {AIService::codex};
    ActivitySettings activity;
    activity.countProductiveDaysOnly = true;
    CalendarSettings calendar;
    calendar.excludedCalendarIDs = {QStringLiteral("work")};
    AppsPermissionsSettings apps;
    apps.appAccess = {AppAccessRow {}};
    const std::vector<CalendarAccountGroup> groups(1);

    const struct {
        const char* name;
        std::function<void(SettingsModel&)> set;
    } cases[] = {
        {"general", [&](SettingsModel& m) { m.setGeneral(general); }},
        {"appearance", [&](SettingsModel& m) { m.setAppearance(appearance); }},
        {"shortcuts", [&](SettingsModel& m) { m.setShortcuts(shortcuts); }},
        {"widgets", [&](SettingsModel& m) { m.setWidgets(widgets); }},
        {"AI usage", [&](SettingsModel& m) { m.setAIUsage(aiUsage); }},
        {"activity", [&](SettingsModel& m) { m.setActivity(activity); }},
        {"calendar", [&](SettingsModel& m) { m.setCalendar(calendar); }},
        {"apps and permissions", [&](SettingsModel& m) { m.setAppsPermissions(apps); }},
        {"ring window", [](SettingsModel& m) { m.setRingWindow(AIRingWindow::weekly, AIService::codex); }},
        {"demo", [](SettingsModel& m) { m.setIsDemo(true); }},
        {"saves settings", [](SettingsModel& m) { m.setSavesSettings(true); }},
        {"page", [](SettingsModel& m) { m.setSelectedPage(SettingsPage::calendar); }},
        {"calendar list", [](SettingsModel& m) { m.setShowsCalendarList(true); }},
        {"calendar groups", [&](SettingsModel& m) { m.setCalendarGroups(groups); }},
        {"AI usage detail", [](SettingsModel& m) { m.setAIUsageDetail(AIService::claude); }},
        {"unavailable detail", [](SettingsModel& m) { m.setUnavailableDetail(QStringLiteral("poe")); }},
        {"Claude Code sample", [](SettingsModel& m) { m.setClaudeCodeSample(ClaudeCodeSample::detected); }},
        {"Claude Code shown", [](SettingsModel& m) { m.setShowsClaudeCode(true); }},
        {"Claude Code route", [](SettingsModel& m) { m.setClaudeCodeRouteOverride(ClaudeCodeSample::notFound); }},
    };
    for (const auto& c : cases) {
        SettingsModel model;
        int saves = 0;
        model.saveRingWindows = [&](const auto&) { ++saves; };
        SettingsModelSignals first(model);
        c.set(model);
        EXPECT_GE(first.count(), 1) << c.name;
        const int savesBefore = saves;
        SettingsModelSignals again(model);
        c.set(model);
        EXPECT_EQ(again.count(), 0) << c.name;
        EXPECT_EQ(saves, savesBefore) << c.name;
    }
}

struct FakeController : UsageConnectionReporting {
    explicit FakeController(bool connected) : connected(connected) {}
    bool countsAsConnected() const override { return connected; }
    bool connected;
};

TEST(SettingsModel, ConnectionStatusRules)
{
    SettingsModel model;
    AIUsageSettings usage;
    usage.connected = {AIService::grok};
    model.setAIUsage(usage);
    // No live services: the section's connected set decides.
    EXPECT_EQ(model.connectionStatus(AIService::grok), AIServiceStatus::connected);
    EXPECT_EQ(model.connectionStatus(AIService::claude), AIServiceStatus::notConnected);

    FakeController claudeNotConnected(false);
    FakeController codexReading(true);
    FakeController kimiSignedIn(true);
    model.claudeUsage = &claudeNotConnected;
    model.codexUsage = &codexReading;
    model.cliUsage[AIService::kimi] = &kimiSignedIn;
    model.installedAIApps = {AIService::claude};
    EXPECT_EQ(model.connectionStatus(AIService::claude), AIServiceStatus::installed);
    EXPECT_EQ(model.connectionStatus(AIService::codex), AIServiceStatus::connected);
    EXPECT_EQ(model.connectionStatus(AIService::kimi), AIServiceStatus::connected);
    EXPECT_EQ(model.connectionStatus(AIService::grok), AIServiceStatus::notConnected);
    EXPECT_EQ(model.connectionStatus(AIService::other), AIServiceStatus::notConnected);
}

TEST(PanelAppearance, SharedInstanceStartsOpaque)
{
    // Nothing else in this program touches the shared instance: this is its first use.
    auto& appearance = PanelAppearance::shared();
    EXPECT_EQ(appearance.surfaceOpacity(), 1.0);
    EXPECT_EQ(&appearance, &PanelAppearance::shared());
    QSignalSpy spy(&appearance, &PanelAppearance::surfaceOpacityChanged);
    appearance.setSurfaceOpacity(0.4);
    EXPECT_EQ(PanelAppearance::shared().surfaceOpacity(), 0.4) << "every user reads the one instance";
    appearance.setSurfaceOpacity(0.4);
    appearance.setSurfaceOpacity(1.0);
    ASSERT_EQ(spy.count(), 2) << "a repeated value is not published";
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 0.4);
    EXPECT_EQ(spy.at(1).at(0).toDouble(), 1.0);
}

} // namespace
