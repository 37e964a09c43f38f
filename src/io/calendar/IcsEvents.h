#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace brenlux::ics {

// The zone of an iCalendar time: one per TZID, shared by every event that names it. Known
// names (IANA, Windows, or an IANA name at the end of a longer path) use the system's
// database; only an unknown name uses the VTIMEZONE of the file that first brought it.
class Zone {
public:
    explicit Zone(QTimeZone zone);
    Zone(void* icalZone, QString id); // takes the libical zone
    ~Zone();
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;

    QDateTime toDateTime(const QDate& date, const QTime& time) const;
    // The wall time of a moment in this zone.
    QDateTime toWall(const QDateTime& moment) const;

private:
    QTimeZone m_zone;
    void* m_icalZone = nullptr;
    QString m_id;
    mutable QMutex m_lock; // libical caches the expanded rules of a zone as it converts
};

class ZoneRegistry {
public:
    // The zone of a TZID; `vtimezone` (an icalcomponent*) is used only for unknown names.
    std::shared_ptr<const Zone> zone(const QString& tzid, void* vtimezone);

private:
    QMutex m_lock;
    QHash<QString, std::shared_ptr<const Zone>> m_zones;
};

// A time as written: a date (all-day), a UTC time, a time in a zone, or a floating time,
// which is read in the local zone.
struct Moment {
    QDate date;
    QTime time;
    bool isDate = false;
    bool isUtc = false;
    std::shared_ptr<const Zone> zone;

    QDateTime resolve(const QTimeZone& local) const;
    bool operator==(const Moment& other) const
    {
        return date == other.date && time == other.time && isDate == other.isDate && isUtc == other.isUtc
            && zone == other.zone;
    }
};

// One VEVENT in the few fields the calendar shows, kept instead of the libical tree.
struct Event {
    QString uid;
    QString title;
    std::optional<QString> location;
    std::optional<QString> url;
    std::optional<QString> notes;
    QStringList declinedBy; // lower-case addresses of attendees who declined
    bool cancelled = false;
    Moment start;
    std::optional<Moment> end;
    qint64 durationSeconds = -1; // from DURATION when there is no DTEND
    QByteArray rrule;
    std::vector<Moment> rdates;
    std::vector<Moment> exdates;
    std::optional<Moment> recurrenceId;
};

// A master event with its changed and cancelled occurrences.
struct Series {
    Event master;
    std::vector<Event> overrides;
};

struct ParseResult {
    std::vector<Series> series;
    std::optional<QString> error;
    // Why each event block that could not be read was left out ("no readable start (UID x)").
    QStringList skipped;
};

inline constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxOccurrences = 1000;
inline constexpr int kMaxIteratorSteps = 20000;

// Reads the events of an iCalendar text.
ParseResult parse(const QByteArray& text, ZoneRegistry& zones);

// One occurrence of a series.
struct Occurrence {
    const Event* event = nullptr;
    QDateTime start;
    QDateTime end;
};

// The occurrences of a series that overlap [from, to): at most `limits.occurrences`, from at most
// `limits.iteratorSteps` steps of its rule. Cancelled ones are left out. The rule runs on the wall
// clock of the event's own zone (its TZID, UTC for a UTC start, `local` for floating times), and
// its end (UNTIL) and the exclusions are compared with each occurrence as instants; an exclusion
// written as a date removes the occurrences of that day.
struct ExpansionLimits {
    int occurrences = kMaxOccurrences;
    int iteratorSteps = kMaxIteratorSteps;
};
std::vector<Occurrence> expand(const Series& series, const QDateTime& from, const QDateTime& to, const QTimeZone& local,
                               const ExpansionLimits& limits = {});
// Whether expanding a series steps through a rule (or its extra dates and changed occurrences).
bool repeats(const Series& series);

} // namespace brenlux::ics
