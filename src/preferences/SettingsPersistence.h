#pragma once

#include "core/Subscription.h"
#include "preferences/PreferenceStore.h"
#include "preferences/SettingsModel.h"

#include <QVariantMap>

namespace brenlux {

namespace SettingsKey {
inline const QString widgets = QStringLiteral("settingsWidgets");
inline const QString aiUsage = QStringLiteral("settingsAIUsage");
inline const QString activity = QStringLiteral("settingsActivity");
inline const QString calendar = QStringLiteral("settingsCalendar");
inline const QString appearance = QStringLiteral("settingsAppearance");
inline const QString shortcuts = QStringLiteral("settingsShortcuts");
inline const QString showMenuBarIcon = QStringLiteral("showMenuBarIcon");
inline const QString defaultSection = QStringLiteral("defaultSection");
} // namespace SettingsKey

// Keeps the settings model and the preference store in step: loads every stored section at
// attach, then writes a section back each time its stored form changes. Nothing at quit.
class SettingsSaver {
public:
    explicit SettingsSaver(PreferenceStore& store);

    // Loads the stored sections over the model's current (standard) values, sets
    // savesSettings, and starts watching. Call once.
    void attach(SettingsModel& model);

    // The values a first run shows in the widgets, activity, shortcuts and appearance sections,
    // set before attach() reads the stored ones over them.
    static void applyStandardSections(SettingsModel& model);

    static WidgetSettings decodeWidgets(const QVariant& stored, const WidgetSettings& fallback);
    static AIUsageSettings decodeAIUsage(const QVariant& stored, const AIUsageSettings& fallback);
    static ActivitySettings decodeActivity(const QVariant& stored, const ActivitySettings& fallback);
    static CalendarSettings decodeCalendar(const QVariant& stored, const CalendarSettings& fallback);
    static AppearanceSettings decodeAppearance(const QVariant& stored, const AppearanceSettings& fallback);

    static QVariantMap encodeWidgets(const WidgetSettings& value);
    static QVariantMap encodeAIUsage(const AIUsageSettings& value);
    static QVariantMap encodeActivity(const ActivitySettings& value);
    static QVariantMap encodeCalendar(const CalendarSettings& value);
    static QVariantMap encodeAppearance(const AppearanceSettings& value);
    static QVariantMap encodeShortcuts(const ShortcutSettings& value);

private:
    void load(SettingsModel& model);
    void subscribe(SettingsModel& model);

    PreferenceStore& m_store;
    SubscriptionBag m_subscriptions;
};

} // namespace brenlux
