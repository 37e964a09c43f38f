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

} // namespace brenlux
