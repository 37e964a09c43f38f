#pragma once

#include "preferences/SettingsEnums.h"

namespace brenlux {

// Which parts of a usage ring's details card show.
struct AIUsageDetailVisibility {
    bool session = true;
    bool weekly = true;
    bool resetTime = true;
    bool lastActivity = true;
    bool activeModel = true;
    bool operator==(const AIUsageDetailVisibility&) const = default;
};

// How the calendar widget presents its events.
struct CalendarPresentation {
    bool opensOnClick = false;
    int eventLimit = 4;
    bool showsLocation = true;
    bool showsMeetingLinks = true;
    bool showsDuration = true;
    CalendarTimeFormat timeFormat = CalendarTimeFormat::systemDefault;
    bool operator==(const CalendarPresentation&) const = default;
};

// The calendar screen open beside the panel; the right panel only tells whether one is open.
enum class RightPanelCalendarScreen { agenda, eventDetails, newEvent };

} // namespace brenlux
