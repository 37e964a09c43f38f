#pragma once

#include "core/Subscription.h"

#include <QDate>
#include <QTimeZone>

#include <chrono>
#include <functional>

namespace brenlux {

class Clock;
class Scheduler;

// Reports each change of the local calendar day: a timer to the next local midnight, and a
// check every minute that compares the wall clock with the monotonic clock, so that a clock
// set by hand, a time-zone change or a sleep over midnight is caught too.
class DayChangeWatcher {
public:
    static constexpr std::chrono::seconds kCheckInterval {60};
    static constexpr std::chrono::seconds kJumpTolerance {2};

    DayChangeWatcher(const Clock& clock, Scheduler& scheduler, QTimeZone zone = QTimeZone::systemTimeZone());

    std::function<void()> onDayChange;
    void start();

private:
    void armMidnight();
    void check();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    QTimeZone m_zone;
    QDate m_day;
    qint64 m_lastWallMs = 0;
    std::chrono::nanoseconds m_lastUptime {0};
    Subscription m_midnight;
    Subscription m_checks;
};

} // namespace brenlux
