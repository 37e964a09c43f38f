#include "io/calendar/VdirCalendarSource.h"

#include "core/Log.h"
#include "core/SerialQueue.h"
#include "core/SignalEmission.h"

#include <libical/ical.h>

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BRENLUX_LOG(lcCalendar, "calendar")

namespace brenlux {

namespace {

const QString kLocalAccount = QStringLiteral("local");
const QString kLooseCalendar = QStringLiteral(".");
constexpr qint64 kMaxSideFileBytes = 4096;

QString localAccountTitle()
{
    return QCoreApplication::translate("Calendar", "On This Computer");
}

bool isHidden(const QString& name)
{
    return name.startsWith(QLatin1Char('.'));
}

// Reads a regular file of at most `limit` bytes without following a final symbolic link and
// without blocking on a FIFO. Answers the bytes or why not.
struct ReadFile {
    QByteArray bytes;
    std::optional<QString> error;
};

ReadFile statFile(int fd, qint64 limit)
{
    ReadFile result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    if (info.st_size > limit) {
        result.error = QStringLiteral("larger than %1 bytes").arg(limit);
        return result;
    }
    return result;
}

int openForReading(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

void readRest(int fd, qint64 limit, ReadFile& result)
{
    QByteArray bytes;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, count);
        if (bytes.size() > limit) {
            result.error = QStringLiteral("larger than %1 bytes").arg(limit);
            return;
        }
    }
    result.bytes = std::move(bytes);
}

ReadFile readSmallFile(const QString& path, qint64 limit)
{
    ReadFile result;
    const int fd = openForReading(path);
    if (fd < 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    result = statFile(fd, limit);
    if (!result.error) {
        readRest(fd, limit, result);
    }
    ::close(fd);
    return result;
}

std::optional<std::vector<double>> parseColor(const QByteArray& text)
{
    const QString value = QString::fromUtf8(text).trimmed();
    if (!value.startsWith(QLatin1Char('#')) || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    bool ok = false;
    const uint rgb = value.mid(1, 6).toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return std::vector<double> {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

bool looksLikeCalendar(const QDir& folder)
{
    return !folder.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::System).isEmpty()
        || folder.exists(QStringLiteral("displayname")) || folder.exists(QStringLiteral("color"));
}

VdirCalendarSource::Calendar makeCalendar(const QString& root, const QString& relative, const QString& accountID,
                                          const QString& accountTitle)
{
    VdirCalendarSource::Calendar calendar;
    calendar.id = relative;
    calendar.accountID = accountID;
    calendar.accountTitle = accountTitle;
    calendar.path = relative == kLooseCalendar ? root : QDir(root).filePath(relative);
    const QDir folder(calendar.path);
    calendar.title = relative == kLooseCalendar ? folder.dirName() : QFileInfo(calendar.path).fileName();
    if (relative != kLooseCalendar) {
        const ReadFile name = readSmallFile(folder.filePath(QStringLiteral("displayname")), kMaxSideFileBytes);
        const QString displayName = QString::fromUtf8(name.bytes).trimmed();
        if (!name.error && !displayName.isEmpty()) {
            calendar.title = displayName;
        }
        const ReadFile color = readSmallFile(folder.filePath(QStringLiteral("color")), kMaxSideFileBytes);
        if (!color.error) {
            calendar.color = parseColor(color.bytes);
        }
        calendar.writable = QFileInfo(calendar.path).isWritable();
        for (const QString& part : relative.split(QLatin1Char('/'))) {
            if (part.contains(QLatin1Char('@'))) {
                calendar.owners << part.toLower();
            }
        }
    }
    return calendar;
}

const VdirCalendarSource::Calendar* findCalendar(const VdirCalendarSource::Snapshot* snapshot, const QString& id)
{
    if (snapshot == nullptr) {
        return nullptr;
    }
    for (const auto& calendar : snapshot->calendars) {
        if (calendar.id == id) {
            return &calendar;
        }
    }
    return nullptr;
}

// The identity of a directory entry as it is now: device, inode, size and change time of the
// entry itself (a link is not followed). Empty when it cannot be read.
QByteArray entryKey(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ':'
        + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ':'
        + QByteArray::number(static_cast<qlonglong>(info.st_size)) + ':'
        + QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_nsec)) + ':'
        + QByteArray::number(static_cast<qulonglong>(info.st_mode));
}

void readFiles(VdirCalendarSource::Calendar& calendar, const VdirCalendarSource::Calendar* previous,
               ics::ZoneRegistry& zones)
{
    const QDir folder(calendar.path);
    for (const QString& name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::System | QDir::Hidden,
                                                QDir::Name)) {
        if (isHidden(name)) {
            continue;
        }
        const QString path = folder.filePath(name);
        const QByteArray key = entryKey(path);
        if (previous != nullptr && !key.isEmpty()) {
            // Unchanged files, readable or not, are neither read nor reported again.
            if (const auto found = previous->files.find(name);
                found != previous->files.end() && found->second->statKey == key) {
                calendar.files.emplace(name, found->second);
                continue;
            }
        }
        auto file = std::make_shared<VdirCalendarSource::File>();
        file->statKey = key;
        const ReadFile read = readSmallFile(path, ics::kMaxFileBytes);
        file->error = read.error;
        if (!file->error) {
            ics::ParseResult parsed = ics::parse(read.bytes, zones);
            file->series = std::move(parsed.series);
            file->error = parsed.error;
            if (!parsed.skipped.isEmpty()) {
                const QString reasons = parsed.skipped.join(QStringLiteral("; "));
                if (file->series.empty() && !file->error) {
                    // Nothing of the file could be read: it counts as unreadable.
                    file->error = QStringLiteral("no event could be read: %1").arg(reasons);
                } else if (!file->error) {
                    qCWarning(lcCalendar).noquote() << "calendar file partly read:" << path << "-" << reasons;
                }
            }
        }
        if (file->error) {
            qCWarning(lcCalendar).noquote() << "calendar file not read:" << path << "-" << *file->error;
        }
        calendar.files.emplace(name, std::move(file));
    }
}

bool sameSnapshot(const VdirCalendarSource::Snapshot* a, const VdirCalendarSource::Snapshot* b)
{
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a->root != b->root || a->calendars.size() != b->calendars.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a->calendars.size(); ++i) {
        const auto& x = a->calendars[i];
        const auto& y = b->calendars[i];
        if (x.id != y.id || x.title != y.title || x.color != y.color || x.writable != y.writable
            || x.files != y.files) {
            return false;
        }
    }
    return true;
}

