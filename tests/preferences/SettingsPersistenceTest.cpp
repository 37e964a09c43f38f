#include "fakes/InMemoryPreferenceStore.h"
#include "preferences/SettingsPersistence.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::InMemoryPreferenceStore;

// The model as the app installs it before loading.
void installStandard(SettingsModel& model)
{
    WidgetSettings widgets;
    widgets.shown = {SettingsWidgets::renderable.begin(), SettingsWidgets::renderable.end()};
    model.setWidgets(widgets);
    model.setAIUsage(AIUsageSettings::standard());
    model.setActivity(ActivitySettings::standard());
    model.setCalendar(CalendarSettings::standard());
    AppearanceSettings appearance;
    appearance.transparency = 0.0;
    appearance.animationSpeed = 0.5;
    model.setAppearance(appearance);
    ShortcutSettings shortcuts;
    shortcuts.quickSwitch = true;
    shortcuts.selectOnKeyRelease = true;
    model.setShortcuts(shortcuts);
}

QVariantList list(std::initializer_list<QVariant> items)
{
    return QVariantList(items);
}

TEST(SettingsSaver, NothingStoredKeepsTheStandardValuesAndWritesNothing)
{
    InMemoryPreferenceStore store;
    SettingsModel model;
    installStandard(model);
    SettingsSaver saver(store);
    saver.attach(model);
    EXPECT_TRUE(model.savesSettings());
    EXPECT_EQ(model.aiUsage(), AIUsageSettings::standard());
    EXPECT_EQ(model.activity(), ActivitySettings::standard());
    EXPECT_EQ(model.calendar(), CalendarSettings::standard());
    EXPECT_TRUE(model.shortcuts().quickSwitch);
    EXPECT_TRUE(store.writes.isEmpty());
}

TEST(SettingsSaver, WidgetsDecodeWholeOrNotAtAll)
{
    const WidgetSettings fallback;
    const QVariantMap withOrder {{QStringLiteral("shown"), list({QStringLiteral("music"), QStringLiteral("downloads")})},
                                 {QStringLiteral("order"), list({QStringLiteral("music"), QStringLiteral("nope")})}};
    const auto loaded = SettingsSaver::decodeWidgets(withOrder, fallback);
    EXPECT_EQ(loaded.shown, (std::set<SettingsWidget> {SettingsWidget::music}));
    EXPECT_EQ(loaded.order, (std::vector<SettingsWidget> {SettingsWidget::music, SettingsWidget::aiUsage,
                                                          SettingsWidget::activity, SettingsWidget::calendar}));
    QVariantMap withoutOrder = withOrder;
    withoutOrder.remove(QStringLiteral("order"));
    EXPECT_EQ(SettingsSaver::decodeWidgets(withoutOrder, fallback), fallback);
    QVariantMap numberInOrder = withOrder;
    numberInOrder.insert(QStringLiteral("order"), list({QStringLiteral("music"), qint64(1)}));
    EXPECT_EQ(SettingsSaver::decodeWidgets(numberInOrder, fallback), fallback);
}

TEST(SettingsSaver, AIUsageDecodesEntryByEntry)
{
    AIUsageSettings fallback = AIUsageSettings::standard();
    fallback.connected = {AIService::claude};
    fallback.showActiveModel = true;
    const auto loaded = SettingsSaver::decodeAIUsage(
        QVariantMap {{QStringLiteral("ringOrder"),
                      list({QStringLiteral("kimi"), QStringLiteral("other"), QStringLiteral("kimi"), QStringLiteral("claude")})},
                     {QStringLiteral("session"), qint64(1)},
                     {QStringLiteral("weekly"), false},
                     {QStringLiteral("percentageMode"), QStringLiteral("Remaining")}},
        fallback);
    using S = AIService;
    EXPECT_EQ(loaded.ringOrder, (std::vector<S> {S::kimi, S::claude, S::grok, S::codex, S::cursor, S::gemini}));
    EXPECT_TRUE(loaded.showSessionUsage);  // an integer is not a Boolean
    EXPECT_FALSE(loaded.showWeeklyUsage);
    EXPECT_EQ(loaded.percentageMode, UsagePercentageMode::used);
    EXPECT_TRUE(loaded.connected.empty());
    EXPECT_TRUE(loaded.showActiveModel);

    const auto empty = SettingsSaver::decodeAIUsage(QVariantMap {{QStringLiteral("ringOrder"), QVariantList {}}}, fallback);
    EXPECT_EQ(empty.ringOrder, (std::vector<S> {S::claude, S::grok, S::codex, S::cursor, S::gemini, S::kimi}));
    EXPECT_EQ(SettingsSaver::decodeAIUsage(QStringLiteral("x"), fallback), fallback);
}

