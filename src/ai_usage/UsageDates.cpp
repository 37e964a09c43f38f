#include "ai_usage/UsageDates.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace brenlux {

namespace {

// The locale's short time format less its seconds (and fractions): "HH:mm:ss" becomes "HH:mm".
QString hourAndMinuteFormat(const QLocale& locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}(?:[.,]z{1,3})?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format;
}

} // namespace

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
