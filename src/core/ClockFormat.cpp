#include "core/ClockFormat.h"

#include <QRegularExpression>

namespace brenlux {

QString hourAndMinuteFormat(const QLocale& locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}(?:[.,]z{1,3})?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format;
}

QString mediumDateFormat(const QLocale& locale)
{
    // The weekday with the separator after it, or before it when it comes last.
    static const QRegularExpression weekday(QStringLiteral("[\\s,\u060C]*dddd$|dddd[\\s,\u060C]*"));
    static const QRegularExpression monthName(QStringLiteral("M{4}"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(monthName, QStringLiteral("MMM"));
    return format.trimmed();
}

} // namespace brenlux
