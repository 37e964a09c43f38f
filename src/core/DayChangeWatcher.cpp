#include "core/DayChangeWatcher.h"

#include "core/Clock.h"
#include "core/Scheduler.h"

namespace brenlux {

DayChangeWatcher::DayChangeWatcher(const Clock& clock, Scheduler& scheduler, QTimeZone zone)
    : m_clock(clock)
    , m_scheduler(scheduler)
    , m_zone(std::move(zone))
{
}

void DayChangeWatcher::start()
{
    const QDateTime now = m_clock.now();
    m_day = now.toTimeZone(m_zone).date();
    m_lastWallMs = now.toMSecsSinceEpoch();
    m_lastUptime = m_clock.uptime();
    armMidnight();
    m_checks = m_scheduler.scheduleRepeating(kCheckInterval, [this] { check(); });
}

void DayChangeWatcher::armMidnight()
{
    const QDateTime now = m_clock.now().toTimeZone(m_zone);
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), m_zone);
    const auto delay = std::chrono::milliseconds(std::max<qint64>(now.msecsTo(midnight), 0) + 1);
    m_midnight = m_scheduler.schedule(delay, [this] { check(); });
}

void DayChangeWatcher::check()
{
    const QDateTime now = m_clock.now();
    const qint64 wallMs = now.toMSecsSinceEpoch();
    const auto uptime = m_clock.uptime();
    const auto wallStep = std::chrono::milliseconds(wallMs - m_lastWallMs);
    const auto monotonicStep = std::chrono::duration_cast<std::chrono::milliseconds>(uptime - m_lastUptime);
    const bool jumped = std::chrono::abs(wallStep - monotonicStep) > kJumpTolerance;
    m_lastWallMs = wallMs;
    m_lastUptime = uptime;

    const QDate day = now.toTimeZone(m_zone).date();
    const bool changed = day != m_day;
    m_day = day;
    if (changed || jumped || !m_midnight.isActive()) {
        armMidnight();
    }
    if (changed && onDayChange) {
        onDayChange();
    }
}

} // namespace brenlux
