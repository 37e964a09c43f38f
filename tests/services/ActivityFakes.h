#pragma once

#include "persistence/ActivityStore.h"
#include "services/ActivitySystem.h"
#include "services/UserCalendar.h"

#include <QStringList>

#include <optional>

namespace brenlux::test {

// New York in US English, weeks from Sunday.
inline UserCalendar newYorkCalendar()
{
    UserCalendar calendar;
    calendar.zone = QTimeZone("America/New_York");
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    calendar.firstWeekday = Qt::Sunday;
    return calendar;
}

// An activity store in memory that can be told to fail.
class MemoryActivityStore final : public ActivityStoring {
public:
    ActivityDays rows;
    bool failSaves = false;
    bool failDeletes = false;
    int saves = 0;
    QStringList deletions; // "all" or the key of "day < key"

    ActivityDays loadAll() const override { return rows; }
    bool save(const ActivityDays& days) override
    {
        ++saves;
        if (failSaves) {
            return false;
        }
        for (auto day = days.cbegin(); day != days.cend(); ++day) {
            rows.insert(day.key(), day.value());
        }
        return true;
    }
    bool deleteMatching(const std::optional<ActivityDayFilter>& filter) override
    {
        deletions << (filter ? filter->dayBefore : QStringLiteral("all"));
        if (failDeletes) {
            return false;
        }
        for (auto day = rows.begin(); day != rows.end();) {
            day = !filter || day.key() < filter->dayBefore ? rows.erase(day) : std::next(day);
        }
        return true;
    }
};

// The machine as the test sets it.
class FakeActivitySystem final : public ActivitySystem {
public:
    std::optional<FrontmostApplication> front = FrontmostApplication {QStringLiteral("code"), QStringLiteral("Code")};
    double idle = 0;

    std::optional<FrontmostApplication> frontmostApplication() override { return front; }
    double secondsSinceLastInput() override { return idle; }
    void sleep() { emit becameInactive(); }
    void wake() { emit becameActive(); }
};

} // namespace brenlux::test
