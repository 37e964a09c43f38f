#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace brenlux {

// The hour (0...23) and minute (0...59) of an event's start or end.
struct CalendarTime {
    int hour = 0;
    int minute = 0;
    bool operator==(const CalendarTime&) const = default;
    // Orders by minute of the day.
    auto operator<=>(const CalendarTime&) const = default;

    int minuteOfDay() const { return hour * 60 + minute; }
    // "09:05 - 10:30" on the 24-hour clock; "9:00 - 10:30 AM", "11:30 AM - 12:15 PM" on the
    // 12-hour one. The compact form joins with "-" instead of " - ".
    static QString rangeText(CalendarTime start, CalendarTime end, bool twentyFourHour, bool spaced);
};

// An event's length: "45 min", "2h", "1h 30m".
QString calendarDurationText(int minutes);
// Whether a short time format writes a 24-hour clock: it has no day-period letter ("a").
bool timeFormatUses24HourClock(const QString& format);
// The same for the user's locale.
bool systemUses24HourClock();

enum class EventMarker { blue, violet, magenta };

// The meeting service an event is held on.
struct CalendarService {
    QString name;
    std::optional<QString> logoAssetName;
    QSizeF logoSize;
    bool operator==(const CalendarService&) const = default;
};

struct CalendarEvent {
    QString id;
    QString title;
    CalendarTime start;
    CalendarTime end;
    EventMarker marker = EventMarker::blue;
    std::optional<QString> location;
    std::optional<CalendarService> service;
    bool hasMeetingLink = false;
    std::optional<QString> startsIn;
    std::optional<QUrl> meetingURL;
    bool operator==(const CalendarEvent&) const = default;
};

struct CalendarDay {
    QString id;
    QString title;
    std::optional<QString> date;
    bool isToday = false;
    std::vector<CalendarEvent> events;
    bool operator==(const CalendarDay&) const = default;
};

// The calendar widget's data.
struct CalendarSummary {
    QString dateTitle;
    QString weekday;
    std::optional<QString> backdropAssetName;
    std::vector<CalendarDay> days;
    std::optional<int> month; // 1...12
    bool operator==(const CalendarSummary&) const = default;

    // The events the widget lists: today's, the first two when there are three or more.
    std::vector<CalendarEvent> todayEvents() const;
    // The first event with that id, with its day.
    std::optional<std::pair<CalendarDay, CalendarEvent>> dayAndEvent(const QString& eventID) const;
};

} // namespace brenlux