template <typename T>
void sortByTitle(std::vector<T>& items)
{
    // The C locale's collation knows no numbers inside text; English stands in for it.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return collator.compare(a.title, b.title) < 0; });
}

// Text for a SUMMARY: line breaks of any kind become one "\n", which the writer escapes, so
// the title stays one property.
QByteArray summaryText(const QString& title)
{
    QString text = title;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.toUtf8();
}

icaltimetype icalDate(const QDate& date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.is_date = 1;
    return t;
}

// Whether the wall clock of `zone` is UTC's between `start` and `end`: no offset, and no daylight
// saving time that could bring one.
bool isUtcClock(const QTimeZone& zone, const QDateTime& start, const QDateTime& end)
{
    return zone.offsetFromUtc(start) == 0 && zone.offsetFromUtc(end) == 0 && !zone.hasDaylightTime();
}

icaltimetype icalTime(const QDateTime& moment)
{
    icaltimetype t = icaltime_null_time();
    t.year = moment.date().year();
    t.month = moment.date().month();
    t.day = moment.date().day();
    t.hour = moment.time().hour();
    t.minute = moment.time().minute();
    t.second = moment.time().second();
    return t;
}

} // namespace

QString calendarStartText(const QDateTime& start)
{
    const double seconds = static_cast<double>(start.toMSecsSinceEpoch()) / 1000.0;
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

VdirCalendarSource::Snapshot readVdirFolder(const QString& root, const VdirCalendarSource::Snapshot* previous,
                                            ics::ZoneRegistry& zones)
{
    VdirCalendarSource::Snapshot snapshot;
    snapshot.root = root;
    const QDir rootDir(root);
    std::vector<VdirCalendarSource::Calendar> calendars;
    if (!rootDir.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::System).isEmpty()) {
        calendars.push_back(makeCalendar(root, kLooseCalendar, kLocalAccount, localAccountTitle()));
    }
    const auto folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    for (const QString& account : rootDir.entryList(folders, QDir::Name)) {
        if (isHidden(account)) {
            continue;
        }
        const QDir accountDir(rootDir.filePath(account));
        if (looksLikeCalendar(accountDir)) {
            calendars.push_back(makeCalendar(root, account, kLocalAccount, localAccountTitle()));
        }
        for (const QString& name : accountDir.entryList(folders, QDir::Name)) {
            if (!isHidden(name) && looksLikeCalendar(QDir(accountDir.filePath(name)))) {
                calendars.push_back(makeCalendar(root, account + QLatin1Char('/') + name, account, account));
            }
        }
    }
    for (auto& calendar : calendars) {
        readFiles(calendar, findCalendar(previous, calendar.id), zones);
    }
    snapshot.calendars = std::move(calendars);
    return snapshot;
}

