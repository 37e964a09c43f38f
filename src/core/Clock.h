#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>

namespace brenlux {

// The time of day and the monotonic uptime, injected so that rules run in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time.
    virtual QDateTime now() const = 0;
    // Monotonic time since an arbitrary start, in nanoseconds; never goes back.
    virtual std::uint64_t uptimeNanoseconds() const = 0;

    std::chrono::nanoseconds uptime() const { return std::chrono::nanoseconds(uptimeNanoseconds()); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::uint64_t uptimeNanoseconds() const override;

    // One shared instance for code that has no clock injected.
    static SystemClock& shared();
};

// A clock that moves only when told; both readings move together.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC),
                         std::uint64_t uptimeStart = 1'000'000'000ULL);

    QDateTime now() const override { return m_now; }
    std::uint64_t uptimeNanoseconds() const override { return m_uptime; }

    void advance(std::chrono::nanoseconds by);
    // Sets the wall clock alone, as when the user changes the system time.
    void setNow(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
    std::uint64_t m_uptime;
};

} // namespace brenlux
