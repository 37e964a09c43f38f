#pragma once

#include "io/calendar/CalendarRecords.h"
#include "io/calendar/IcsEvents.h"

#include <QCoroTask>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brenlux {

class SerialQueue;

// The user's calendars as vdir collections under one chosen folder: a folder of .ics files
// (one event each) is a calendar and its parent folder the account; calendars directly in the
// chosen folder and loose .ics files there (read-only) make the account "local". Names and
// colours come from a calendar's "displayname" and "color" files; calendar ids are paths
// below the chosen folder, event ids add ":" and the UID.
//
// Files are read on the queue "com.dorvalmenkite.brenlux.calendar" into compact records and
// read again only when their size, time or inode changed. A file that is not a regular file,
// is over 4 MB or does not parse is logged once, listed in unreadableFiles() and left alone.
// New events are written as new files that never replace one.
class VdirCalendarSource final : public QObject,
                                 public CalendarEventSource,
                                 public CalendarEventLoading,
                                 public CalendarListing,
                                 public CalendarEventCreating {
    Q_OBJECT
public:
    struct Access {
        // The chosen folder; none while the user has chosen none.
        std::function<std::optional<QString>()> folder;
        // Lets the user choose a folder, starting at `start`; answers the choice or none.
        std::function<void(const QString& start, std::function<void(std::optional<QString>)>)> chooseFolder;
        std::function<void(const QString&)> storeFolder;
        // Addresses that stand for the user in attendee lists.
        std::function<QStringList()> ownerAddresses;
        // The zone of floating times and all-day dates.
        std::function<QTimeZone()> localZone = [] { return QTimeZone::systemTimeZone(); };
    };

    static constexpr std::chrono::milliseconds kWatchDelay {500};
    // What one look at the calendars for the live calendar may cost, whatever they hold: the
    // steps of all rules over all days together (each repeating series gets an even share for
    // each day, at least kMinSeriesSteps), and what each day keeps: the earliest kLookOccurrences
    // occurrences of repeating series, and the earliest kLookSingleEvents single events.
    static constexpr int kLookSteps = 100000;
    static constexpr int kMinSeriesSteps = 500;
    static constexpr int kLookOccurrences = 200;
    static constexpr int kLookSingleEvents = 1000;

    explicit VdirCalendarSource(Access access, QObject* parent = nullptr);
    ~VdirCalendarSource() override;

    CalendarAuthorization authorizationStatus() const override;
    void requestAccess(std::function<void(bool)> completion) override;
    // From the records read so far; also starts reading the folder again in the background.
    std::vector<CalendarEventRecord> events(const QDateTime& from, const QDateTime& to) override;
    void setOnChange(std::function<void()> onChange) override;
    // The same over the records read so far, as bounded work for the caller's queue.
    std::function<std::vector<CalendarEventRecord>()>
    eventsWork(const QDateTime& from, const std::vector<QDateTime>& dayEnds, const CalendarLookFilter& filter) override;

signals:
    void readFinished();

public:
    std::vector<CalendarAccountGroup> calendarGroups() const override;

    CalendarAuthorization authorization() const override { return authorizationStatus(); }
    std::vector<CalendarChoice> writableCalendars() const override;
    std::optional<QString> defaultCalendarID() const override;
    std::optional<CalendarSaveError> saveEvent(const QString& title, const QDateTime& start, const QDateTime& end,
                                               bool isAllDay, const QString& calendarID) override;

    // Reads the folder again (only changed files) and calls the change callback when
    // something changed. Runs at most one read at a time; calls during one are folded into
    // one more read, which every one of them awaits.
    QCoro::Task<> reload();
    // The files that could not be read, with why, as "path: reason".
    QStringList unreadableFiles() const;

    // The folder as it is now known on disk.
    struct File {
        QByteArray statKey; // the entry's device, inode, size, time and mode
        std::vector<ics::Series> series;
        std::optional<QString> error;
    };
    struct Calendar {
        QString id;
        QString title;
        std::optional<std::vector<double>> color;
        QString accountID;
        QString accountTitle;
        QString path; // absolute
        bool writable = false;
        std::map<QString, std::shared_ptr<const File>> files; // by file name
        QStringList owners;
    };
    struct Snapshot {
        QString root;
        std::vector<Calendar> calendars;
    };

private:
    void watch();
    const Calendar* calendar(const QString& id) const;
    QTimeZone localZone() const;
    QStringList ownerAddresses() const;

    Access m_access;
    SerialQueue& m_queue;
    std::shared_ptr<ics::ZoneRegistry> m_zones;
    std::shared_ptr<const Snapshot> m_snapshot;
    std::function<void()> m_onChange;
    bool m_reading = false;
    quint64 m_requested = 0;
    quint64 m_finished = 0;
    QFileSystemWatcher m_watcher;
    QTimer m_watchDelay;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Reads the vdir folder `root`, reusing the parsed files of `previous` whose stat is unchanged.
VdirCalendarSource::Snapshot readVdirFolder(const QString& root, const VdirCalendarSource::Snapshot* previous,
                                            ics::ZoneRegistry& zones);

// The occurrences of `snapshot` that overlap [from, to) as records.
std::vector<CalendarEventRecord> snapshotEvents(const VdirCalendarSource::Snapshot& snapshot, const QDateTime& from,
                                                const QDateTime& to, const QTimeZone& local, const QStringList& owners);
// What one look of the live calendar keeps of `snapshot`, day by day, within the costs of a look
// (CalendarEventLoading::eventsWork).
std::vector<CalendarEventRecord> lookEvents(const VdirCalendarSource::Snapshot& snapshot, const QDateTime& from,
                                            const std::vector<QDateTime>& dayEnds, const QTimeZone& local,
                                            const QStringList& owners, const CalendarLookFilter& filter);

} // namespace brenlux