VdirCalendarSource::VdirCalendarSource(Access access, QObject* parent)
    : QObject(parent)
    , m_access(std::move(access))
    , m_queue(SerialQueue::named(SerialQueue::labelFor(QStringLiteral("calendar"))))
    , m_zones(std::make_shared<ics::ZoneRegistry>())
{
    m_watchDelay.setSingleShot(true);
    m_watchDelay.setInterval(kWatchDelay);
    connect(&m_watchDelay, &QTimer::timeout, this, [this] { reload(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_watchDelay.start(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_watchDelay.start(); });
}

VdirCalendarSource::~VdirCalendarSource()
{
    *m_alive = false;
}

CalendarAuthorization VdirCalendarSource::authorizationStatus() const
{
    const std::optional<QString> folder = m_access.folder ? m_access.folder() : std::nullopt;
    if (!folder || folder->isEmpty()) {
        return CalendarAuthorization::notDetermined;
    }
    const QFileInfo info(*folder);
    if (info.isDir() && info.isReadable() && info.isExecutable()) {
        return CalendarAuthorization::allowed;
    }
    return CalendarAuthorization::denied;
}

void VdirCalendarSource::requestAccess(std::function<void(bool)> completion)
{
    if (!m_access.chooseFolder) {
        QMetaObject::invokeMethod(this, [completion] {
            if (completion) {
                completion(false);
            }
        }, Qt::QueuedConnection);
        return;
    }
    const QString home = QDir::homePath();
    const QString calendars = QDir(home).filePath(QStringLiteral(".calendars"));
    const QString start = QFileInfo(calendars).isDir() ? calendars : home;
    QPointer<VdirCalendarSource> self(this);
    m_access.chooseFolder(start, [self, completion](std::optional<QString> chosen) {
        const bool granted = self && chosen && !chosen->isEmpty();
        if (granted) {
            if (self->m_access.storeFolder) {
                self->m_access.storeFolder(*chosen);
            }
            self->reload();
        }
        if (completion) {
            completion(granted);
        }
    });
}

void VdirCalendarSource::setOnChange(std::function<void()> onChange)
{
    m_onChange = std::move(onChange);
    if (m_onChange && !m_snapshot) {
        reload();
    }
}

namespace {

// Whether one of `owners` declined the event.
bool isDeclined(const ics::Event& event, const QStringList& owners)
{
    return std::any_of(event.declinedBy.cbegin(), event.declinedBy.cend(),
                       [&](const QString& a) { return owners.contains(a); });
}

CalendarEventRecord makeRecord(const VdirCalendarSource::Calendar& calendar, const ics::Series& series,
                               const ics::Occurrence& occurrence, const QStringList& owners)
{
    const ics::Event& event = *occurrence.event;
    CalendarEventRecord record;
    record.id = calendar.id + QLatin1Char(':') + series.master.uid + QLatin1Char('|') + calendarStartText(occurrence.start);
    record.title = event.title;
    record.start = occurrence.start;
    record.end = occurrence.end;
    record.isAllDay = event.start.isDate;
    record.isDeclined = isDeclined(event, owners);
    record.location = event.location;
    if (event.url) {
        const QUrl url(*event.url);
        if (url.isValid()) {
            record.url = url;
        }
    }
    record.notes = event.notes;
    record.calendarID = calendar.id;
    return record;
}

} // namespace

std::vector<CalendarEventRecord> snapshotEvents(const VdirCalendarSource::Snapshot& snapshot, const QDateTime& from,
                                                const QDateTime& to, const QTimeZone& local, const QStringList& owners)
{
    std::vector<CalendarEventRecord> records;
    for (const VdirCalendarSource::Calendar& calendar : snapshot.calendars) {
        for (const auto& [name, file] : calendar.files) {
            for (const ics::Series& series : file->series) {
                for (const ics::Occurrence& occurrence : ics::expand(series, from, to, local)) {
                    records.push_back(makeRecord(calendar, series, occurrence, owners + calendar.owners));
                }
            }
        }
    }
    return records;
}

std::vector<CalendarEventRecord> lookEvents(const VdirCalendarSource::Snapshot& snapshot, const QDateTime& from,
                                            const std::vector<QDateTime>& dayEnds, const QTimeZone& local,
                                            const QStringList& owners, const CalendarLookFilter& filter)
{
    using Source = VdirCalendarSource;
    if (dayEnds.empty()) {
        return {};
    }
    std::vector<const Source::Calendar*> shown;
    qsizetype repeating = 0;
    for (const Source::Calendar& calendar : snapshot.calendars) {
        if (filter.excludedCalendarIDs.contains(calendar.id)) {
            continue;
        }
        shown.push_back(&calendar);
        for (const auto& [name, file] : calendar.files) {
            repeating += std::count_if(file->series.cbegin(), file->series.cend(),
                                       [](const ics::Series& series) { return ics::repeats(series); });
        }
    }
    const auto days = static_cast<qsizetype>(dayEnds.size());
    // Every repeating series gets an even share of the steps for each day, and keeps no more of
    // a day's occurrences than the day does.
    const qsizetype share = repeating > 0 ? Source::kLookSteps / (repeating * days) : ics::kMaxIteratorSteps;
    ics::ExpansionLimits limits;
    limits.iteratorSteps
        = static_cast<int>(std::clamp<qsizetype>(share, Source::kMinSeriesSteps, ics::kMaxIteratorSteps));
    limits.occurrences = std::min(ics::kMaxOccurrences, Source::kLookOccurrences);

    const auto dayStart = [&](qsizetype day) { return day == 0 ? from : dayEnds[std::size_t(day - 1)]; };
    // The day an occurrence is listed on, as the summary lists it; -1 for none.
    const auto dayOf = [&](const ics::Occurrence& occurrence) -> qsizetype {
        if (occurrence.start < dayEnds.front()) {
            return occurrence.end > from ? 0 : -1;
        }
        for (qsizetype day = 1; day < days; ++day) {
            if (occurrence.start < dayEnds[std::size_t(day)]) {
                return day;
            }
        }
        return -1;
    };
    struct Found {
        const Source::Calendar* calendar;
        const ics::Series* series;
        ics::Occurrence occurrence;
    };
    // By day: the single events, then the occurrences of repeating series.
    std::vector<std::vector<Found>> singles(dayEnds.size());
    std::vector<std::vector<Found>> repeated(dayEnds.size());
    for (const Source::Calendar* calendar : shown) {
        const QStringList calendarOwners = owners + calendar->owners;
        const auto take = [&](const ics::Series& series, const ics::Occurrence& occurrence, qsizetype onlyDay,
                              std::vector<std::vector<Found>>& into) {
            // Left out before the earliest are kept, so that they crowd out nothing.
            if ((!filter.includesAllDay && occurrence.event->start.isDate)
                || (!filter.includesDeclined && isDeclined(*occurrence.event, calendarOwners))) {
                return;
            }
            const qsizetype day = dayOf(occurrence);
            if (day >= 0 && (onlyDay < 0 || day == onlyDay)) {
                into[std::size_t(day)].push_back({calendar, &series, occurrence});
            }
        };
        for (const auto& [name, file] : calendar->files) {
            for (const ics::Series& series : file->series) {
                if (!ics::repeats(series)) {
                    for (const ics::Occurrence& occurrence : ics::expand(series, from, dayEnds.back(), local)) {
                        take(series, occurrence, -1, singles);
                    }
                    continue;
                }
                // Each day on its own, so that one day's occurrences leave the next its share.
                for (qsizetype day = 0; day < days; ++day) {
                    for (const ics::Occurrence& occurrence :
                         ics::expand(series, dayStart(day), dayEnds[std::size_t(day)], local, limits)) {
                        take(series, occurrence, day, repeated);
                    }
                }
            }
        }
    }
    // The earliest of each, in the summary's order (start, then title).
    const auto keepEarliest = [](std::vector<Found>& found, int count) {
        if (found.size() <= static_cast<std::size_t>(count)) {
            return;
        }
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            if (a.occurrence.start != b.occurrence.start) {
                return a.occurrence.start < b.occurrence.start;
            }
            return QString::compare(a.occurrence.event->title, b.occurrence.event->title, Qt::CaseSensitive) < 0;
        });
        found.resize(static_cast<std::size_t>(count));
    };
    std::vector<CalendarEventRecord> records;
    for (qsizetype day = 0; day < days; ++day) {
        keepEarliest(singles[std::size_t(day)], Source::kLookSingleEvents);
        keepEarliest(repeated[std::size_t(day)], Source::kLookOccurrences);
        for (const auto* kept : {&singles[std::size_t(day)], &repeated[std::size_t(day)]}) {
            for (const Found& f : *kept) {
                records.push_back(makeRecord(*f.calendar, *f.series, f.occurrence, owners + f.calendar->owners));
            }
        }
    }
    return records;
}

