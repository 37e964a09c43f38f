#include "services/UserCalendar.h"

#include "persistence/ActivityStore.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QHash>

#include <memory>

namespace brenlux {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Building a formatter costs far more than using one, and the activity summary formats a few
// hundred days per refresh: formatters are kept per locale, zone and skeleton, per thread.
icu::SimpleDateFormat* formatterFor(const UserCalendar& calendar, const QString& skeleton)
{
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    const QString zoneId = QString::fromUtf8(calendar.zone.id());
    const QString key = calendar.locale.name() + QLatin1Char('|') + zoneId + QLatin1Char('|') + skeleton;
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return found->get();
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(calendar.locale.bcp47Name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) {
        return nullptr;
    }
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto formatter = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(zoneId)));
    if (cache.size() > 256) {
        cache.clear();
    }
    cache.insert(key, formatter);
    return formatter.get();
}

} // namespace

UserCalendar UserCalendar::current()
{
    UserCalendar calendar;
    calendar.zone = QTimeZone::systemTimeZone();
    calendar.locale = QLocale();
    calendar.firstWeekday = calendar.locale.firstDayOfWeek();
    return calendar;
}

UserCalendar UserCalendar::withFirstWeekday(Qt::DayOfWeek day) const
{
    UserCalendar copy = *this;
    copy.firstWeekday = day;
    return copy;
}

QDate UserCalendar::dayOf(const QDateTime& moment) const
{
    return moment.toTimeZone(zone).date();
}

QDateTime UserCalendar::startOfDay(const QDate& day) const
{
    return day.startOfDay(zone);
}

QDate UserCalendar::weekStart(const QDate& day) const
{
    const int back = (day.dayOfWeek() - static_cast<int>(firstWeekday) + 7) % 7;
    return day.addDays(-back);
}

QTime UserCalendar::timeOf(const QDateTime& moment) const
{
    return moment.toTimeZone(zone).time();
}

QString UserCalendar::format(const QDateTime& moment, const QString& skeleton) const
{
    icu::SimpleDateFormat* formatter = formatterFor(*this, skeleton);
    if (formatter == nullptr) {
        return locale.toString(moment.toTimeZone(zone), skeleton);
    }
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString UserCalendar::format(const QDate& day, const QString& skeleton) const
{
    return format(QDateTime(day, QTime(12, 0), zone), skeleton);
}

QString activityDayKey(const QDateTime& moment, const UserCalendar& calendar)
{
    return activityDayKey(calendar.dayOf(moment));
}

std::optional<QDate> dateFromDayKey(const QString& key)
{
    std::vector<int> numbers;
    for (const QString& piece : key.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok, 10);
        if (ok) {
            numbers.push_back(value);
        }
    }
    if (numbers.size() != 3) {
        return std::nullopt;
    }
    const QDate date(numbers[0], numbers[1], numbers[2]);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

} // namespace brenlux
