#pragma once

#include "io/calendar/CalendarAuthorization.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brenlux {

// One occurrence of an event.
struct CalendarEventRecord {
    // The item id, "|", and the start in seconds since 1970 ("1773226800.0").
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    // The user (an owner address of the calendar) declined it.
    bool isDeclined = false;
    std::optional<QString> location;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    QString calendarID;
    bool operator==(const CalendarEventRecord&) const = default;
};

// One calendar in the settings list; colour as sRGB red, green and blue, 0...1.
struct CalendarListEntry {
    QString id;
    QString title;
    std::optional<std::vector<double>> color;
    bool operator==(const CalendarListEntry&) const = default;
};

// The calendars of one account.
struct CalendarAccountGroup {
    QString id;
    QString title;
    std::vector<CalendarListEntry> calendars;
    bool operator==(const CalendarAccountGroup&) const = default;
};

// A calendar new events can go to.
struct CalendarChoice {
    QString id;
    QString title;
    bool operator==(const CalendarChoice&) const = default;
};

// Why an event was not saved: the calendar is gone or read-only, or writing failed.
struct CalendarSaveError {
    enum class Kind { calendarUnavailable, saveFailed };
    Kind kind = Kind::saveFailed;
    QString description;
    bool operator==(const CalendarSaveError&) const = default;
};

// The id text of an occurrence's start: seconds since 1970 in the shortest form that reads
// back the same, with at least one digit after the point.
QString calendarStartText(const QDateTime& start);

// What the live calendar needs of the calendars.
class CalendarEventSource {
public:
    virtual ~CalendarEventSource() = default;
    virtual CalendarAuthorization authorizationStatus() const = 0;
    // Asks for access; `completion` runs on the main thread with whether access was granted.
    virtual void requestAccess(std::function<void(bool)> completion) = 0;
    // Every occurrence that overlaps [from, to); empty without access.
    virtual std::vector<CalendarEventRecord> events(const QDateTime& from, const QDateTime& to) = 0;
    // Called on the main thread after the calendars changed.
    virtual void setOnChange(std::function<void()> onChange) = 0;
};

// The occurrences a look leaves out, before it keeps the earliest of each day.
struct CalendarLookFilter {
    std::set<QString> excludedCalendarIDs;
    bool includesDeclined = true;
    bool includesAllDay = true;
    bool operator==(const CalendarLookFilter&) const = default;
};

// A source whose events can be made away from the main thread.
class CalendarEventLoading {
public:
    virtual ~CalendarEventLoading() = default;
    // Work that answers the occurrences of some days over the calendars as known now, leaving
    // out those `filter` leaves out, to run on any thread. The first day runs from `from` to
    // dayEnds[0] and holds what ends after `from` and starts before its end, what is under way
    // included; each later day runs from the end of the one before to its own and holds what
    // starts in it. Its cost is bounded whatever the calendars hold: each repeating series is
    // expanded within a share of the steps, and each day keeps its single events and the
    // earliest occurrences of repeating series, each up to a bound of its own, so that neither
    // crowds out the other nor one day the next. The excluded calendars spend nothing, and the
    // occurrences left out take no place among the earliest.
    virtual std::function<std::vector<CalendarEventRecord>()>
    eventsWork(const QDateTime& from, const std::vector<QDateTime>& dayEnds, const CalendarLookFilter& filter) = 0;
};

// The calendars by account, for the settings' calendar list.
class CalendarListing {
public:
    virtual ~CalendarListing() = default;
    virtual std::vector<CalendarAccountGroup> calendarGroups() const = 0;
};

// What the new-event sheet needs.
class CalendarEventCreating {
public:
    virtual ~CalendarEventCreating() = default;
    virtual CalendarAuthorization authorization() const = 0;
    virtual std::vector<CalendarChoice> writableCalendars() const = 0;
    virtual std::optional<QString> defaultCalendarID() const = 0;
    // The title comes trimmed. None on success.
    virtual std::optional<CalendarSaveError> saveEvent(const QString& title, const QDateTime& start,
                                                       const QDateTime& end, bool isAllDay,
                                                       const QString& calendarID) = 0;
};

} // namespace brenlux
