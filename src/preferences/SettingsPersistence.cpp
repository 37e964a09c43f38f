#include "preferences/SettingsPersistence.h"

#include "core/Observe.h"
#include "preferences/SettingsFields.h"
#include "preferences/StoredValues.h"

#include <algorithm>
#include <memory>

namespace brenlux {

namespace {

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
        ShortcutSettings value = model.shortcuts();
        decodeFields(shortcutFields(), shortcuts.toMap(), value);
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
    AIUsageSettings value = fallback;
    decodeFields(aiUsageFields(), stored.toMap(), value);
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
    ActivitySettings value = fallback;
    decodeFields(activityFields(), stored.toMap(), value);
    return value;
}

CalendarSettings SettingsSaver::decodeCalendar(const QVariant& stored, const CalendarSettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    CalendarSettings value = fallback;
    decodeFields(calendarFields(), stored.toMap(), value);
    return value;
}

AppearanceSettings SettingsSaver::decodeAppearance(const QVariant& stored, const AppearanceSettings& fallback)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        return fallback;
    }
    AppearanceSettings value = fallback;
    decodeFields(appearanceFields(), stored.toMap(), value);
    return value;
}

QVariantMap SettingsSaver::encodeWidgets(const WidgetSettings& value)
{
    return {{QStringLiteral("shown"), caseTexts(value.visibleWidgets())},
            {QStringLiteral("order"), caseTexts(value.order)}};
}

QVariantMap SettingsSaver::encodeAIUsage(const AIUsageSettings& value)
{
    return encodeFields(aiUsageFields(), value);
}

QVariantMap SettingsSaver::encodeActivity(const ActivitySettings& value)
{
    return encodeFields(activityFields(), value);
}

QVariantMap SettingsSaver::encodeCalendar(const CalendarSettings& value)
{
    return encodeFields(calendarFields(), value);
}

QVariantMap SettingsSaver::encodeAppearance(const AppearanceSettings& value)
{
    return encodeFields(appearanceFields(), value);
}

QVariantMap SettingsSaver::encodeShortcuts(const ShortcutSettings& value)
{
    return encodeFields(shortcutFields(), value);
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
