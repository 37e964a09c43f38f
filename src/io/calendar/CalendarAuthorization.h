#pragma once

namespace brenlux {

// How far the app may use the user's calendars: notDetermined while no calendar folder is
// chosen, allowed once one is and it can be read, denied when it cannot.
enum class CalendarAuthorization { notDetermined, allowed, denied, restricted, writeOnly };

} // namespace brenlux
