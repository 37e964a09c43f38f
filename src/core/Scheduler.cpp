#include "core/Scheduler.h"

#include "core/Clock.h"

#include <QPointer>
#include <QTimer>

namespace brenlux {

namespace {

Subscription startTimer(std::chrono::milliseconds delay, bool repeating, std::function<void()> action)
{
    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(std::max(delay, std::chrono::milliseconds(0)));
    QPointer<QTimer> guard(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeating, action = std::move(action)]() {
        if (!repeating) {
            // The action may drop the subscription that owns the timer; delete later either way.
            timer->deleteLater();
        }
        action();
    });
    timer->start();
    return Subscription([guard]() {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    });
}

} // namespace

Subscription QtScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    return startTimer(delay, false, std::move(action));
}

Subscription QtScheduler::scheduleRepeating(std::chrono::milliseconds interval, std::function<void()> action)
{
    return startTimer(interval, true, std::move(action));
}

QtScheduler& QtScheduler::shared()
{
    static QtScheduler scheduler;
    return scheduler;
}

ManualScheduler::ManualScheduler(ManualClock* clock)
    : m_clock(clock)
{
}

ManualScheduler::~ManualScheduler()
{
    *m_alive = false;
}

Subscription ManualScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    return add(delay, std::chrono::milliseconds(0), std::move(action));
}

Subscription ManualScheduler::scheduleRepeating(std::chrono::milliseconds interval, std::function<void()> action)
{
    return add(interval, std::max(interval, std::chrono::milliseconds(1)), std::move(action));
}

Subscription ManualScheduler::add(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                                  std::function<void()> action)
{
    const auto id = m_nextId++;
    const auto due = m_now + std::max(delay, std::chrono::milliseconds(0));
    m_pending.emplace(Key {due, id}, Entry {id, interval, std::move(action)});
    std::weak_ptr<bool> alive = m_alive;
    return Subscription([this, alive, id]() {
        if (auto flag = alive.lock(); flag && *flag) {
            cancel(id);
        }
    });
}

void ManualScheduler::cancel(std::uint64_t id)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.id == id) {
            m_pending.erase(it);
            return;
        }
    }
}

std::optional<std::chrono::milliseconds> ManualScheduler::nextDue() const
{
    if (m_pending.empty()) {
        return std::nullopt;
    }
    return m_pending.begin()->first.first - m_now;
}

void ManualScheduler::advance(std::chrono::milliseconds by)
{
    const auto target = m_now + std::max(by, std::chrono::milliseconds(0));
    while (!m_pending.empty() && m_pending.begin()->first.first <= target) {
        auto node = m_pending.extract(m_pending.begin());
        const auto due = node.key().first;
        Entry entry = std::move(node.mapped());
        if (m_clock != nullptr && due > m_now) {
            m_clock->advance(due - m_now);
        }
        m_now = std::max(m_now, due);
        if (entry.interval.count() > 0) {
            // Re-arm before running so the action can cancel itself through its subscription.
            m_pending.emplace(Key {due + entry.interval, entry.id}, Entry {entry.id, entry.interval, entry.action});
        }
        entry.action();
    }
    if (m_clock != nullptr && target > m_now) {
        m_clock->advance(target - m_now);
    }
    m_now = target;
}

} // namespace brenlux
