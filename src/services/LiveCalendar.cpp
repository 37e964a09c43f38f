#include "services/LiveCalendar.h"

#include "core/SerialQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("Calendar", source);
}

struct MeetingService {
    const char* domain;
    const char* name;
};

constexpr MeetingService kMeetingServices[] = {
    {"zoom.us", "Zoom"},
    {"meet.google.com", "Google Meet"},
    {"teams.microsoft.com", "Microsoft Teams"},
    {"teams.live.com", "Microsoft Teams"},
    {"webex.com", "Webex"},
};

std::optional<MeetingLink> asMeetingLink(const QString& written)
{
    // The scheme as written: exactly "https" or "http".
    const qsizetype colon = written.indexOf(QLatin1Char(':'));
    const QString scheme = written.left(colon);
    if (colon < 0 || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        return std::nullopt;
    }
    const QUrl url(written);
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty()) {
        return std::nullopt;
    }
    for (const MeetingService& service : kMeetingServices) {
        const QString domain = QString::fromLatin1(service.domain);
        if (host == domain || host.endsWith(QLatin1Char('.') + domain)) {
            return MeetingLink {url, QString::fromLatin1(service.name)};
        }
    }
    return std::nullopt;
}

QStringList linksIn(const std::optional<QString>& text)
{
    static const QRegularExpression link(QStringLiteral(R"((?i)\b[a-z][a-z0-9+.-]*://[^\s<>"']+)"));
    QStringList links;
    if (!text) {
        return links;
    }
    for (auto match = link.globalMatch(*text); match.hasNext();) {
        QString found = match.next().captured(0);
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]}").contains(found.back())) {
            found.chop(1);
        }
        links << found;
    }
    return links;
}

CalendarTime timeOf(const QDateTime& moment, const UserCalendar& calendar)
{
    const QTime time = calendar.timeOf(moment);
    return {time.hour(), time.minute()};
}

CalendarEvent makeEvent(const CalendarEventRecord& record, const UserCalendar& calendar,
                        const std::optional<QString>& startsIn)
{
    CalendarEvent event;
    const std::optional<MeetingLink> link = meetingLink(record);
    event.id = record.id;
    event.title = record.title.isEmpty() ? text("Untitled event") : record.title;
    event.start = timeOf(record.start, calendar);
    event.end = timeOf(record.end, calendar);
    event.marker = calendarMarker(record.calendarID);
    if (record.location && !(link && record.location->contains(QStringLiteral("://")))
        && !record.location->trimmed().isEmpty()) {
        event.location = record.location;
    }
    if (link) {
        event.service = CalendarService {link->service, std::nullopt, QSizeF(0, 0)};
        event.hasMeetingLink = true;
        event.meetingURL = link->url;
    }
    event.startsIn = startsIn;
    return event;
}

// The summary of the records not in an excluded calendar (a look made before the calendar was
// excluded may still hold its events).
CalendarSummary summaryOf(std::vector<CalendarEventRecord> records, const std::set<QString>& excluded,
                          const QDateTime& now, const UserCalendar& calendar, bool includesDeclined)
{
    std::erase_if(records, [&](const CalendarEventRecord& record) { return excluded.contains(record.calendarID); });
    return makeCalendarSummary(std::move(records), now, calendar, includesDeclined);
}

} // namespace

EventMarker calendarMarker(const QString& calendarID)
{
    std::uint32_t h = 0;
    for (const char32_t scalar : calendarID.toUcs4()) {
        h = (h * 31 + scalar) % 65536;
    }
    switch (h % 3) {
    case 0: return EventMarker::blue;
    case 1: return EventMarker::violet;
    default: return EventMarker::magenta;
    }
}

QString countdownText(const QDateTime& now, const QDateTime& start)
{
    const qint64 minutes = static_cast<qint64>(std::ceil(static_cast<double>(now.msecsTo(start)) / 60000.0));
    if (minutes <= 1) {
        return text("Starting now");
    }
    if (minutes < 60) {
        return text("Starts in %1m").arg(minutes);
    }
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) {
        return text("Starts in %1h").arg(hours);
    }
    return text("Starts in %1h %2m").arg(hours).arg(rest);
}

std::optional<MeetingLink> meetingLink(const CalendarEventRecord& record)
{
    QStringList candidates;
    if (record.url) {
        candidates << record.url->toString();
    }
    candidates << linksIn(record.location) << linksIn(record.notes);
    for (const QString& candidate : candidates) {
        if (auto link = asMeetingLink(candidate)) {
            return link;
        }
    }
    return std::nullopt;
}

