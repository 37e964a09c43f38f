#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace brenlux {

// The calendar that date texts are written in: a time zone and a locale.
struct UsageCalendar {
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QLocale locale;

    // The user's own time zone and locale.
    static UsageCalendar current() { return {}; }
};

// How a date on another day than today is written; a date today always shows the time only.
enum class UsageDateStyle {
    weekdayTime,  // "Tue 9:05 AM"
    monthDayTime, // "Jan 6 9:05 AM"
};

// The date in the calendar's zone and locale: the short time when it falls on the same calendar
// day as `now`, else the given style.
QString usageDateText(const QDateTime& date, const QDateTime& now, const UsageCalendar& calendar,
                      UsageDateStyle otherDay);

// "Checked at " followed by the date (month, day and time on other days).
QString checkedAtText(const QDateTime& date, const QDateTime& now, const UsageCalendar& calendar);

// "Resets " followed by the date (weekday and time on other days); empty when the reset is not
// later than `now`.
QString resetsText(const QDateTime& resetsAt, const QDateTime& now, const UsageCalendar& calendar);

} // namespace brenlux