struct GoalCase {
    const char* key;
    QVariant stored;
    std::optional<qint64> hours;
    std::optional<qint64> minutes;
};

TEST(SettingsSaver, ActivityGoalLimits)
{
    const ActivitySettings fallback = ActivitySettings::standard();
    const GoalCase cases[] = {
        {"goalHours", qint64(24), 4, 0},   {"goalHours", qint64(-1), 4, 0}, {"goalHours", qint64(23), 23, 0},
        {"goalMinutes", 59.0, 4, 59},      {"goalMinutes", qint64(60), 4, 0}, {"goalMinutes", 5.5, 4, 0},
    };
    for (const auto& c : cases) {
        const auto loaded = SettingsSaver::decodeActivity(QVariantMap {{QString::fromLatin1(c.key), c.stored}}, fallback);
        EXPECT_EQ(loaded.dailyGoalHours, c.hours) << c.key << " " << qPrintable(c.stored.toString());
        EXPECT_EQ(loaded.dailyGoalMinutes, c.minutes) << c.key << " " << qPrintable(c.stored.toString());
    }
    const auto noSources = SettingsSaver::decodeActivity(QVariantMap {{QStringLiteral("sources"), QVariantList {}}}, fallback);
    EXPECT_TRUE(noSources.enabledSources.empty());
}

TEST(SettingsSaver, CalendarAndAppearanceLimits)
{
    const CalendarSettings calendar = CalendarSettings::standard();
    for (const auto& [stored, expected] : std::vector<std::pair<QVariant, qint64>> {
             {qint64(0), 4}, {qint64(6), 4}, {qint64(5), 5}, {3.0, 3}, {true, 4}}) {
        EXPECT_EQ(SettingsSaver::decodeCalendar(QVariantMap {{QStringLiteral("upcomingEvents"), stored}}, calendar)
                      .upcomingEventCount,
                  expected);
    }
    const auto repeated = SettingsSaver::decodeCalendar(
        QVariantMap {{QStringLiteral("excludedCalendars"), list({QStringLiteral("x"), QStringLiteral("x")})}}, calendar);
    EXPECT_EQ(repeated.excludedCalendarIDs, (QStringList {QStringLiteral("x"), QStringLiteral("x")}));

    AppearanceSettings appearance;
    appearance.transparency = 0.3;
    for (const auto& [stored, expected] : std::vector<std::pair<QVariant, double>> {
             {1.5, 0.3}, {-0.1, 0.3}, {true, 0.3}, {qint64(0), 0.0}, {qint64(1), 1.0}, {0.75, 0.75}}) {
        EXPECT_EQ(SettingsSaver::decodeAppearance(QVariantMap {{QStringLiteral("transparency"), stored}}, appearance)
                      .transparency,
                  expected)
            << qPrintable(stored.toString());
    }
}

TEST(SettingsSaver, LoadingRulesForTheSmallKeys)
{
    InMemoryPreferenceStore store;
    store.values.insert(SettingsKey::defaultSection, QStringLiteral("Pinned"));
    store.values.insert(SettingsKey::shortcuts, QStringLiteral("not a dictionary"));
    store.values.insert(SettingsKey::showMenuBarIcon, qint64(0));
    SettingsModel model;
    installStandard(model);
    CalendarSettings calendar = model.calendar();
    calendar.accessStatus = CalendarAccessStatus::allowed;
    model.setCalendar(calendar);
    store.values.insert(SettingsKey::calendar, QVariantMap {{QStringLiteral("upcomingEvents"), qint64(2)}});
    SettingsSaver saver(store);
    saver.attach(model);
    EXPECT_EQ(model.general().defaultSection, DefaultPanelSection::all);
    EXPECT_TRUE(model.shortcuts().quickSwitch);
    EXPECT_TRUE(model.general().showMenuBarIcon);
    EXPECT_EQ(model.calendar().upcomingEventCount, 2);
    EXPECT_EQ(model.calendar().accessStatus, CalendarAccessStatus::allowed);

    InMemoryPreferenceStore other;
    other.values.insert(SettingsKey::defaultSection, QStringLiteral("pinned"));
    SettingsModel second;
    SettingsSaver(other).attach(second);
    EXPECT_EQ(second.general().defaultSection, DefaultPanelSection::pinned);
}

