#include "preferences/SettingsFields.h"

#include "preferences/StoredValues.h"

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

std::optional<qint64> integerWithin(const QVariant& stored, qint64 low, qint64 high)
{
    const auto value = storedInteger(stored);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// A switch: a Boolean, stored as one.
template <typename S> SettingsField<S> switchField(const char* name, const char* key, bool S::*member)
{
    return {
        QString::fromLatin1(name),
        QString::fromLatin1(key),
        [member](const S& s) { return QVariant(s.*member); },
        [member](const QVariant& stored, S& s) {
            if (const auto value = storedBool(stored)) {
                s.*member = *value;
            }
        },
        [member](const S& s) { return QVariant(s.*member); },
        [member](const QVariant& value, S& s) {
            s.*member = value.toBool();
            return true;
        },
        {},
    };
}

// A choice among the cases of an enumeration, stored and shown as its raw text.
template <typename S, typename E> SettingsField<S> choiceField(const char* name, const char* key, E S::*member)
{
    return {
        QString::fromLatin1(name),
        QString::fromLatin1(key),
        [member](const S& s) { return QVariant(toText(s.*member)); },
        [member](const QVariant& stored, S& s) {
            if (const auto text = storedText(stored)) {
                if (const auto value = fromText<E>(*text)) {
                    s.*member = *value;
                }
            }
        },
        [member](const S& s) { return QVariant(toText(s.*member)); },
        [member](const QVariant& value, S& s) {
            const auto chosen = fromText<E>(value.toString());
            if (chosen) {
                s.*member = *chosen;
            }
            return chosen.has_value();
        },
        {},
    };
}

// A fraction 0...1 (a slider).
template <typename S> SettingsField<S> fractionField(const char* name, const char* key, double S::*member)
{
    return {
        QString::fromLatin1(name),
        QString::fromLatin1(key),
        [member](const S& s) { return QVariant(s.*member); },
        [member](const QVariant& stored, S& s) {
            if (const auto value = storedFraction(stored)) {
                s.*member = *value;
            }
        },
        [member](const S& s) { return QVariant(s.*member); },
        [member](const QVariant& value, S& s) {
            s.*member = std::clamp(value.toDouble(), 0.0, 1.0);
            return true;
        },
        {},
    };
}

// A part of the daily goal: 0...high, or none (the key is then left out, and the page's field
// is empty).
SettingsField<ActivitySettings> goalField(const char* name, const char* key,
                                          std::optional<qint64> ActivitySettings::*member, qint64 high)
{
    return {
        QString::fromLatin1(name),
        QString::fromLatin1(key),
        [member](const ActivitySettings& s) { return s.*member ? QVariant(*(s.*member)) : QVariant(); },
        [member, high](const QVariant& stored, ActivitySettings& s) {
            if (const auto value = integerWithin(stored, 0, high)) {
                s.*member = value;
            }
        },
        [member](const ActivitySettings& s) { return s.*member ? QVariant(*(s.*member)) : QVariant(); },
        [member, high](const QVariant& value, ActivitySettings& s) {
            std::optional<qint64> number = pageWholeNumber(value);
            if (number) {
                number = std::clamp<qint64>(*number, 0, high);
            }
            s.*member = number;
            return true;
        },
        {},
    };
}

// A stored list of texts the pages change through their own calls.
template <typename S, typename List, typename Write, typename Read>
SettingsField<S> storedListField(const char* key, List S::*member, Write write, Read read)
{
    return {
        {},
        QString::fromLatin1(key),
        [member, write](const S& s) { return QVariant(write(s.*member)); },
        [member, read](const QVariant& stored, S& s) {
            if (const auto list = storedTexts(stored)) {
                s.*member = read(*list);
            }
        },
        {},
        {},
        {},
    };
}

} // namespace

std::optional<qint64> pageWholeNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number != number) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::llround(number));
}

const SettingsFields<AIUsageSettings>& aiUsageFields()
{
    using S = AIUsageSettings;
    static const SettingsFields<S> fields {
        switchField("showSessionUsage", "session", &S::showSessionUsage),
        switchField("showWeeklyUsage", "weekly", &S::showWeeklyUsage),
        switchField("showResetTime", "resetTime", &S::showResetTime),
        switchField("showRemainingUsage", "remaining", &S::showRemainingUsage),
        switchField("showLastActivity", "lastActivity", &S::showLastActivity),
        choiceField("percentageMode", "percentageMode", &S::percentageMode),
        switchField("showPercentageBelowRing", "percentageBelowRing", &S::showPercentageBelowRing),
        [] {
            // The hover switch keeps its value while reset times are off.
            auto field = switchField("showResetTimeOnHover", "resetTimeOnHover", &S::showResetTimeOnHover);
            field.set = [](const QVariant& value, S& s) {
                if (!s.showResetTime) {
                    return false;
                }
                s.showResetTimeOnHover = value.toBool();
                return true;
            };
            return field;
        }(),
        // Normalised by the decoder once every field is read.
        storedListField(
            "ringOrder", &S::ringOrder, [](const std::vector<AIService>& order) { return caseTexts(order); },
            [](const QStringList& list) { return casesNamed<AIService>(list); }),
    };
    return fields;
}

