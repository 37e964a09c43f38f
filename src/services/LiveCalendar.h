#pragma once

#include "io/calendar/CalendarRecords.h"
#include "services/CalendarSummary.h"
#include "services/UserCalendar.h"

#include <QCoroTask>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brenlux {

// The calendar widget's model: today's and tomorrow's events from the calendar source, the
// access state and the calendars by account, all rebuilt by refresh(). A source that can make
// its events away from the main thread is looked at on the calendar queue: refresh() publishes
// at once from the events of the last look and starts a new one, whose events are published
// when they come back and differ, unless a later look began meanwhile. A change of the
// calendars is published once the look that follows it is back.
class LiveCalendar final : public QObject {
    Q_OBJECT
public:
    LiveCalendar(CalendarEventSource& source, std::function<QDateTime()> now, std::function<UserCalendar()> calendar,
                 QObject* parent = nullptr);

    CalendarEventSource& source() const { return m_source; }
    CalendarAuthorization authorization() const { return m_authorization; }
    const std::optional<CalendarSummary>& summary() const { return m_summary; }
    const std::vector<CalendarAccountGroup>& calendarGroups() const { return m_calendarGroups; }
    const std::set<QString>& excludedCalendarIDs() const { return m_excluded; }
    bool includesDeclined() const { return m_includesDeclined; }

    void refresh();
    // Asks for access only while it is not determined; `completion` runs after the refresh
    // that follows the answer, or at once.
    void requestAccess(std::function<void()> completion = {});
    // Each refreshes when the value changed.
    void setExcludedCalendarIDs(std::set<QString> ids);
    void setIncludesDeclined(bool includes);

signals:
    // Published by every refresh, changed or not.
    void authorizationChanged(brenlux::CalendarAuthorization authorization);
    void summaryChanged();
    // Only when the groups differ.
    void calendarGroupsChanged();

private:
    // Publishes the three values; the events come from the last look when the source loads them.
    void publish();
    // Looks at the source's events on the calendar queue; then publishes everything, or the
    // summary only when the events differ.
    QCoro::Task<> look(bool thenPublishAll);

    CalendarEventSource& m_source;
    std::function<QDateTime()> m_now;
    std::function<UserCalendar()> m_calendar;
    CalendarAuthorization m_authorization;
    std::optional<CalendarSummary> m_summary;
    std::vector<CalendarAccountGroup> m_calendarGroups;
    std::set<QString> m_excluded;
    bool m_includesDeclined = false;
    CalendarEventLoading* m_loading = nullptr;
    // The events of the last look (sources that load them only).
    std::vector<CalendarEventRecord> m_records;
    // The latest look; the work of an earlier one is dropped.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
};

// The summary of today and tomorrow from the records of those two days.
CalendarSummary makeCalendarSummary(std::vector<CalendarEventRecord> records, const QDateTime& now,
                                    const UserCalendar& calendar, bool includesDeclined);
// The marker of a calendar: the same for the same id.
EventMarker calendarMarker(const QString& calendarID);
// "Starting now", "Starts in 5m", "Starts in 1h 30m".
QString countdownText(const QDateTime& now, const QDateTime& start);

struct MeetingLink {
    QUrl url;
    QString service;
    bool operator==(const MeetingLink&) const = default;
};
// The first http(s) link, from the event's URL, location and notes, on a known meeting service.
std::optional<MeetingLink> meetingLink(const CalendarEventRecord& record);

} // namespace brenlux