std::function<std::vector<CalendarEventRecord>()> VdirCalendarSource::eventsWork(const QDateTime& from,
                                                                                 const std::vector<QDateTime>& dayEnds,
                                                                                 const CalendarLookFilter& filter)
{
    if (authorizationStatus() != CalendarAuthorization::allowed) {
        return [] { return std::vector<CalendarEventRecord>(); };
    }
    if (!m_reading) {
        reload();
    }
    return [snapshot = m_snapshot, from, dayEnds, local = localZone(), owners = ownerAddresses(), filter] {
        return snapshot ? lookEvents(*snapshot, from, dayEnds, local, owners, filter)
                        : std::vector<CalendarEventRecord>();
    };
}

QTimeZone VdirCalendarSource::localZone() const
{
    return m_access.localZone ? m_access.localZone() : QTimeZone::systemTimeZone();
}

QStringList VdirCalendarSource::ownerAddresses() const
{
    QStringList owners;
    if (m_access.ownerAddresses) {
        for (const QString& address : m_access.ownerAddresses()) {
            owners << address.trimmed().toLower();
        }
    }
    return owners;
}

std::vector<CalendarEventRecord> VdirCalendarSource::events(const QDateTime& from, const QDateTime& to)
{
    if (authorizationStatus() != CalendarAuthorization::allowed) {
        return {};
    }
    if (!m_reading) {
        reload();
    }
    if (!m_snapshot) {
        return {};
    }
    return snapshotEvents(*m_snapshot, from, to, localZone(), ownerAddresses());
}

