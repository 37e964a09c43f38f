#include "core/Clock.h"

#include <QTimeZone>

#include <ctime>

namespace brenlux {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::uint64_t SystemClock::uptimeNanoseconds() const
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(ts.tv_nsec);
}

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}

ManualClock::ManualClock(QDateTime start, std::uint64_t uptimeStart)
    : m_now(std::move(start))
    , m_uptime(uptimeStart)
{
}

void ManualClock::advance(std::chrono::nanoseconds by)
{
    if (by.count() <= 0) {
        return;
    }
    m_uptime += static_cast<std::uint64_t>(by.count());
    m_now = m_now.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(by).count());
}

} // namespace brenlux
