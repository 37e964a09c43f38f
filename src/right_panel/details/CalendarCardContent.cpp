#include "right_panel/details/CalendarCardContent.h"

#include <QCoreApplication>

#include <algorithm>

namespace brenlux {

std::optional<CalendarAgendaContent> CalendarAgendaContent::make(const CalendarSummary& summary, int eventLimit,
                                                                 bool showsLocation, bool showsMeetingLinks,
                                                                 bool uses24Hour, bool canCreateEvents)
{
    std::size_t budget = eventLimit < 1 ? 0 : static_cast<std::size_t>(eventLimit);
    CalendarAgendaContent content;
    for (const CalendarDay& day : summary.days) {
        if (budget == 0) {
            break;
        }
        if (day.events.empty()) {
            continue;
        }
        const std::size_t taken = std::min(budget, day.events.size());
        budget -= taken;
        Day agendaDay {day.id, day.title, day.date, {}};
        for (std::size_t index = 0; index < taken; ++index) {
            const CalendarEvent& event = day.events[index];
            std::optional<QString> detail;
            if (showsMeetingLinks && event.service) {
                detail = event.service->name;
            } else if (showsLocation) {
                detail = event.location;
            }
            QStringList label {event.title,
                               CalendarTime::rangeText(event.start, event.end, uses24Hour, true)
                                   .replace(QStringLiteral(" - "), QStringLiteral(" to "))};
            if (detail) {
                label.append(*detail);
            }
            label.append(day.title);
            agendaDay.rows.push_back({event.id, event.title, CalendarTime::rangeText(event.start, event.end, uses24Hour, false),
                                      detail, event.marker, label.join(QStringLiteral(", "))});
        }
        content.days.push_back(std::move(agendaDay));
    }
    if (content.days.empty() && !canCreateEvents) {
        return std::nullopt;
    }
    return content;
}

QStringList CalendarAgendaContent::rowIDs() const
{
    QStringList ids;
    for (const Day& day : days) {
        for (const Row& row : day.rows) {
            ids.append(row.id);
        }
    }
    return ids;
}

double CalendarAgendaContent::contentHeight() const
{
    if (days.empty()) {
        return 40;
    }
    double height = 24 + 12 * static_cast<double>(days.size() - 1);
    for (const Day& day : days) {
        height += 16 + 47 * static_cast<double>(day.rows.size());
    }
    return height;
}

CalendarEventDetailsContent CalendarEventDetailsContent::make(const CalendarDay& day, const CalendarEvent& event,
                                                              const CalendarPresentation& presentation, bool uses24Hour)
{
    CalendarEventDetailsContent content;
    content.eventID = event.id;
    content.title = event.title;
    content.day = day.title;
    content.time = CalendarTime::rangeText(event.start, event.end, uses24Hour, false);
    if (presentation.showsDuration) {
        int minutes = event.end.minuteOfDay() - event.start.minuteOfDay();
        if (minutes < 0) {
            minutes += 1440;
        }
        content.duration = calendarDurationText(minutes);
    }
    if (presentation.showsMeetingLinks) {
        content.service = event.service;
    }
    if (presentation.showsLocation) {
        content.location = event.location;
    }
    content.startsIn = event.startsIn;
    content.meetingURL = event.meetingURL;
    content.showsJoin = presentation.showsMeetingLinks && event.hasMeetingLink;
    content.canJoin = content.showsJoin && isOpenableMeetingURL(event.meetingURL);
    return content;
}

double CalendarEventDetailsContent::contentHeight() const
{
    std::vector<double> parts {13, duration ? 61.0 : 37.0};
    std::vector<double> lines;
    if (service) {
        lines.push_back(15);
    }
    if (location) {
        lines.push_back(15);
    }
    if (startsIn) {
        lines.push_back(13);
    }
    if (!lines.empty()) {
        double sum = 8 * static_cast<double>(lines.size() - 1);
        for (const double line : lines) {
            sum += line;
        }
        parts.push_back(sum);
    }
    if (showsJoin) {
        parts.push_back(32);
    }
    parts.push_back(32); // Open in Calendar
    double height = 24 + 12 * static_cast<double>(parts.size() - 1);
    for (const double part : parts) {
        height += part;
    }
    return height;
}

QString CalendarEventDetailsContent::spokenSummary() const
{
    QStringList parts {title, day + QStringLiteral(", ") + time};
    if (duration) {
        parts.append(*duration);
    }
    if (service) {
        parts.append(service->name);
    }
    if (location) {
        parts.append(*location);
    }
    if (startsIn) {
        parts.append(*startsIn);
    }
    return parts.join(QStringLiteral(". "));
}

double RightPanelCalendarCard::height() const
{
    if (const auto* agenda = std::get_if<CalendarAgendaContent>(&content)) {
        return agenda->contentHeight();
    }
    if (const auto* details = std::get_if<CalendarEventDetailsContent>(&content)) {
        return details->contentHeight();
    }
    return kNewEventHeight;
}

CalendarPresentation calendarPresentation(const CalendarSettings& settings)
{
    CalendarPresentation presentation;
    presentation.opensOnClick = settings.showDetailOnClick;
    presentation.eventLimit = static_cast<int>(std::clamp<qint64>(settings.upcomingEventCount, -1, 1000));
    presentation.showsLocation = settings.showEventLocation;
    presentation.showsMeetingLinks = settings.showMeetingLinks;
    presentation.showsDuration = settings.showEventDuration;
    presentation.timeFormat = settings.timeFormat;
    return presentation;
}

bool isOpenableMeetingURL(const std::optional<QUrl>& url)
{
    if (!url || !url->isValid() || url->host().isEmpty()) {
        return false;
    }
    const QString scheme = url->scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace brenlux