CalendarSummary makeCalendarSummary(std::vector<CalendarEventRecord> records, const QDateTime& now,
                                    const UserCalendar& calendar, bool includesDeclined)
{
    const QDate day = calendar.dayOf(now);
    const QDateTime tomorrow = calendar.startOfDay(day.addDays(1));
    const QDateTime dayAfter = calendar.startOfDay(day.addDays(2));
    std::erase_if(records, [&](const CalendarEventRecord& record) {
        return record.isAllDay || (!includesDeclined && record.isDeclined);
    });
    std::stable_sort(records.begin(), records.end(), [](const CalendarEventRecord& a, const CalendarEventRecord& b) {
        if (a.start != b.start) {
            return a.start < b.start;
        }
        return QString::compare(a.title, b.title, Qt::CaseSensitive) < 0;
    });
    std::vector<const CalendarEventRecord*> today;
    std::vector<const CalendarEventRecord*> next;
    for (const CalendarEventRecord& record : records) {
        if (record.end > now && record.start < tomorrow) {
            today.push_back(&record);
        } else if (record.start >= tomorrow && record.start < dayAfter) {
            next.push_back(&record);
        }
    }
    const auto upcoming = std::find_if(today.begin(), today.end(), [&](const auto* r) { return r->start > now; });
    const QString upcomingID = upcoming != today.end() ? (*upcoming)->id : QString();

    CalendarSummary summary;
    summary.dateTitle = calendar.format(now, QStringLiteral("MMMd"));
    summary.weekday = calendar.format(now, QStringLiteral("EEEE"));
    summary.month = day.month();
    CalendarDay first {QStringLiteral("live.day.today"), text("Today"), calendar.format(now, QStringLiteral("MMMMd")),
                       true, {}};
    for (const auto* record : today) {
        const bool isNext = upcoming != today.end() && record->id == upcomingID;
        first.events.push_back(makeEvent(*record, calendar, isNext ? std::optional(countdownText(now, record->start))
                                                                   : std::nullopt));
    }
    CalendarDay second {QStringLiteral("live.day.tomorrow"), text("Tomorrow"), std::nullopt, false, {}};
    for (const auto* record : next) {
        second.events.push_back(makeEvent(*record, calendar, std::nullopt));
    }
    summary.days = {std::move(first), std::move(second)};
    return summary;
}

LiveCalendar::LiveCalendar(CalendarEventSource& source, std::function<QDateTime()> now,
                           std::function<UserCalendar()> calendar, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_now(std::move(now))
    , m_calendar(std::move(calendar))
    , m_authorization(source.authorizationStatus())
    , m_loading(dynamic_cast<CalendarEventLoading*>(&source))
{
    QPointer<LiveCalendar> self(this);
    m_source.setOnChange([self] {
        if (!self) {
            return;
        }
        if (self->m_loading != nullptr) {
            self->look(true);
        } else {
            self->refresh();
        }
    });
    refresh();
}

void LiveCalendar::refresh()
{
    publish();
    if (m_loading != nullptr) {
        look(false);
    }
}

void LiveCalendar::publish()
{
    m_authorization = m_source.authorizationStatus();
    emit authorizationChanged(m_authorization);
    std::vector<CalendarAccountGroup> groups;
    const auto* listing = dynamic_cast<const CalendarListing*>(&m_source);
    if (m_authorization == CalendarAuthorization::allowed && listing != nullptr) {
        groups = listing->calendarGroups();
    }
    if (groups != m_calendarGroups) {
        m_calendarGroups = std::move(groups);
        emit calendarGroupsChanged();
    }
    if (m_authorization != CalendarAuthorization::allowed) {
        m_summary.reset();
        emit summaryChanged();
        return;
    }
    const QDateTime now = m_now();
    const UserCalendar calendar = m_calendar();
    const QDate today = calendar.dayOf(now);
    std::vector<CalendarEventRecord> records = m_loading != nullptr
        ? m_records
        : m_source.events(calendar.startOfDay(today), calendar.startOfDay(today.addDays(2)));
    m_summary = summaryOf(std::move(records), m_excluded, now, calendar, m_includesDeclined);
    emit summaryChanged();
}

QCoro::Task<> LiveCalendar::look(bool thenPublishAll)
{
    const quint64 generation = ++*m_generation;
    const std::shared_ptr<std::atomic<quint64>> latest = m_generation;
    QPointer<LiveCalendar> self(this);
    std::optional<std::vector<CalendarEventRecord>> records;
    if (m_source.authorizationStatus() == CalendarAuthorization::allowed) {
        // Today lists only what ends after now, so nothing that ended before is made; what the
        // summary never lists is left out before the look keeps its earliest occurrences.
        const QDateTime now = m_now();
        const UserCalendar calendar = m_calendar();
        const CalendarLookFilter filter {m_excluded, m_includesDeclined, false};
        const QDate today = calendar.dayOf(now);
        const std::vector<QDateTime> dayEnds {calendar.startOfDay(today.addDays(1)),
                                              calendar.startOfDay(today.addDays(2))};
        auto events = m_loading->eventsWork(now, dayEnds, filter);
        auto work = [events = std::move(events), latest, generation]() {
            // A later look queued behind this one makes it moot.
            return latest->load() == generation ? std::optional(events()) : std::nullopt;
        };
        auto task = SerialQueue::named(SerialQueue::labelFor(QStringLiteral("calendar"))).run(std::move(work));
        records = co_await std::move(task);
    } else {
        records.emplace();
    }
    if (!self || !records || latest->load() != generation) {
        co_return;
    }
    const bool changed = *records != self->m_records;
    self->m_records = std::move(*records);
    if (thenPublishAll) {
        self->publish();
    } else if (changed && self->m_authorization == CalendarAuthorization::allowed) {
        const QDateTime now = self->m_now();
        const UserCalendar calendar = self->m_calendar();
        self->m_summary = summaryOf(self->m_records, self->m_excluded, now, calendar, self->m_includesDeclined);
        emit self->summaryChanged();
    }
}

void LiveCalendar::requestAccess(std::function<void()> completion)
{
    if (m_authorization != CalendarAuthorization::notDetermined) {
        if (completion) {
            completion();
        }
        return;
    }
    QPointer<LiveCalendar> self(this);
    m_source.requestAccess([self, completion](bool) {
        if (self) {
            self->refresh();
        }
        if (completion) {
            completion();
        }
    });
}

void LiveCalendar::setExcludedCalendarIDs(std::set<QString> ids)
{
    if (ids == m_excluded) {
        return;
    }
    m_excluded = std::move(ids);
    refresh();
}

void LiveCalendar::setIncludesDeclined(bool includes)
{
    if (includes == m_includesDeclined) {
        return;
    }
    m_includesDeclined = includes;
    refresh();
}

} // namespace brenlux
