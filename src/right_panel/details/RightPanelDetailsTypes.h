#pragma once

#include "preferences/SettingsEnums.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace brenlux {

// Which parts of a usage ring's details card show.
struct AIUsageDetailVisibility {
    bool session = true;
    bool weekly = true;
    bool resetTime = true;
    bool remaining = true;
    bool lastActivity = true;
    bool operator==(const AIUsageDetailVisibility&) const = default;
};

// How the calendar widget presents its events.
struct CalendarPresentation {
    bool opensOnClick = false;
    int eventLimit = 4;
    bool showsLocation = true;
    bool showsMeetingLinks = true;
    bool showsDuration = true;
    CalendarTimeFormat timeFormat = CalendarTimeFormat::systemDefault;
    bool operator==(const CalendarPresentation&) const = default;
};

// The calendar screen open beside the panel: the agenda, one event's details, or the new-event sheet.
struct RightPanelCalendarScreen {
    enum class Kind { details, agenda, newEvent };
    Kind kind = Kind::agenda;
    QString eventID; // the event whose details show

    static const RightPanelCalendarScreen agenda;
    static const RightPanelCalendarScreen newEvent;
    static RightPanelCalendarScreen details(const QString& eventID) { return {Kind::details, eventID}; }
    bool isDetails() const { return kind == Kind::details; }
    bool operator==(const RightPanelCalendarScreen& other) const
    {
        return kind == other.kind && (kind != Kind::details || eventID == other.eventID);
    }
};
inline const RightPanelCalendarScreen RightPanelCalendarScreen::agenda {RightPanelCalendarScreen::Kind::agenda, {}};
inline const RightPanelCalendarScreen RightPanelCalendarScreen::newEvent {RightPanelCalendarScreen::Kind::newEvent, {}};

// The control of the calendar card that holds the keyboard focus: an agenda row or the back control.
struct RightPanelCalendarFocus {
    enum class Kind { event, back };
    Kind kind = Kind::back;
    QString eventID;
    bool operator==(const RightPanelCalendarFocus&) const = default;
};

// Where the calendar card and its window were placed last (y-up points): the window, the
// card after fitting it to the screen, and `limit` when the card had to be cut to fit.
struct RightPanelCalendarAssembly {
    // What the card's view sizes itself by: the window's height and the cut, if any.
    struct Layout {
        double windowHeight = 1;
        std::optional<double> limit;
        bool operator==(const Layout&) const = default;
    };

    QRectF window;
    QRectF card;
    std::optional<double> limit;

    Layout layout() const { return {window.height(), limit}; }
    bool operator==(const RightPanelCalendarAssembly&) const = default;
};

} // namespace brenlux
