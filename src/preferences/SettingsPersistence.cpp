#include "preferences/SettingsPersistence.h"

#include "core/Observe.h"
#include "preferences/StoredValues.h"

#include <algorithm>
#include <memory>

namespace brenlux {

namespace {

template <typename E>
std::vector<E> casesNamed(const QStringList& texts)
{
    std::vector<E> result;
    for (const auto& text : texts) {
        if (auto value = fromText<E>(text)) {
            result.push_back(*value);
        }
    }
    return result;
}

template <typename Container>
QVariantList texts(const Container& values)
{
    QVariantList list;
    for (const auto& value : values) {
        list.append(toText(value));
    }
    return list;
}

void readBool(const QVariantMap& map, const char* key, bool& field)
{
    if (auto value = storedBool(map.value(QString::fromLatin1(key)))) {
        field = *value;
    }
}

template <typename E>
void readCase(const QVariantMap& map, const char* key, E& field)
{
    if (auto text = storedText(map.value(QString::fromLatin1(key)))) {
        if (auto value = fromText<E>(*text)) {
            field = *value;
        }
    }
}

std::optional<qint64> integerWithin(const QVariant& stored, qint64 low, qint64 high)
{
    const auto value = storedInteger(stored);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// Subscribes to one section: each new stored form that differs from the last is written;
// the value current at subscription is only remembered.
template <typename Getter, typename Signal, typename Encode>
Subscription watch(SettingsModel& model, Getter getter, Signal changed, Encode encode,
                   std::function<void(const QVariant&)> write)
{
    auto last = std::make_shared<std::optional<QVariant>>();
    return observe(&model, getter, changed, [last, encode, write](const auto& value) {
        const QVariant form = encode(value);
        if (!last->has_value()) {
            *last = form;
            return;
        }
        if (**last == form) {
            return;
        }
        *last = form;
        write(form);
    });
}

} // namespace

SettingsSaver::SettingsSaver(PreferenceStore& store)
    : m_store(store)
{
}

void SettingsSaver::attach(SettingsModel& model)
{
    load(model);
    model.setSavesSettings(true);
    subscribe(model);
}

void SettingsSaver::load(SettingsModel& model)
{
    // A section that is not a dictionary is noted (and read as its defaults below).
    for (const QString& key : {SettingsKey::widgets, SettingsKey::aiUsage, SettingsKey::activity, SettingsKey::calendar,
                               SettingsKey::appearance, SettingsKey::shortcuts}) {
        readStored(m_store, key, [](const QVariant& stored) {
            return stored.typeId() == QMetaType::QVariantMap ? std::optional<bool>(true) : std::nullopt;
        });
    }
    model.setWidgets(decodeWidgets(m_store.object(SettingsKey::widgets), model.widgets()));
    model.setAIUsage(decodeAIUsage(m_store.object(SettingsKey::aiUsage), model.aiUsage()));
    model.setActivity(decodeActivity(m_store.object(SettingsKey::activity), model.activity()));
    const CalendarAccessStatus access = model.calendar().accessStatus;
    CalendarSettings calendar = decodeCalendar(m_store.object(SettingsKey::calendar), model.calendar());
    calendar.accessStatus = access;
    model.setCalendar(calendar);
    model.setAppearance(decodeAppearance(m_store.object(SettingsKey::appearance), model.appearance()));
    if (auto show = readStored(m_store, SettingsKey::showMenuBarIcon, storedBool)) {
        GeneralSettings general = model.general();
        general.showMenuBarIcon = *show;
        model.setGeneral(general);
    }
    const QVariant shortcuts = m_store.object(SettingsKey::shortcuts);
    if (shortcuts.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = shortcuts.toMap();
        ShortcutSettings value = model.shortcuts();
        readBool(map, "quickSwitch", value.quickSwitch);
        readBool(map, "selectOnKeyRelease", value.selectOnKeyRelease);
        model.setShortcuts(value);
    }
    const auto sectionText = [](const QVariant& stored) {
        const auto text = storedText(stored);
        return text && fromText<DefaultPanelSection>(*text) ? text : std::nullopt;
    };
    if (auto text = readStored(m_store, SettingsKey::defaultSection, sectionText)) {
        if (auto section = fromText<DefaultPanelSection>(*text)) {
            GeneralSettings general = model.general();
            general.defaultSection = *section;
            model.setGeneral(general);
        }
    }
}

void SettingsSaver::subscribe(SettingsModel& model)
{
    PreferenceStore* store = &m_store;
    const auto writer = [store](const QString& key) {
        return [store, key](const QVariant& form) { store->setObject(key, form); };
    };
    m_subscriptions << watch(model, &SettingsModel::widgets, &SettingsModel::widgetsChanged,
                             [](const WidgetSettings& v) { return QVariant(encodeWidgets(v)); },
                             writer(SettingsKey::widgets));
    m_subscriptions << watch(model, &SettingsModel::aiUsage, &SettingsModel::aiUsageChanged,
                             [](const AIUsageSettings& v) { return QVariant(encodeAIUsage(v)); },
                             writer(SettingsKey::aiUsage));
    m_subscriptions << watch(model, &SettingsModel::activity, &SettingsModel::activityChanged,
                             [](const ActivitySettings& v) { return QVariant(encodeActivity(v)); },
                             writer(SettingsKey::activity));
    m_subscriptions << watch(model, &SettingsModel::appearance, &SettingsModel::appearanceChanged,
                             [](const AppearanceSettings& v) { return QVariant(encodeAppearance(v)); },
                             writer(SettingsKey::appearance));
    m_subscriptions << watch(model, &SettingsModel::general, &SettingsModel::generalChanged,
                             [](const GeneralSettings& v) { return QVariant(v.showMenuBarIcon); },
                             writer(SettingsKey::showMenuBarIcon));
    m_subscriptions << watch(model, &SettingsModel::shortcuts, &SettingsModel::shortcutsChanged,
                             [](const ShortcutSettings& v) { return QVariant(encodeShortcuts(v)); },
                             writer(SettingsKey::shortcuts));
    m_subscriptions << watch(model, &SettingsModel::general, &SettingsModel::generalChanged,
                             [](const GeneralSettings& v) { return QVariant(toText(v.defaultSection)); },
                             writer(SettingsKey::defaultSection));
    m_subscriptions << watch(model, &SettingsModel::calendar, &SettingsModel::calendarChanged,
                             [](const CalendarSettings& v) { return QVariant(encodeCalendar(v)); },
                             writer(SettingsKey::calendar));
}

WidgetSettings SettingsSaver::decodeWidgets(const QVariant& stored, const WidgetSettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    const QVariantMap map = stored.toMap();
    const auto shown = storedTexts(map.value(QStringLiteral("shown")));
    const auto order = storedTexts(map.value(QStringLiteral("order")));
    if (!shown || !order) {
        return fallback;
    }
    const auto shownList = casesNamed<SettingsWidget>(*shown);
    return WidgetSettings::normalized({shownList.begin(), shownList.end()}, casesNamed<SettingsWidget>(*order));
}

AIUsageSettings SettingsSaver::decodeAIUsage(const QVariant& stored, const AIUsageSettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    const QVariantMap map = stored.toMap();
    AIUsageSettings value = fallback;
    readBool(map, "session", value.showSessionUsage);
    readBool(map, "weekly", value.showWeeklyUsage);
    readBool(map, "resetTime", value.showResetTime);
    readBool(map, "remaining", value.showRemainingUsage);
    readBool(map, "lastActivity", value.showLastActivity);
    readBool(map, "percentageBelowRing", value.showPercentageBelowRing);
    readBool(map, "resetTimeOnHover", value.showResetTimeOnHover);
    readCase(map, "percentageMode", value.percentageMode);
    if (auto order = storedTexts(map.value(QStringLiteral("ringOrder")))) {
        value.ringOrder = casesNamed<AIService>(*order);
    }
    value.ringOrder = AIUsageSettings::normalizeRingOrder(value.ringOrder);
    value.connected.clear();
    value.claudeAccount.reset();
    return value;
}

ActivitySettings SettingsSaver::decodeActivity(const QVariant& stored, const ActivitySettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    const QVariantMap map = stored.toMap();
    ActivitySettings value = fallback;
    readBool(map, "weekdayLabels", value.showWeekdayLabels);
    readBool(map, "monthLabels", value.showMonthLabels);
    readBool(map, "detailsOnHover", value.showDetailsOnHover);
    readBool(map, "productivityStatus", value.showProductivityStatus);
    readBool(map, "productiveOnly", value.countProductiveDaysOnly);
    readBool(map, "currentStreak", value.showCurrentStreak);
    readBool(map, "bestStreak", value.showBestStreak);
    if (auto sources = storedTexts(map.value(QStringLiteral("sources")))) {
        const auto list = casesNamed<ActivitySource>(*sources);
        value.enabledSources = {list.begin(), list.end()};
    }
    if (auto hours = integerWithin(map.value(QStringLiteral("goalHours")), 0, 23)) {
        value.dailyGoalHours = hours;
    }
    if (auto minutes = integerWithin(map.value(QStringLiteral("goalMinutes")), 0, 59)) {
        value.dailyGoalMinutes = minutes;
    }
    readCase(map, "history", value.history);
    return value;
}

CalendarSettings SettingsSaver::decodeCalendar(const QVariant& stored, const CalendarSettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    const QVariantMap map = stored.toMap();
    CalendarSettings value = fallback;
    if (auto count = integerWithin(map.value(QStringLiteral("upcomingEvents")), 1, 5)) {
        value.upcomingEventCount = *count;
    }
    readBool(map, "declined", value.showDeclinedEvents);
    readBool(map, "location", value.showEventLocation);
    readBool(map, "meetingLinks", value.showMeetingLinks);
    readBool(map, "duration", value.showEventDuration);
    readBool(map, "detailOnClick", value.showDetailOnClick);
    readCase(map, "timeFormat", value.timeFormat);
    if (auto excluded = storedTexts(map.value(QStringLiteral("excludedCalendars")))) {
        value.excludedCalendarIDs = *excluded;
    }
    return value;
}

AppearanceSettings SettingsSaver::decodeAppearance(const QVariant& stored, const AppearanceSettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    const QVariantMap map = stored.toMap();
    AppearanceSettings value = fallback;
    if (auto transparency = storedFraction(map.value(QStringLiteral("transparency")))) {
        value.transparency = *transparency;
    }
    if (auto speed = storedFraction(map.value(QStringLiteral("animationSpeed")))) {
        value.animationSpeed = *speed;
    }
    return value;
}

QVariantMap SettingsSaver::encodeWidgets(const WidgetSettings& value)
{
    return {{QStringLiteral("shown"), texts(value.visibleWidgets())}, {QStringLiteral("order"), texts(value.order)}};
}

QVariantMap SettingsSaver::encodeAIUsage(const AIUsageSettings& value)
{
    return {
        {QStringLiteral("session"), value.showSessionUsage},
        {QStringLiteral("weekly"), value.showWeeklyUsage},
        {QStringLiteral("resetTime"), value.showResetTime},
        {QStringLiteral("remaining"), value.showRemainingUsage},
        {QStringLiteral("lastActivity"), value.showLastActivity},
        {QStringLiteral("percentageMode"), toText(value.percentageMode)},
        {QStringLiteral("percentageBelowRing"), value.showPercentageBelowRing},
        {QStringLiteral("resetTimeOnHover"), value.showResetTimeOnHover},
        {QStringLiteral("ringOrder"), texts(value.ringOrder)},
    };
}

QVariantMap SettingsSaver::encodeActivity(const ActivitySettings& value)
{
    QStringList sources;
    for (const auto source : value.enabledSources) {
        sources.append(toText(source));
    }
    sources.sort();
    QVariantMap map {
        {QStringLiteral("weekdayLabels"), value.showWeekdayLabels},
        {QStringLiteral("monthLabels"), value.showMonthLabels},
        {QStringLiteral("detailsOnHover"), value.showDetailsOnHover},
        {QStringLiteral("productivityStatus"), value.showProductivityStatus},
        {QStringLiteral("sources"), QVariant(sources).toList()},
        {QStringLiteral("productiveOnly"), value.countProductiveDaysOnly},
        {QStringLiteral("currentStreak"), value.showCurrentStreak},
        {QStringLiteral("bestStreak"), value.showBestStreak},
        {QStringLiteral("history"), toText(value.history)},
    };
    if (value.dailyGoalHours) {
        map.insert(QStringLiteral("goalHours"), *value.dailyGoalHours);
    }
    if (value.dailyGoalMinutes) {
        map.insert(QStringLiteral("goalMinutes"), *value.dailyGoalMinutes);
    }
    return map;
}

QVariantMap SettingsSaver::encodeCalendar(const CalendarSettings& value)
{
    return {
        {QStringLiteral("upcomingEvents"), value.upcomingEventCount},
        {QStringLiteral("declined"), value.showDeclinedEvents},
        {QStringLiteral("location"), value.showEventLocation},
        {QStringLiteral("meetingLinks"), value.showMeetingLinks},
        {QStringLiteral("timeFormat"), toText(value.timeFormat)},
        {QStringLiteral("duration"), value.showEventDuration},
        {QStringLiteral("detailOnClick"), value.showDetailOnClick},
        {QStringLiteral("excludedCalendars"), QVariant(value.excludedCalendarIDs).toList()},
    };
}

QVariantMap SettingsSaver::encodeAppearance(const AppearanceSettings& value)
{
    return {{QStringLiteral("transparency"), value.transparency},
            {QStringLiteral("animationSpeed"), value.animationSpeed}};
}

QVariantMap SettingsSaver::encodeShortcuts(const ShortcutSettings& value)
{
    return {{QStringLiteral("quickSwitch"), value.quickSwitch},
            {QStringLiteral("selectOnKeyRelease"), value.selectOnKeyRelease}};
}

void SettingsSaver::applyStandardSections(SettingsModel& model)
{
    model.setWidgets(WidgetSettings::normalized(
        {SettingsWidget::aiUsage, SettingsWidget::activity, SettingsWidget::calendar, SettingsWidget::music},
        {SettingsWidget::aiUsage, SettingsWidget::activity, SettingsWidget::calendar, SettingsWidget::music}));
    model.setActivity(ActivitySettings::standard());
    ShortcutSettings shortcuts = model.shortcuts();
    shortcuts.quickSwitch = true;
    shortcuts.selectOnKeyRelease = true;
    model.setShortcuts(shortcuts);
    AppearanceSettings appearance = model.appearance();
    appearance.transparency = 0.0;
    appearance.animationSpeed = 0.5;
    model.setAppearance(appearance);
}

} // namespace brenlux