std::vector<CalendarAccountGroup> VdirCalendarSource::calendarGroups() const
{
    std::vector<CalendarAccountGroup> groups;
    if (authorizationStatus() != CalendarAuthorization::allowed || !m_snapshot) {
        return groups;
    }
    for (const Calendar& calendar : m_snapshot->calendars) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CalendarAccountGroup& g) { return g.id == calendar.accountID; });
        if (group == groups.end()) {
            groups.push_back({calendar.accountID, calendar.accountTitle, {}});
            group = std::prev(groups.end());
        }
        group->calendars.push_back({calendar.id, calendar.title, calendar.color});
    }
    for (auto& group : groups) {
        sortByTitle(group.calendars);
    }
    sortByTitle(groups);
    return groups;
}

std::vector<CalendarChoice> VdirCalendarSource::writableCalendars() const
{
    std::vector<CalendarChoice> choices;
    if (!m_snapshot) {
        return choices;
    }
    for (const Calendar& calendar : m_snapshot->calendars) {
        if (calendar.writable) {
            choices.push_back({calendar.id, calendar.title});
        }
    }
    sortByTitle(choices);
    return choices;
}

std::optional<QString> VdirCalendarSource::defaultCalendarID() const
{
    const auto choices = writableCalendars();
    if (choices.empty()) {
        return std::nullopt;
    }
    return choices.front().id;
}

