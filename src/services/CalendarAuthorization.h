#pragma once

namespace brenlux {

// Whether the app may read the user's calendars.
enum class CalendarAuthorization { notDetermined, allowed, denied, restricted, writeOnly };

} // namespace brenlux
