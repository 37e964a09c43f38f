#include "io/calendar/IcsEvents.h"

#include <libical/ical.h>

#include <QMutexLocker>
#include <QSet>

#include <algorithm>

namespace brenlux::ics {

namespace {

std::optional<QTimeZone> knownZone(const QString& tzid)
{
    const QString trimmed = tzid.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (trimmed == QLatin1String("UTC") || trimmed == QLatin1String("GMT") || trimmed == QLatin1String("Z")) {
        return QTimeZone::utc();
    }
    const QByteArray id = trimmed.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(id)) {
        return QTimeZone(id);
    }
    const QByteArray windows = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!windows.isEmpty() && QTimeZone::isTimeZoneIdAvailable(windows)) {
        return QTimeZone(windows);
    }
    // Names such as "/freeassociation.sourceforge.net/Tzfile/Europe/Berlin".
    const QStringList parts = trimmed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype first = 1; first < parts.size(); ++first) {
        const QByteArray tail = parts.mid(first).join(QLatin1Char('/')).toUtf8();
        if (tail.contains('/') && QTimeZone::isTimeZoneIdAvailable(tail)) {
            return QTimeZone(tail);
        }
    }
    return std::nullopt;
}

icaltimetype toIcal(const QDate& date, const QTime& time, bool isDate)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.is_date = isDate ? 1 : 0;
    if (!isDate) {
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
    }
    return t;
}

QString text(const char* value)
{
    return value == nullptr ? QString() : QString::fromUtf8(value);
}

std::optional<QString> optionalText(const char* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(value);
}

struct FileZones {
    QHash<QString, icalcomponent*> vtimezones;
    ZoneRegistry& registry;
};

std::optional<Moment> momentOf(icalproperty* property, FileZones& zones)
{
    icalvalue* value = icalproperty_get_value(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    icaltimetype t;
    switch (icalvalue_isa(value)) {
    case ICAL_DATETIME_VALUE:
    case ICAL_DATE_VALUE:
        t = icalvalue_get_datetime(value);
        break;
    case ICAL_DATETIMEPERIOD_VALUE:
        t = icalvalue_get_datetimeperiod(value).time;
        break;
    default:
        return std::nullopt;
    }
    if (icaltime_is_null_time(t)) {
        return std::nullopt;
    }
    Moment moment;
    moment.date = QDate(t.year, t.month, t.day);
    if (!moment.date.isValid()) {
        return std::nullopt;
    }
    moment.isDate = t.is_date != 0;
    if (!moment.isDate) {
        moment.time = QTime(t.hour, t.minute, std::min(t.second, 59));
        if (!moment.time.isValid()) {
            return std::nullopt;
        }
        moment.isUtc = icaltime_is_utc(t) != 0;
        if (!moment.isUtc) {
            if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
                const QString id = text(icalparameter_get_tzid(tzid));
                moment.zone = zones.registry.zone(id, zones.vtimezones.value(id));
            }
        }
    }
    return moment;
}

