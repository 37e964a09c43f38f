#pragma once

#include <QDateTime>
#include <QString>

namespace brenlux {

// How far `date` lies from `reference`, for people: the largest whole unit, in words
// ("3 hours ago", "in 2 days", "1 month ago"). Seconds, minutes and hours are counted in
// elapsed time; days, weeks, months and years in local calendar days.
QString relativeDateTimeText(const QDateTime& date, const QDateTime& reference);

} // namespace brenlux
