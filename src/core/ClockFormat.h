#pragma once

#include <QLocale>
#include <QString>

namespace brenlux {

// The locale's short time format without its seconds (and their fractions): "HH:mm:ss" becomes
// "HH:mm", "h:mm AP" stays. Times people glance at are shown to the minute.
QString hourAndMinuteFormat(const QLocale& locale);

// The locale's medium date format: its long format without the weekday and with the month's
// name abbreviated ("MMM d, yyyy" in American English, "d MMM yyyy" in British English).
QString mediumDateFormat(const QLocale& locale);

} // namespace brenlux
