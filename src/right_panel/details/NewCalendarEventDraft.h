#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace brenlux {

// The event the new-event sheet composes. Only the calendar day of `day` and the clock times
// of `start` and `end` count.
struct NewCalendarEventDraft {
    QString title;
    bool isAllDay = false;
    QDate day;
    QTime start;
    QTime end;
    std::optional<QString> calendarID;
    bool operator==(const NewCalendarEventDraft&) const = default;

    // From the next full hour for an hour, on that hour's day (10:15 and 10:00:00 both give
    // 11:00 to 12:00 today, 23:30 gives 00:00 to 01:00 tomorrow); an hour that would end past
    // midnight ends at 23:59.
    static NewCalendarEventDraft make(const QDateTime& now, std::optional<QString> calendarID);
    // Moves the start; an end not later than it becomes an hour after it (at most 23:59).
    void setStart(QTime time);
    QString trimmedTitle() const;
    // The event's span in `zone`: the whole day for an all-day event, else the two clock
    // times on the day; none when the end is not after the start.
    std::optional<std::pair<QDateTime, QDateTime>> interval(const QTimeZone& zone) const;
    bool canSave(const QTimeZone& zone) const;
};

// The instant a wall-clock time names in `zone`: a time in a gap (clocks put forward) is the
// first instant after the gap; a time that happens twice is the earlier one.
QDateTime wallClockInstant(QDate date, QTime time, const QTimeZone& zone);

} // namespace brenlux
