#pragma once

#include "io/calendar/CalendarRecords.h"

#include <optional>
#include <vector>

namespace brenlux::test {

// A calendar maker that reports access and a fixed list of calendars, and saves every event.
struct FakeCreator final : CalendarEventCreating {
    CalendarAuthorization access = CalendarAuthorization::allowed;
    std::vector<CalendarChoice> calendars {{"work", "Work"}};
    CalendarAuthorization authorization() const override { return access; }
    std::vector<CalendarChoice> writableCalendars() const override { return calendars; }
    std::optional<QString> defaultCalendarID() const override { return calendars.empty() ? std::nullopt : std::optional(calendars[0].id); }
    std::optional<CalendarSaveError> saveEvent(const QString&, const QDateTime&, const QDateTime&, bool, const QString&) override
    {
        return std::nullopt;
    }
};

} // namespace brenlux::test