const SettingsFields<ActivitySettings>& activityFields()
{
    using S = ActivitySettings;
    static const SettingsFields<S> fields {
        switchField("showWeekdayLabels", "weekdayLabels", &S::showWeekdayLabels),
        switchField("showMonthLabels", "monthLabels", &S::showMonthLabels),
        switchField("showDetailsOnHover", "detailsOnHover", &S::showDetailsOnHover),
        switchField("showProductivityStatus", "productivityStatus", &S::showProductivityStatus),
        {
            QStringLiteral("sources"),
            QStringLiteral("sources"),
            // Sorted by text, so that the stored form does not follow the set's order.
            [](const S& s) {
                QStringList sources;
                for (const auto source : s.enabledSources) {
                    sources.append(toText(source));
                }
                sources.sort();
                return QVariant(QVariant(sources).toList());
            },
            [](const QVariant& stored, S& s) {
                if (const auto list = storedTexts(stored)) {
                    const auto sources = casesNamed<ActivitySource>(*list);
                    s.enabledSources = {sources.begin(), sources.end()};
                }
            },
            // One row a source, in declaration order.
            [](const S& s) {
                QVariantList rows;
                for (const ActivitySource source : allCases<ActivitySource>()) {
                    rows.append(QVariantMap {
                        {QStringLiteral("id"), toText(source)},
                        {QStringLiteral("title"), title(source)},
                        {QStringLiteral("summary"), summary(source)},
                        {QStringLiteral("enabled"), s.enabledSources.count(source) > 0},
                    });
                }
                return QVariant(rows);
            },
            {},
            [](const QString& item, const QVariant& value, S& s) {
                const auto source = fromText<ActivitySource>(item);
                if (!source) {
                    return false;
                }
                if (value.toBool()) {
                    s.enabledSources.insert(*source);
                } else {
                    s.enabledSources.erase(*source);
                }
                return true;
            },
        },
        switchField("countProductiveDaysOnly", "productiveOnly", &S::countProductiveDaysOnly),
        switchField("showCurrentStreak", "currentStreak", &S::showCurrentStreak),
        switchField("showBestStreak", "bestStreak", &S::showBestStreak),
        choiceField("history", "history", &S::history),
        goalField("dailyGoalHours", "goalHours", &S::dailyGoalHours, 23),
        goalField("dailyGoalMinutes", "goalMinutes", &S::dailyGoalMinutes, 59),
    };
    return fields;
}

const SettingsFields<CalendarSettings>& calendarFields()
{
    using S = CalendarSettings;
    static const SettingsFields<S> fields {
        {
            QStringLiteral("upcomingEventCount"),
            QStringLiteral("upcomingEvents"),
            [](const S& s) { return QVariant(s.upcomingEventCount); },
            [](const QVariant& stored, S& s) {
                if (const auto count = integerWithin(stored, 1, 5)) {
                    s.upcomingEventCount = *count;
                }
            },
            // The pop-up's selection is the choice's text.
            [](const S& s) { return QVariant(QString::number(s.upcomingEventCount)); },
            [](const QVariant& value, S& s) {
                const auto count = pageWholeNumber(value);
                const auto& allowed = CalendarSettings::eventCountChoices;
                if (!count || std::find(allowed.begin(), allowed.end(), *count) == allowed.end()) {
                    return false;
                }
                s.upcomingEventCount = *count;
                return true;
            },
            {},
        },
        switchField("showDeclinedEvents", "declined", &S::showDeclinedEvents),
        switchField("showEventLocation", "location", &S::showEventLocation),
        switchField("showMeetingLinks", "meetingLinks", &S::showMeetingLinks),
        choiceField("timeFormat", "timeFormat", &S::timeFormat),
        switchField("showEventDuration", "duration", &S::showEventDuration),
        switchField("showDetailOnClick", "detailOnClick", &S::showDetailOnClick),
        // Kept as stored: no filtering, repeats too.
        storedListField(
            "excludedCalendars", &S::excludedCalendarIDs, [](const QStringList& ids) { return QVariant(ids).toList(); },
            [](const QStringList& list) { return list; }),
    };
    return fields;
}

const SettingsFields<AppearanceSettings>& appearanceFields()
{
    using S = AppearanceSettings;
    static const SettingsFields<S> fields {
        fractionField("transparency", "transparency", &S::transparency),
        fractionField("animationSpeed", "animationSpeed", &S::animationSpeed),
    };
    return fields;
}

const SettingsFields<ShortcutSettings>& shortcutFields()
{
    using S = ShortcutSettings;
    static const SettingsFields<S> fields {
        switchField("quickSwitch", "quickSwitch", &S::quickSwitch),
        switchField("selectOnKeyRelease", "selectOnKeyRelease", &S::selectOnKeyRelease),
    };
    return fields;
}

} // namespace brenlux