std::optional<Event> readEvent(icalcomponent* component, FileZones& zones)
{
    Event event;
    icalproperty* start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (start == nullptr) {
        return std::nullopt;
    }
    const auto startMoment = momentOf(start, zones);
    if (!startMoment) {
        return std::nullopt;
    }
    event.start = *startMoment;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_UID_PROPERTY:
            event.uid = text(icalproperty_get_uid(p));
            break;
        case ICAL_SUMMARY_PROPERTY:
            event.title = text(icalproperty_get_summary(p));
            break;
        case ICAL_LOCATION_PROPERTY:
            event.location = optionalText(icalproperty_get_location(p));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            event.notes = optionalText(icalproperty_get_description(p));
            break;
        case ICAL_URL_PROPERTY:
            event.url = optionalText(icalproperty_get_url(p));
            break;
        case ICAL_STATUS_PROPERTY:
            event.cancelled = icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
            break;
        case ICAL_DTEND_PROPERTY:
            event.end = momentOf(p, zones);
            break;
        case ICAL_DURATION_PROPERTY: {
            const icaldurationtype duration = icalproperty_get_duration(p);
            if (!icaldurationtype_is_bad_duration(duration) && duration.is_neg == 0) {
                event.durationSeconds = icaldurationtype_as_int(duration);
            }
            break;
        }
        case ICAL_RRULE_PROPERTY:
            if (icalvalue* value = icalproperty_get_value(p)) {
                const char* rule = icalvalue_as_ical_string(value);
                if (rule != nullptr && icalrecurrencetype_from_string(rule).freq != ICAL_NO_RECURRENCE) {
                    event.rrule = QByteArray(rule);
                }
            }
            break;
        case ICAL_RDATE_PROPERTY:
            if (const auto moment = momentOf(p, zones)) {
                event.rdates.push_back(*moment);
            }
            break;
        case ICAL_EXDATE_PROPERTY:
            if (const auto moment = momentOf(p, zones)) {
                event.exdates.push_back(*moment);
            }
            break;
        case ICAL_RECURRENCEID_PROPERTY:
            event.recurrenceId = momentOf(p, zones);
            break;
        case ICAL_ATTENDEE_PROPERTY: {
            icalparameter* status = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER);
            if (status != nullptr && icalparameter_get_partstat(status) == ICAL_PARTSTAT_DECLINED) {
                QString address = text(icalproperty_get_attendee(p)).trimmed().toLower();
                if (address.startsWith(QLatin1String("mailto:"))) {
                    address = address.mid(7);
                }
                event.declinedBy << address;
            }
            break;
        }
        default:
            break;
        }
    }
    return event;
}

void collect(icalcomponent* calendar, QHash<QString, icalcomponent*>& vtimezones, std::vector<icalcomponent*>& events)
{
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) == ICAL_VTIMEZONE_COMPONENT) {
            if (icalproperty* id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY)) {
                vtimezones.insert(text(icalproperty_get_tzid(id)), c);
            }
        } else if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) {
            events.push_back(c);
        }
    }
}

} // namespace

Zone::Zone(QTimeZone zone)
    : m_zone(std::move(zone))
{
}

Zone::Zone(void* icalZone, QString id)
    : m_icalZone(icalZone)
    , m_id(std::move(id))
{
}

Zone::~Zone()
{
    if (m_icalZone != nullptr) {
        icaltimezone_free(static_cast<icaltimezone*>(m_icalZone), 1);
    }
}

QDateTime Zone::toDateTime(const QDate& date, const QTime& time) const
{
    if (m_icalZone == nullptr) {
        return QDateTime(date, time, m_zone);
    }
    QMutexLocker lock(&m_lock);
    icaltimetype t = toIcal(date, time, false);
    const time_t seconds = icaltime_as_timet_with_zone(t, static_cast<icaltimezone*>(m_icalZone));
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), QTimeZone::utc());
}

QDateTime Zone::toWall(const QDateTime& moment) const
{
    if (m_icalZone == nullptr) {
        return moment.toTimeZone(m_zone);
    }
    QMutexLocker lock(&m_lock);
    const icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(moment.toSecsSinceEpoch()), 0,
                                                         static_cast<icaltimezone*>(m_icalZone));
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), QTimeZone::utc());
}

std::shared_ptr<const Zone> ZoneRegistry::zone(const QString& tzid, void* vtimezone)
{
    QMutexLocker lock(&m_lock);
    if (const auto found = m_zones.constFind(tzid); found != m_zones.cend()) {
        return *found;
    }
    std::shared_ptr<const Zone> zone;
    if (const auto known = knownZone(tzid)) {
        zone = std::make_shared<const Zone>(*known);
    } else if (vtimezone != nullptr) {
        icaltimezone* custom = icaltimezone_new();
        if (icaltimezone_set_component(custom, icalcomponent_new_clone(static_cast<icalcomponent*>(vtimezone))) != 0) {
            zone = std::make_shared<const Zone>(custom, tzid);
        } else {
            icaltimezone_free(custom, 1);
        }
    }
    if (zone) {
        m_zones.insert(tzid, zone);
    }
    // An unknown name without its VTIMEZONE is read as local time (none).
    return zone;
}

