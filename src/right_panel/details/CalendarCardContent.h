#pragma once

#include "preferences/SettingsSections.h"
#include "services/CalendarSummary.h"
#include "right_panel/details/RightPanelDetailsTypes.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>
#include <vector>

namespace brenlux {

// The agenda: the next events, grouped by day; a day is never empty.
struct CalendarAgendaContent {
    struct Row {
        QString id; // the event's id
        QString title;
        QString time;
        std::optional<QString> detail;
        EventMarker marker = EventMarker::blue;
        QString accessibilityLabel;
        bool operator==(const Row&) const = default;
    };
    struct Day {
        QString id;
        QString title;
        std::optional<QString> date;
        std::vector<Row> rows;
        bool operator==(const Day&) const = default;
    };

    std::vector<Day> days;
    bool operator==(const CalendarAgendaContent&) const = default;

    // At most `eventLimit` rows over all days; none when no row is taken and no event can be made.
    static std::optional<CalendarAgendaContent> make(const CalendarSummary& summary, int eventLimit, bool showsLocation,
                                                     bool showsMeetingLinks, bool uses24Hour, bool canCreateEvents);
    QStringList rowIDs() const;
    // 40 without days; one day with two rows is 134.
    double contentHeight() const;
};

// One event's details card.
struct CalendarEventDetailsContent {
    QString eventID;
    QString title;
    QString day;
    QString time;
    std::optional<QString> duration;
    std::optional<CalendarService> service;
    std::optional<QString> location;
    std::optional<QString> startsIn;
    bool showsJoin = false;
    std::optional<QUrl> meetingURL;
    // Join is enabled only for a web address: invitations come from other people.
    bool canJoin = false;
    bool operator==(const CalendarEventDetailsContent&) const = default;

    static CalendarEventDetailsContent make(const CalendarDay& day, const CalendarEvent& event,
                                            const CalendarPresentation& presentation, bool uses24Hour);
    // 130 with neither duration, detail lines nor join; 269 with all of them.
    double contentHeight() const;
    QString spokenSummary() const;
};

// What the calendar card shows now.
struct RightPanelCalendarCard {
    struct NewEvent {
        bool operator==(const NewEvent&) const = default;
    };
    std::variant<CalendarAgendaContent, CalendarEventDetailsContent, NewEvent> content;
    bool operator==(const RightPanelCalendarCard&) const = default;

    static constexpr double kNewEventHeight = 308;
    double height() const;
};

// The calendar settings as the card presents events.
CalendarPresentation calendarPresentation(const CalendarSettings& settings);
// Whether meeting links with this address may be opened: web addresses only.
bool isOpenableMeetingURL(const std::optional<QUrl>& url);

} // namespace brenlux
