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

    // Today, from the next full hour for an hour (10:15 and 10:00:00 both give 11:00 to 12:00).
    static NewCalendarEventDraft make(const QDateTime& now, std::optional<QString> calendarID);
    // Moves the start; an end not later than it becomes an hour after it.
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
