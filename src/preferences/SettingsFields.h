#pragma once

#include "preferences/SettingsSections.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace brenlux {

// One field of a settings section, named once for every place that reads or writes it: the
// settings pages (the presenter's maps and its set<Section>Value calls) and the stored dictionary
// of the section (the saver's decoder and encoder).
template <typename Section> struct SettingsField {
    // The pages' name ("showDeclinedEvents"); empty for a field the pages neither read nor set
    // through the table.
    QString name;
    // The key in the section's stored dictionary ("declined"); empty for a field that is not stored.
    QString storedKey;
    // The stored form; an invalid value leaves the key out.
    std::function<QVariant(const Section&)> store;
    // Takes a usable stored value; anything else leaves the field as it is.
    std::function<void(const QVariant&, Section&)> load;
    // What the pages read.
    std::function<QVariant(const Section&)> shown;
    // A page's new value; false when it is refused (the section is then left alone).
    std::function<bool(const QVariant&, Section&)> set;
    // For a field of several switches ("sources:gitActivity"): one item's new value.
    std::function<bool(const QString& item, const QVariant&, Section&)> setItem;
};

template <typename Section> using SettingsFields = std::vector<SettingsField<Section>>;

// The tables, each in the order of its stored dictionary.
const SettingsFields<AIUsageSettings>& aiUsageFields();
const SettingsFields<ActivitySettings>& activityFields();
const SettingsFields<CalendarSettings>& calendarFields();
const SettingsFields<AppearanceSettings>& appearanceFields();
const SettingsFields<ShortcutSettings>& shortcutFields();

// The stored dictionary of a section: every stored field with a value.
template <typename Section> QVariantMap encodeFields(const SettingsFields<Section>& fields, const Section& value)
{
    QVariantMap map;
    for (const auto& field : fields) {
        if (field.storedKey.isEmpty()) {
            continue;
        }
        if (const QVariant stored = field.store(value); stored.isValid()) {
            map.insert(field.storedKey, stored);
        }
    }
    return map;
}

// Reads each stored field of the dictionary over `value`, field by field.
template <typename Section>
void decodeFields(const SettingsFields<Section>& fields, const QVariantMap& map, Section& value)
{
    for (const auto& field : fields) {
        if (!field.storedKey.isEmpty() && map.contains(field.storedKey)) {
            field.load(map.value(field.storedKey), value);
        }
    }
}

// What the pages read: each named field under its name.
template <typename Section> QVariantMap shownFields(const SettingsFields<Section>& fields, const Section& value)
{
    QVariantMap map;
    for (const auto& field : fields) {
        if (!field.name.isEmpty()) {
            map.insert(field.name, field.shown(value));
        }
    }
    return map;
}

// A page's change of the field `name` ("field", or "field:item" for one item of a field of
// several switches). False, with `value` untouched, for an unknown name or a refused value.
template <typename Section>
bool setField(const SettingsFields<Section>& fields, const QString& name, const QVariant& newValue, Section& value)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QString fieldName = colon < 0 ? name : name.left(colon);
    for (const auto& field : fields) {
        if (field.name.isEmpty() || field.name != fieldName) {
            continue;
        }
        if (colon < 0) {
            return field.set && field.set(newValue, value);
        }
        return field.setItem && field.setItem(name.mid(colon + 1), newValue, value);
    }
    return false;
}

// The cases named by the texts, in order; texts that name none are dropped.
template <typename E> std::vector<E> casesNamed(const QStringList& texts)
{
    std::vector<E> result;
    for (const auto& text : texts) {
        if (auto value = fromText<E>(text)) {
            result.push_back(*value);
        }
    }
    return result;
}

// The raw texts of the cases, in order.
template <typename Container> QVariantList caseTexts(const Container& values)
{
    QVariantList list;
    for (const auto& value : values) {
        list.append(toText(value));
    }
    return list;
}

// A whole number from a page (a number, or a text of digits); none for empty or anything else.
std::optional<qint64> pageWholeNumber(const QVariant& value);

} // namespace brenlux
