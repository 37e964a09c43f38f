#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace brenlux {

// The hour (0...23) and minute (0...59) of an event's start or end.
struct CalendarTime {
    int hour = 0;
    int minute = 0;
    bool operator==(const CalendarTime&) const = default;
};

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
};

} // namespace brenlux