QDateTime Moment::resolve(const QTimeZone& local) const
{
    if (isDate) {
        return date.startOfDay(local);
    }
    if (isUtc) {
        return QDateTime(date, time, QTimeZone::utc());
    }
    if (zone) {
        return zone->toDateTime(date, time);
    }
    return QDateTime(date, time, local);
}

ParseResult parse(const QByteArray& text, ZoneRegistry& zones)
{
    static const bool quiet = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(quiet);
    ParseResult result;
    if (text.size() > kMaxFileBytes) {
        result.error = QStringLiteral("larger than 4 MB");
        return result;
    }
    const QByteArray terminated = text + '\0';
    icalcomponent* root = icalparser_parse_string(terminated.constData());
    if (root == nullptr) {
        result.error = QStringLiteral("not an iCalendar file");
        return result;
    }
    QHash<QString, icalcomponent*> vtimezones;
    std::vector<icalcomponent*> components;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        collect(root, vtimezones, components);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            collect(c, vtimezones, components);
        }
    } else if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        components.push_back(root);
    } else {
        icalcomponent_free(root);
        result.error = QStringLiteral("no calendar in the file");
        return result;
    }
    FileZones fileZones {vtimezones, zones};
    std::vector<Event> overrides;
    for (icalcomponent* component : components) {
        auto event = readEvent(component, fileZones);
        if (!event) {
            const char* uid = icalcomponent_get_uid(component);
            result.skipped << (uid != nullptr && *uid != '\0'
                                   ? QStringLiteral("an event without a readable start (UID %1)").arg(QString::fromUtf8(uid))
                                   : QStringLiteral("an event without a readable start"));
            continue;
        }
        if (event->recurrenceId) {
            overrides.push_back(std::move(*event));
        } else {
            result.series.push_back({std::move(*event), {}});
        }
    }
    icalcomponent_free(root);
    for (Event& override : overrides) {
        auto master = std::find_if(result.series.begin(), result.series.end(),
                                   [&](const Series& s) { return s.master.uid == override.uid; });
        if (master != result.series.end()) {
            master->overrides.push_back(std::move(override));
        } else {
            // A changed occurrence without its series stands alone.
            override.recurrenceId.reset();
            result.series.push_back({std::move(override), {}});
        }
    }
    return result;
}

namespace {

struct Span {
    QDateTime start;
    QDateTime end;
};

// The end of an occurrence that starts at `start` (written as `wall`), as long as the event.
QDateTime endOf(const Event& event, const Moment& wall, const QDateTime& start, const QTimeZone& local)
{
    if (event.end) {
        if (event.start.isDate) {
            const qint64 days = std::max<qint64>(0, event.start.date.daysTo(event.end->date));
            return wall.date.addDays(days).startOfDay(local);
        }
        const qint64 seconds = std::max<qint64>(0, event.start.resolve(local).secsTo(event.end->resolve(local)));
        return start.addSecs(seconds);
    }
    if (event.durationSeconds >= 0) {
        if (event.start.isDate) {
            return wall.date.addDays(event.durationSeconds / 86400).startOfDay(local);
        }
        return start.addSecs(event.durationSeconds);
    }
    return event.start.isDate ? wall.date.addDays(1).startOfDay(local) : start;
}

bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from, const QDateTime& to)
{
    if (start == end) {
        return start >= from && start < to;
    }
    return start < to && end > from;
}

} // namespace

bool repeats(const Series& series)
{
    return !series.master.rrule.isEmpty() || !series.master.rdates.empty() || !series.overrides.empty();
}

