#pragma once

#include "library/LibraryActivityDayDetail.h"

#include <QString>

namespace brenlux {

// The library's short texts for people.

// "2h 05m": hours unlimited, minutes padded to two digits; a negative duration reads as 0h 00m.
QString hoursMinutesText(qint64 minutes);
QString sessionCountText(qint64 count);
QString commitCountText(qint64 count);
QString itemCountText(qint64 count);
QString dayCountText(qint64 count);
QString countOfTotalText(qint64 count, qint64 total);
QString savedCountText(qint64 count);
QString dayStreakText(qint64 count);
// An activity item's value: "1 session", "3 commits", or a duration as hoursMinutesText.
QString activityValueText(const LibraryActivityDayDetail::Item& item);
QString activeCountText(qint64 count);
QString connectedCountText(qint64 count);
// "Good morning" (5 to 11), "Good afternoon" (12 to 16), else "Good evening".
QString libraryGreeting(int hour);

} // namespace brenlux