const VdirCalendarSource::Calendar* VdirCalendarSource::calendar(const QString& id) const
{
    return findCalendar(m_snapshot.get(), id);
}

std::optional<CalendarSaveError> VdirCalendarSource::saveEvent(const QString& title, const QDateTime& start,
                                                               const QDateTime& end, bool isAllDay,
                                                               const QString& calendarID)
{
    // Only a calendar found in the folder is written to; its path comes from there.
    const Calendar* target = calendar(calendarID);
    if (target == nullptr || !target->writable || authorizationStatus() != CalendarAuthorization::allowed) {
        return CalendarSaveError {CalendarSaveError::Kind::calendarUnavailable, {}};
    }
    const QTimeZone local = localZone();
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);

    icalcomponent* calendarComponent = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendarComponent, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendarComponent, icalproperty_new_prodid("-//Brenlux//Brenlux//EN"));
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                          static_cast<time_t>(QDateTime::currentSecsSinceEpoch()), 0,
                                          icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(event, icalproperty_new_summary(summaryText(title).constData()));
    if (isAllDay) {
        const QDate first = start.toTimeZone(local).date();
        QDate after = end.toTimeZone(local).date();
        if (after <= first) {
            after = first.addDays(1);
        }
        icalcomponent_add_property(event, icalproperty_new_dtstart(icalDate(first)));
        icalcomponent_add_property(event, icalproperty_new_dtend(icalDate(after)));
    } else {
        // Times in the user's zone name it only beside its rules (a TZID needs its VTIMEZONE);
        // in UTC, or in a zone whose rules libical does not have, they are UTC times ("Z").
        const QByteArray zoneId = local.id();
        icalcomponent* rules = nullptr;
        if (!isUtcClock(local, start, end) && !zoneId.isEmpty()) {
            icaltimezone* zone = icaltimezone_get_builtin_timezone(zoneId.constData());
            icalcomponent* known = zone != nullptr ? icaltimezone_get_component(zone) : nullptr;
            rules = known != nullptr ? icalcomponent_new_clone(known) : nullptr;
        }
        if (rules != nullptr) {
            // The zone's rules under the plain name the events use.
            if (icalproperty* id = icalcomponent_get_first_property(rules, ICAL_TZID_PROPERTY)) {
                icalproperty_set_tzid(id, zoneId.constData());
            } else {
                icalcomponent_add_property(rules, icalproperty_new_tzid(zoneId.constData()));
            }
            icalcomponent_add_component(calendarComponent, rules);
            for (const auto& [moment, isStart] : {std::pair {start, true}, std::pair {end, false}}) {
                icalproperty* property = isStart ? icalproperty_new_dtstart(icalTime(moment.toTimeZone(local)))
                                                 : icalproperty_new_dtend(icalTime(moment.toTimeZone(local)));
                icalproperty_add_parameter(property, icalparameter_new_tzid(zoneId.constData()));
                icalcomponent_add_property(event, property);
            }
        } else {
            for (const auto& [moment, isStart] : {std::pair {start, true}, std::pair {end, false}}) {
                icaltimetype t = icalTime(moment.toUTC());
                t = icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
                icalcomponent_add_property(event, isStart ? icalproperty_new_dtstart(t) : icalproperty_new_dtend(t));
            }
        }
    }
    icalcomponent_add_component(calendarComponent, event);
    const QByteArray text(icalcomponent_as_ical_string(calendarComponent));
    icalcomponent_free(calendarComponent);

    // Written under a hidden name, then renamed to a name no file has; nothing is replaced.
    const int folder = ::open(QFile::encodeName(target->path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return CalendarSaveError {CalendarSaveError::Kind::saveFailed, QString::fromLocal8Bit(std::strerror(errno))};
    }
    const QByteArray temporary = "." + uid.toUtf8() + ".tmp";
    const QByteArray final = uid.toUtf8() + ".ics";
    std::optional<CalendarSaveError> failure;
    const int fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = CalendarSaveError {CalendarSaveError::Kind::saveFailed, QString::fromLocal8Bit(std::strerror(errno))};
    } else {
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t count = ::write(fd, text.constData() + written, static_cast<size_t>(text.size() - written));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            written += count;
        }
        const bool complete = written == text.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!complete) {
            failure = CalendarSaveError {CalendarSaveError::Kind::saveFailed, QString::fromLocal8Bit(std::strerror(errno))};
        } else if (::renameat2(folder, temporary.constData(), folder, final.constData(), RENAME_NOREPLACE) != 0) {
            failure = CalendarSaveError {CalendarSaveError::Kind::saveFailed, QString::fromLocal8Bit(std::strerror(errno))};
        }
        if (failure) {
            ::unlinkat(folder, temporary.constData(), 0);
        }
    }
    ::close(folder);
    if (!failure) {
        reload();
    }
    return failure;
}