std::vector<Occurrence> expand(const Series& series, const QDateTime& from, const QDateTime& to, const QTimeZone& local,
                               const ExpansionLimits& limits)
{
    std::vector<Occurrence> occurrences;
    const Event& master = series.master;
    const int maxOccurrences = std::max(1, limits.occurrences);
    if (!repeats(series)) {
        if (!master.cancelled) {
            const QDateTime start = master.start.resolve(local);
            const QDateTime end = endOf(master, master.start, start, local);
            if (overlaps(start, end, from, to)) {
                occurrences.push_back({&master, start, end});
            }
        }
        return occurrences;
    }
    struct Candidate {
        Occurrence occurrence;
        QDate wallDate;
    };
    std::vector<Candidate> candidates;
    QSet<qint64> seen;
    auto offer = [&](const Event& event, const Moment& wall, const QDateTime& start) {
        const qint64 key = start.toMSecsSinceEpoch();
        if (seen.contains(key)) {
            return;
        }
        seen.insert(key);
        const QDateTime end = endOf(event, wall, start, local);
        if (overlaps(start, end, from, to)) {
            candidates.push_back({{&event, start, end}, wall.date});
        }
    };

    if (!master.cancelled) {
        offer(master, master.start, master.start.resolve(local));
        if (!master.rrule.isEmpty()) {
            icalrecurrencetype rule = icalrecurrencetype_from_string(master.rrule.constData());
            // The series' end is an instant (or a day) checked here: libical would compare it
            // with the wall-clock times it makes, which are not UTC unless the start is.
            std::optional<QDateTime> until;
            std::optional<QDate> lastDay;
            if (!icaltime_is_null_time(rule.until)) {
                const QDate date(rule.until.year, rule.until.month, rule.until.day);
                if (rule.until.is_date) {
                    lastDay = date;
                } else if (icaltime_is_utc(rule.until)) {
                    until = QDateTime(date, QTime(rule.until.hour, rule.until.minute, std::min(rule.until.second, 59)),
                                      QTimeZone::utc());
                } else {
                    // A floating end belongs to the series' own clock.
                    Moment end = master.start;
                    end.isDate = false;
                    end.date = date;
                    end.time = QTime(rule.until.hour, rule.until.minute, std::min(rule.until.second, 59));
                    until = end.resolve(local);
                }
                rule.until = icaltime_null_time();
            }
            // The wall clock of the series at an instant, written as UTC: the iterator's clock.
            const auto wallAt = [&](const QDateTime& instant) {
                const QDateTime wall = master.start.isUtc ? instant.toUTC()
                    : master.start.zone                  ? master.start.zone->toWall(instant)
                                                         : instant.toTimeZone(local);
                return QDateTime(wall.date(), wall.time(), QTimeZone::utc());
            };
            const qint64 unit = rule.freq == ICAL_SECONDLY_RECURRENCE ? 1
                : rule.freq == ICAL_MINUTELY_RECURRENCE              ? 60
                : rule.freq == ICAL_HOURLY_RECURRENCE                ? 3600
                                                                      : 0;
            QDate iteratorDate = master.start.date;
            QTime iteratorTime = master.start.time;
            // Start near the window (only a rule without COUNT, whose occurrences are not
            // numbered): an occurrence that overlaps it starts at most one event length before it.
            std::optional<QDateTime> nearWall;
            if (rule.count == 0) {
                const QDateTime first = master.start.resolve(local);
                const qint64 length = std::max<qint64>(0, first.secsTo(endOf(master, master.start, first, local)));
                const QDateTime earliest = from.addSecs(-length);
                if (unit > 0 && !master.start.isDate) {
                    // A rule that repeats within a day starts from a whole number of its periods
                    // after DTSTART, counted on its wall clock as the iterator counts: the same
                    // grid, without walking to the window one period at a time (which the
                    // iterator's own start does, and off the grid when the period does not
                    // divide a day). Its start is the wall time of the earliest instant, less
                    // what the clock goes back in the window, and no earlier: a day's margin
                    // would spend a minutely rule's steps before the window.
                    const auto offsetAt = [&](const QDateTime& instant) {
                        return wallAt(instant).toSecsSinceEpoch() - instant.toSecsSinceEpoch();
                    };
                    const qint64 offset = offsetAt(earliest);
                    const qint64 goesBack = std::max<qint64>({0, offset - offsetAt(from), offset - offsetAt(to)});
                    const QDateTime target = wallAt(earliest).addSecs(-goesBack);
                    const qint64 period = unit * std::max<qint64>(1, rule.interval);
                    const QDateTime startWall(master.start.date, master.start.time, QTimeZone::utc());
                    const qint64 periods = startWall.secsTo(target) / period;
                    if (periods > 0) {
                        const QDateTime shifted = startWall.addSecs(periods * period);
                        iteratorDate = shifted.date();
                        iteratorTime = shifted.time();
                    }
                } else {
                    // Plus a day for zone offsets.
                    const QDateTime near = earliest.addDays(-1);
                    if (near > first) {
                        nearWall = wallAt(near);
                    }
                }
            }
            icalrecur_iterator* iterator
                = icalrecur_iterator_new(rule, toIcal(iteratorDate, iteratorTime, master.start.isDate));
            if (iterator != nullptr) {
                if (nearWall) {
                    icalrecur_iterator_set_start(iterator,
                                                 toIcal(nearWall->date(), nearWall->time(), master.start.isDate));
                }
                for (int step = 0; step < limits.iteratorSteps && static_cast<int>(candidates.size()) < maxOccurrences;
                     ++step) {
                    const icaltimetype next = icalrecur_iterator_next(iterator);
                    if (icaltime_is_null_time(next)) {
                        break;
                    }
                    Moment wall = master.start;
                    wall.date = QDate(next.year, next.month, next.day);
                    if (!master.start.isDate) {
                        wall.time = QTime(next.hour, next.minute, std::min(next.second, 59));
                    }
                    const QDateTime start = wall.resolve(local);
                    if (!start.isValid() || start >= to || (until && start > *until) || (lastDay && wall.date > *lastDay)) {
                        break;
                    }
                    offer(master, wall, start);
                }
                icalrecur_iterator_free(iterator);
            }
        }
        for (const Moment& rdate : master.rdates) {
            if (static_cast<int>(candidates.size()) >= maxOccurrences) {
                break;
            }
            offer(master, rdate, rdate.resolve(local));
        }
    }

    // Exclusions and changed occurrences name the occurrence they replace.
    const bool floating = !master.start.isDate && !master.start.isUtc && !master.start.zone;
    QSet<qint64> excluded;
    QSet<QDate> excludedDays;
    auto exclude = [&](const Moment& moment) {
        if (moment.isDate) {
            excludedDays.insert(moment.date);
            return;
        }
        const qint64 instant = moment.resolve(local).toMSecsSinceEpoch();
        if (floating && moment.isUtc && !seen.contains(instant)) {
            // No occurrence at that instant: the series' wall-clock time written with a "Z",
            // as some programs write the times of floating series.
            excluded.insert(QDateTime(moment.date, moment.time, local).toMSecsSinceEpoch());
        } else {
            excluded.insert(instant);
        }
    };
    for (const Moment& moment : master.exdates) {
        exclude(moment);
    }
    for (const Event& override : series.overrides) {
        exclude(*override.recurrenceId);
    }
    for (const Candidate& candidate : candidates) {
        if (!excluded.contains(candidate.occurrence.start.toMSecsSinceEpoch())
            && !excludedDays.contains(candidate.wallDate)) {
            occurrences.push_back(candidate.occurrence);
        }
    }
    for (const Event& override : series.overrides) {
        if (override.cancelled) {
            continue;
        }
        const QDateTime start = override.start.resolve(local);
        const QDateTime end = endOf(override, override.start, start, local);
        if (overlaps(start, end, from, to)) {
            occurrences.push_back({&override, start, end});
        }
    }
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    if (occurrences.size() > static_cast<std::size_t>(maxOccurrences)) {
        occurrences.resize(static_cast<std::size_t>(maxOccurrences));
    }
    return occurrences;
}

} // namespace brenlux::ics
