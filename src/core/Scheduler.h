#pragma once

#include "core/Subscription.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brenlux {

class ManualClock;

// Runs actions later on the main thread. The returned subscription cancels the action
// when it is dropped, so an owner that goes away takes its pending timers with it.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `action` once after `delay`.
    [[nodiscard]] virtual Subscription schedule(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    // Runs `action` every `interval` until cancelled.
    [[nodiscard]] virtual Subscription scheduleRepeating(std::chrono::milliseconds interval,
                                                         std::function<void()> action) = 0;
};

// The live scheduler: precise single-shot and repeating Qt timers on the calling thread.
class QtScheduler final : public Scheduler {
public:
    Subscription schedule(std::chrono::milliseconds delay, std::function<void()> action) override;
    Subscription scheduleRepeating(std::chrono::milliseconds interval, std::function<void()> action) override;

    static QtScheduler& shared();
};

// A scheduler for tests: nothing runs until advance() moves time forward. Actions run in
// order of their due time (ties in the order they were scheduled). When built over a
// ManualClock it moves that clock too, so the clock reads the due time inside the action.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(ManualClock* clock = nullptr);
    ~ManualScheduler() override;

    Subscription schedule(std::chrono::milliseconds delay, std::function<void()> action) override;
    Subscription scheduleRepeating(std::chrono::milliseconds interval, std::function<void()> action) override;

    // Moves time forward by `by`, running everything that falls due on the way.
    void advance(std::chrono::milliseconds by);
    // Runs everything due now (after a zero delay, say).
    void runDue() { advance(std::chrono::milliseconds(0)); }

    std::size_t pendingCount() const { return m_pending.size(); }
    std::chrono::milliseconds elapsed() const { return m_now; }
    // The delay until the next pending action, or none.
    std::optional<std::chrono::milliseconds> nextDue() const;

private:
    struct Entry {
        std::uint64_t id;
        std::chrono::milliseconds interval; // zero for one-shot
        std::function<void()> action;
    };
    using Key = std::pair<std::chrono::milliseconds, std::uint64_t>;

    Subscription add(std::chrono::milliseconds delay, std::chrono::milliseconds interval, std::function<void()> action);
    void cancel(std::uint64_t id);

    ManualClock* m_clock;
    std::chrono::milliseconds m_now {0};
    std::uint64_t m_nextId = 1;
    std::map<Key, Entry> m_pending;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brenlux
