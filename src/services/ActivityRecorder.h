#pragma once

#include "core/Subscription.h"
#include "persistence/ActivityStore.h"
#include "services/UserCalendar.h"

#include <QObject>

#include <chrono>
#include <optional>
#include <set>

namespace brenlux {

class ActivitySystem;
class Clock;
class Scheduler;

// Measures, per day, the seconds each app was in front while the user was at the machine. A
// sample every 15 s credits the time since the previous one to the app in front at its end and
// to the day it ends on; idle time, long gaps, a clock gone back, our own app and the time
// while inactive are not counted. Changed days are written once a minute, at each pause and
// at stop. Main thread only.
class ActivityRecorder final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSampleInterval {15};
    static constexpr std::chrono::seconds kSaveInterval {60};
    static constexpr double kLongestInterval = 60;
    static constexpr double kIdleLimit = 300;
    static constexpr int kRetainedDays = 400;

    // Deletes the stored days before the day 400 days ago and loads the others.
    ActivityRecorder(ActivityStoring& store, ActivitySystem& system, UserCalendar calendar, const Clock& clock,
                     Scheduler& scheduler, std::optional<QString> ownBundleIdentifier, QObject* parent = nullptr);
    ~ActivityRecorder() override;

    const ActivityDays& days() const { return m_days; }
    const std::set<QString>& dirty() const { return m_dirty; }
    bool isPaused() const { return m_paused; }
    bool isRunning() const { return m_running; }

    // Sampling, saving and following the system's pause and resume; once.
    void start();
    // Counts the time up to now, stops sampling and saves.
    void stop();

    void sample();
    // Writes the changed days; they stay changed when the store fails.
    void saveDirtyDays();
    void pause();
    void resume();
    // Deletes every stored day; only once the store has done so are the days in memory
    // forgotten too. Answers the store's result.
    bool resetHistory();

signals:
    void daysChanged();

private:
    ActivityStoring& m_store;
    ActivitySystem& m_system;
    const UserCalendar m_calendar;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    const std::optional<QString> m_ownBundleIdentifier;
    ActivityDays m_days;
    std::optional<QDateTime> m_lastRead;
    bool m_paused = false;
    bool m_running = false;
    bool m_stopped = false;
    std::set<QString> m_dirty;
    Subscription m_timer;
    Subscription m_saveTimer;
    Subscription m_observers;
};

} // namespace brenlux