QStringList VdirCalendarSource::unreadableFiles() const
{
    QStringList files;
    if (!m_snapshot) {
        return files;
    }
    for (const Calendar& calendar : m_snapshot->calendars) {
        for (const auto& [name, file] : calendar.files) {
            if (file->error) {
                files << QDir(calendar.path).filePath(name) + QStringLiteral(": ") + *file->error;
            }
        }
    }
    return files;
}

void VdirCalendarSource::watch()
{
    QStringList wanted;
    if (m_snapshot && !m_snapshot->root.isEmpty()) {
        wanted << m_snapshot->root;
        const QDir root(m_snapshot->root);
        for (const QString& account : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            if (!isHidden(account)) {
                wanted << root.filePath(account);
            }
        }
        for (const Calendar& calendar : m_snapshot->calendars) {
            wanted << calendar.path;
        }
    }
    wanted.removeDuplicates();
    const QStringList watched = m_watcher.directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path)) {
            m_watcher.removePath(path);
        }
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path)) {
            m_watcher.addPath(path);
        }
    }
}

QCoro::Task<> VdirCalendarSource::reload()
{
    const quint64 request = ++m_requested;
    const std::shared_ptr<bool> alive = m_alive;
    if (m_reading) {
        // A read runs; the one after it covers this request.
        while (*alive && m_finished < request) {
            auto finished = nextEmission(this, &VdirCalendarSource::readFinished);
            if (!co_await finished) {
                co_return;
            }
        }
        co_return;
    }
    m_reading = true;
    while (m_finished < m_requested) {
        const quint64 covered = m_requested;
        const QString root = authorizationStatus() == CalendarAuthorization::allowed ? m_access.folder().value_or(QString())
                                                                                     : QString();
        const std::shared_ptr<const Snapshot> previous = m_snapshot;
        const std::shared_ptr<ics::ZoneRegistry> zones = m_zones;
        auto work = [root, previous, zones] {
            return std::make_shared<const Snapshot>(root.isEmpty() ? Snapshot {}
                                                                   : readVdirFolder(root, previous.get(), *zones));
        };
        auto task = m_queue.run(std::move(work));
        std::shared_ptr<const Snapshot> next = co_await std::move(task);
        if (!*alive) {
            co_return;
        }
        const bool changed = !sameSnapshot(previous.get(), next.get());
        m_snapshot = std::move(next);
        m_finished = covered;
        watch();
        if (changed && m_onChange) {
            m_onChange();
        }
        if (!*alive) {
            co_return;
        }
        emit readFinished();
    }
    m_reading = false;
}

} // namespace brenlux
