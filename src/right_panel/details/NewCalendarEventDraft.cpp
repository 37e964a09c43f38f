#include "right_panel/details/NewCalendarEventDraft.h"

#include <algorithm>
#include <vector>

namespace brenlux {

namespace {

constexpr qint64 kDayMSecs = 24 * 3600 * 1000;

// An hour after `start`, or the day's last minute when that hour would run past midnight: the
// draft holds one day, and an end on the next day would read as an end before the start.
QTime hourAfterWithinTheDay(QTime start)
{
    return start.hour() < 23 ? start.addSecs(3600) : QTime(23, 59);
}

} // namespace

QDateTime wallClockInstant(QDate date, QTime time, const QTimeZone& zone)
{
    if (!date.isValid() || !time.isValid() || !zone.isValid()) {
        return {};
    }
    // The wall clock read as if it were UTC; each offset in force around it gives a candidate.
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
    const auto offsetAt = [&zone](qint64 instant) {
        return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(instant, QTimeZone::utc()))) * 1000;
    };
    const qint64 before = offsetAt(wall - kDayMSecs);
    const qint64 after = offsetAt(wall + kDayMSecs);
    std::vector<qint64> instants;
    for (const qint64 offset : {before, after}) {
        const qint64 instant = wall - offset;
        if (offsetAt(instant) == offset) {
            instants.push_back(instant);
        }
    }
    if (!instants.empty()) {
        return QDateTime::fromMSecsSinceEpoch(*std::min_element(instants.begin(), instants.end()), zone);
    }
    // In a gap: the transition that opened it.
    const QTimeZone::OffsetData next =
        zone.nextTransition(QDateTime::fromMSecsSinceEpoch(wall - std::max(before, after) - 1, QTimeZone::utc()));
    return next.atUtc.isValid() ? next.atUtc.toTimeZone(zone) : QDateTime();
}

NewCalendarEventDraft NewCalendarEventDraft::make(const QDateTime& now, std::optional<QString> calendarID)
{
    NewCalendarEventDraft draft;
    // The next full hour on its own day: after 23:00 that is tomorrow's midnight.
    QDateTime nextHour = now;
    nextHour.setTime(QTime(now.time().hour(), 0));
    nextHour = nextHour.addSecs(3600);
    draft.day = nextHour.date();
    draft.start = QTime(nextHour.time().hour(), 0);
    draft.end = hourAfterWithinTheDay(draft.start);
    draft.calendarID = std::move(calendarID);
    return draft;
}

void NewCalendarEventDraft::setStart(QTime time)
{
    start = time;
    if (end <= start) {
        end = hourAfterWithinTheDay(start);
    }
}

QString NewCalendarEventDraft::trimmedTitle() const
{
    return title.trimmed();
}

std::optional<std::pair<QDateTime, QDateTime>> NewCalendarEventDraft::interval(const QTimeZone& zone) const
{
    if (isAllDay) {
        const QDateTime first = wallClockInstant(day, QTime(0, 0), zone);
        const QDateTime next = wallClockInstant(day.addDays(1), QTime(0, 0), zone);
        if (!first.isValid() || !next.isValid()) {
            return std::nullopt;
        }
        return std::pair {first, next};
    }
    const QDateTime from = wallClockInstant(day, QTime(start.hour(), start.minute()), zone);
    const QDateTime to = wallClockInstant(day, QTime(end.hour(), end.minute()), zone);
    if (!from.isValid() || !to.isValid() || to <= from) {
        return std::nullopt;
    }
    return std::pair {from, to};
}

bool NewCalendarEventDraft::canSave(const QTimeZone& zone) const
{
    return !trimmedTitle().isEmpty() && calendarID.has_value() && interval(zone).has_value();
}

} // namespace brenlux
