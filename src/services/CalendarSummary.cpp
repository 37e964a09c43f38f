#include "services/CalendarSummary.h"

#include <QCoreApplication>
#include <QLocale>

namespace brenlux {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString twelveHourText(CalendarTime time)
{
    const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    return QString::number(hour) + QLatin1Char(':') + twoDigits(time.minute);
}

QString dayPeriod(CalendarTime time)
{
    return time.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

} // namespace

QString CalendarTime::rangeText(CalendarTime start, CalendarTime end, bool twentyFourHour, bool spaced)
{
    const QString separator = spaced ? QStringLiteral(" - ") : QStringLiteral("-");
    if (twentyFourHour) {
        return twoDigits(start.hour) + QLatin1Char(':') + twoDigits(start.minute) + separator + twoDigits(end.hour)
            + QLatin1Char(':') + twoDigits(end.minute);
    }
    QString text = twelveHourText(start);
    if ((start.hour < 12) != (end.hour < 12)) {
        text += QLatin1Char(' ') + dayPeriod(start);
    }
    return text + separator + twelveHourText(end) + QLatin1Char(' ') + dayPeriod(end);
}

QString calendarDurationText(int minutes)
{
    if (minutes < 60) {
        return QCoreApplication::translate("Calendar", "%1 min").arg(minutes);
    }
    if (minutes % 60 == 0) {
        return QCoreApplication::translate("Calendar", "%1h").arg(minutes / 60);
    }
    return QCoreApplication::translate("Calendar", "%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

bool timeFormatUses24HourClock(const QString& format)
{
    // Quoted text ("'Uhr'") is literal, not a day-period letter.
    bool quoted = false;
    for (const QChar character : format) {
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && (character == QLatin1Char('a') || character == QLatin1Char('A'))) {
            return false;
        }
    }
    return true;
}

bool systemUses24HourClock()
{
    return timeFormatUses24HourClock(QLocale::system().timeFormat(QLocale::ShortFormat));
}

std::vector<CalendarEvent> CalendarSummary::todayEvents() const
{
    for (const CalendarDay& day : days) {
        if (day.isToday) {
            if (day.events.size() >= 3) {
                return {day.events.begin(), day.events.begin() + 2};
            }
            return day.events;
        }
    }
    return {};
}

std::optional<std::pair<CalendarDay, CalendarEvent>> CalendarSummary::dayAndEvent(const QString& eventID) const
{
    for (const CalendarDay& day : days) {
        for (const CalendarEvent& event : day.events) {
            if (event.id == eventID) {
                return std::pair {day, event};
            }
        }
    }
    return std::nullopt;
}

} // namespace brenlux
