#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace brenlux {

// The user's calendar as one value: the time zone days are counted in, the locale texts are
// made for, and the first day of the week. Dates are Gregorian; "n days" are calendar days.
struct UserCalendar {
    QTimeZone zone = QTimeZone::systemTimeZone();
    QLocale locale;
    Qt::DayOfWeek firstWeekday = Qt::Monday;

    bool operator==(const UserCalendar&) const = default;

    // The system's zone and locale, with the locale's first weekday.
    static UserCalendar current();
    UserCalendar withFirstWeekday(Qt::DayOfWeek day) const;

    // The day a moment falls on in this calendar's zone.
    QDate dayOf(const QDateTime& moment) const;
    // The first moment of a day in this calendar's zone.
    QDateTime startOfDay(const QDate& day) const;
    // The first day of the week that holds `day`.
    QDate weekStart(const QDate& day) const;
    // The hour and minute of a moment in this calendar's zone.
    QTime timeOf(const QDateTime& moment) const;

    // A moment in the locale's own pattern for a skeleton such as "MMM d", "EEEE" or "MMMM",
    // with the locale's month and weekday names.
    QString format(const QDateTime& moment, const QString& skeleton) const;
    // The same for a day (formatted at its noon).
    QString format(const QDate& day, const QString& skeleton) const;
};

// The day key of a moment: its day in the calendar's zone as "yyyy-MM-dd".
QString activityDayKey(const QDateTime& moment, const UserCalendar& calendar);

// The day of a key written as "year-month-day" in decimal numbers (pieces that are not
// numbers are skipped); none unless exactly three numbers make a real date.
std::optional<QDate> dateFromDayKey(const QString& key);

} // namespace brenlux