TEST(SettingsSaver, WritesOnlyRealChangesOfPersistedFields)
{
    InMemoryPreferenceStore store;
    SettingsModel model;
    installStandard(model);
    SettingsSaver saver(store);
    saver.attach(model);

    // Fields that are not persisted, and equal values, write nothing.
    AppearanceSettings appearance = model.appearance();
    appearance.panelSize = 0.9;
    model.setAppearance(appearance);
    CalendarSettings calendar = model.calendar();
    calendar.accessStatus = CalendarAccessStatus::denied;
    model.setCalendar(calendar);
    AIUsageSettings usage = model.aiUsage();
    usage.connected = {AIService::codex};
    usage.showActiveModel = true;
    model.setAIUsage(usage);
    model.setWidgets(model.widgets());
    EXPECT_TRUE(store.writes.isEmpty());

    ShortcutSettings shortcuts = model.shortcuts();
    shortcuts.quickSwitch = false;
    model.setShortcuts(shortcuts);
    shortcuts.quickSwitch = true;
    model.setShortcuts(shortcuts);
    EXPECT_EQ(store.writes, (QStringList {SettingsKey::shortcuts, SettingsKey::shortcuts}));

    store.writes.clear();
    GeneralSettings general = model.general();
    general.defaultSection = DefaultPanelSection::recents;
    model.setGeneral(general);
    EXPECT_EQ(store.writes, QStringList {SettingsKey::defaultSection});
    EXPECT_EQ(store.values.value(SettingsKey::defaultSection), QVariant(QStringLiteral("recents")));

    store.writes.clear();
    ActivitySettings activity = model.activity();
    activity.dailyGoalHours.reset();
    model.setActivity(activity);
    const QVariantMap stored = store.values.value(SettingsKey::activity).toMap();
    EXPECT_FALSE(stored.contains(QStringLiteral("goalHours")));
    EXPECT_TRUE(stored.contains(QStringLiteral("goalMinutes")));
    EXPECT_EQ(stored.value(QStringLiteral("sources")).toStringList(),
              (QStringList {QStringLiteral("aiSessions"), QStringLiteral("codingTime"), QStringLiteral("designActivity"),
                            QStringLiteral("generalAppUsage"), QStringLiteral("gitActivity"),
                            QStringLiteral("workspaceActivity")}));
}

TEST(SettingsSaver, EverySectionRoundTripsThroughTheRealFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    SettingsModel first;
    installStandard(first);
    {
        UserDefaultsPreferenceStore store(path);
        SettingsSaver saver(store);
        saver.attach(first);
        WidgetSettings widgets = first.widgets();
        widgets.shown.erase(SettingsWidget::calendar);
        widgets.moveVisibleWidget(SettingsWidget::music, 0);
        first.setWidgets(widgets);
        AIUsageSettings usage = first.aiUsage();
        usage.percentageMode = UsagePercentageMode::remaining;
        usage.showResetTime = false;
        usage.ringOrder = AIUsageSettings::normalizeRingOrder({AIService::gemini});
        first.setAIUsage(usage);
        ActivitySettings activity = first.activity();
        activity.history = ActivityHistoryRange::twelveMonths;
        activity.dailyGoalMinutes = 30;
        activity.enabledSources = {ActivitySource::gitActivity};
        first.setActivity(activity);
        CalendarSettings calendar = first.calendar();
        calendar.upcomingEventCount = 5;
        calendar.timeFormat = CalendarTimeFormat::twentyFourHour;
        calendar.excludedCalendarIDs = {QStringLiteral("work")};
        first.setCalendar(calendar);
        AppearanceSettings appearance = first.appearance();
        appearance.transparency = 0.25;
        appearance.animationSpeed = 1.0;
        first.setAppearance(appearance);
        ShortcutSettings shortcuts = first.shortcuts();
        shortcuts.selectOnKeyRelease = false;
        first.setShortcuts(shortcuts);
        GeneralSettings general = first.general();
        general.showMenuBarIcon = false;
        general.defaultSection = DefaultPanelSection::workspaces;
        first.setGeneral(general);
    }
    UserDefaultsPreferenceStore store(path);
    SettingsModel second;
    installStandard(second);
    SettingsSaver saver(store);
    saver.attach(second);
    EXPECT_EQ(second.widgets(), first.widgets());
    EXPECT_EQ(second.aiUsage(), first.aiUsage());
    EXPECT_EQ(second.activity(), first.activity());
    EXPECT_EQ(second.calendar(), first.calendar());
    EXPECT_EQ(second.appearance(), first.appearance());
    EXPECT_EQ(second.shortcuts(), first.shortcuts());
    EXPECT_EQ(second.general().showMenuBarIcon, false);
    EXPECT_EQ(second.general().defaultSection, DefaultPanelSection::workspaces);
}


