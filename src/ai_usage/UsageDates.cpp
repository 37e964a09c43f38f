#include "ai_usage/UsageDates.h"

#include "core/ClockFormat.h"

#include <QCoreApplication>

namespace brenlux {

QString usageDateText(const QDateTime& date, const QDateTime& now, const UsageCalendar& calendar,
                      UsageDateStyle otherDay)
{
    const QDateTime local = date.toTimeZone(calendar.timeZone);
    const QString time = hourAndMinuteFormat(calendar.locale);
    if (local.date() == now.toTimeZone(calendar.timeZone).date()) {
        return calendar.locale.toString(local, time);
    }
    const QString prefix = otherDay == UsageDateStyle::weekdayTime ? QStringLiteral("ddd ") : QStringLiteral("MMM d ");
    return calendar.locale.toString(local, prefix + time);
}

QString checkedAtText(const QDateTime& date, const QDateTime& now, const UsageCalendar& calendar)
{
    return QCoreApplication::translate("UsageDates", "Checked at %1")
        .arg(usageDateText(date, now, calendar, UsageDateStyle::monthDayTime));
}

QString resetsText(const QDateTime& resetsAt, const QDateTime& now, const UsageCalendar& calendar)
{
    if (!resetsAt.isValid() || resetsAt <= now) {
        return {};
    }
    return QCoreApplication::translate("UsageDates", "Resets %1")
        .arg(usageDateText(resetsAt, now, calendar, UsageDateStyle::weekdayTime));
}

} // namespace brenlux
