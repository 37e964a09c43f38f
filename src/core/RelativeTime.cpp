#include "core/RelativeTime.h"

#include <QCoreApplication>

#include <cstdlib>

namespace brenlux {

namespace {

enum class Unit { second, minute, hour, day, week, month, year };

QString unitText(Unit unit, qint64 count)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("RelativeTime", text); };
    const bool one = count == 1;
    switch (unit) {
    case Unit::second:
        return one ? tr("1 second") : tr("%1 seconds").arg(count);
    case Unit::minute:
        return one ? tr("1 minute") : tr("%1 minutes").arg(count);
    case Unit::hour:
        return one ? tr("1 hour") : tr("%1 hours").arg(count);
    case Unit::day:
        return one ? tr("1 day") : tr("%1 days").arg(count);
    case Unit::week:
        return one ? tr("1 week") : tr("%1 weeks").arg(count);
    case Unit::month:
        return one ? tr("1 month") : tr("%1 months").arg(count);
    case Unit::year:
        return one ? tr("1 year") : tr("%1 years").arg(count);
    }
    return {};
}

// Whole calendar months from `from` to `to` (from <= to).
qint64 wholeMonths(const QDate& from, const QDate& to)
{
    qint64 months = qint64(to.year() - from.year()) * 12 + (to.month() - from.month());
    if (to.day() < from.day()) {
        --months;
    }
    return months;
}

} // namespace

QString relativeDateTimeText(const QDateTime& date, const QDateTime& reference)
{
    const bool future = date > reference;
    const qint64 seconds = std::llabs(date.secsTo(reference));
    Unit unit = Unit::second;
    qint64 count = seconds;
    if (seconds >= 86400) {
        const QDate earlier = (future ? reference : date).toLocalTime().date();
        const QDate later = (future ? date : reference).toLocalTime().date();
        const qint64 days = std::max<qint64>(1, earlier.daysTo(later));
        const qint64 months = wholeMonths(earlier, later);
        if (months >= 12) {
            unit = Unit::year;
            count = months / 12;
        } else if (months >= 1) {
            unit = Unit::month;
            count = months;
        } else if (days >= 7) {
            unit = Unit::week;
            count = days / 7;
        } else {
            unit = Unit::day;
            count = days;
        }
    } else if (seconds >= 3600) {
        unit = Unit::hour;
        count = seconds / 3600;
    } else if (seconds >= 60) {
        unit = Unit::minute;
        count = seconds / 60;
    }
    const QString amount = unitText(unit, count);
    return future ? QCoreApplication::translate("RelativeTime", "in %1").arg(amount)
                  : QCoreApplication::translate("RelativeTime", "%1 ago").arg(amount);
}

} // namespace brenlux