// Every stored field away from its standard value, as the fixture holds it.
void changeEveryStoredField(SettingsModel& model)
{
    WidgetSettings widgets = model.widgets();
    widgets.shown = {SettingsWidget::calendar, SettingsWidget::aiUsage};
    widgets.order
        = {SettingsWidget::music, SettingsWidget::calendar, SettingsWidget::aiUsage, SettingsWidget::activity};
    model.setWidgets(widgets);
    AIUsageSettings usage = model.aiUsage();
    usage.showSessionUsage = false;
    usage.showWeeklyUsage = true;
    usage.showResetTime = true;
    usage.showRemainingUsage = false;
    usage.showLastActivity = false;
    usage.percentageMode = UsagePercentageMode::remaining;
    usage.showPercentageBelowRing = false;
    usage.showResetTimeOnHover = true;
    usage.ringOrder = AIUsageSettings::normalizeRingOrder({AIService::kimi, AIService::cursor});
    model.setAIUsage(usage);
    ActivitySettings activity = model.activity();
    activity.enabledSources
        = {ActivitySource::workspaceActivity, ActivitySource::codingTime, ActivitySource::aiSessions};
    activity.dailyGoalHours = 6;
    activity.dailyGoalMinutes = 45;
    activity.countProductiveDaysOnly = true;
    activity.showCurrentStreak = false;
    activity.showBestStreak = true;
    activity.history = ActivityHistoryRange::threeMonths;
    activity.showWeekdayLabels = false;
    activity.showMonthLabels = true;
    activity.showDetailsOnHover = false;
    activity.showProductivityStatus = true;
    model.setActivity(activity);
    CalendarSettings calendar = model.calendar();
    calendar.upcomingEventCount = 2;
    calendar.showDeclinedEvents = true;
    calendar.showEventLocation = false;
    calendar.showMeetingLinks = true;
    calendar.timeFormat = CalendarTimeFormat::twelveHour;
    calendar.showEventDuration = false;
    calendar.showDetailOnClick = true;
    calendar.excludedCalendarIDs = {QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("home")};
    model.setCalendar(calendar);
    AppearanceSettings appearance = model.appearance();
    appearance.transparency = 0.35;
    appearance.animationSpeed = 1.0;
    model.setAppearance(appearance);
    ShortcutSettings shortcuts = model.shortcuts();
    shortcuts.quickSwitch = false;
    shortcuts.selectOnKeyRelease = true;
    model.setShortcuts(shortcuts);
    GeneralSettings general = model.general();
    general.showMenuBarIcon = false;
    general.defaultSection = DefaultPanelSection::pinned;
    model.setGeneral(general);
}

QString fixturePath()
{
    return brenlux::test::sourceDir() + QStringLiteral("/tests/preferences/fixtures/settings-defaults.json");
}

// A file written before the sections' fields became tables reads into the same model, and that
// model is written back as the same bytes.
TEST(SettingsSaver, AFileWrittenBeforeTheFieldTablesReadsAndWritesTheSameBytes)
{
    QFile fixture(fixturePath());
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixturePath().toStdString();
    const QByteArray bytes = fixture.readAll();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("defaults.json"));
    ASSERT_TRUE(QFile::copy(fixturePath(), path));

    UserDefaultsPreferenceStore store(path);
    SettingsModel loaded;
    installStandard(loaded);
    SettingsSaver saver(store);
    saver.attach(loaded);
    SettingsModel expected;
    installStandard(expected);
    changeEveryStoredField(expected);
    EXPECT_EQ(loaded.widgets(), expected.widgets());
    EXPECT_EQ(loaded.aiUsage(), expected.aiUsage());
    EXPECT_EQ(loaded.activity(), expected.activity());
    EXPECT_EQ(loaded.calendar(), expected.calendar());
    EXPECT_EQ(loaded.appearance(), expected.appearance());
    EXPECT_EQ(loaded.shortcuts(), expected.shortcuts());
    EXPECT_EQ(loaded.general(), expected.general());

    const QVariantMap written {
        {SettingsKey::widgets, SettingsSaver::encodeWidgets(loaded.widgets())},
        {SettingsKey::aiUsage, SettingsSaver::encodeAIUsage(loaded.aiUsage())},
        {SettingsKey::activity, SettingsSaver::encodeActivity(loaded.activity())},
        {SettingsKey::calendar, SettingsSaver::encodeCalendar(loaded.calendar())},
        {SettingsKey::appearance, SettingsSaver::encodeAppearance(loaded.appearance())},
        {SettingsKey::shortcuts, SettingsSaver::encodeShortcuts(loaded.shortcuts())},
        {SettingsKey::showMenuBarIcon, loaded.general().showMenuBarIcon},
        {SettingsKey::defaultSection, toText(loaded.general().defaultSection)},
    };
    EXPECT_EQ(UserDefaultsPreferenceStore::encode(written).toStdString(), bytes.toStdString());
}

} // namespace
