#include "core/SerialQueue.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

QCoro::Task<std::pair<int, QThread*>> computeOn(brenlux::SerialQueue& queue, QThread** workThread)
{
    auto work = [workThread] {
        *workThread = QThread::currentThread();
        return 6 * 7;
    };
    auto task = queue.run(std::move(work));
    const int value = co_await std::move(task);
    co_return std::make_pair(value, QThread::currentThread());
}

TEST(SerialQueue, RunsWorkOnItsNamedThreadAndResumesOnTheMainThread)
{
    brenlux::SerialQueue queue(brenlux::SerialQueue::labelFor(QStringLiteral("test")));
    QThread* workThread = nullptr;
    const auto [value, resumedOn] = QCoro::waitFor(computeOn(queue, &workThread));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(resumedOn, QCoreApplication::instance()->thread());
    ASSERT_NE(workThread, nullptr);
    EXPECT_NE(workThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(workThread, queue.thread());
    EXPECT_EQ(workThread->objectName(), QStringLiteral("com.dorvalmenkite.brenlux.test"));
}

TEST(SerialQueue, RunsJobsOneAtATimeInOrder)
{
    brenlux::SerialQueue queue(QStringLiteral("order"));
    std::vector<int> order;
    std::atomic<int> running {0};
    std::atomic<bool> overlapped {false};
    for (int i = 0; i < 50; ++i) {
        queue.post([&, i] {
            if (running.fetch_add(1) != 0) {
                overlapped = true;
            }
            order.push_back(i);
            QThread::usleep(100);
            running.fetch_sub(1);
        });
    }
    QCoro::waitFor(queue.run([] {}));
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

TEST(SerialQueue, DestructionFinishesQueuedWork)
{
    std::atomic<int> done {0};
    {
        brenlux::SerialQueue queue(QStringLiteral("drain"));
        for (int i = 0; i < 10; ++i) {
            queue.post([&] {
                QThread::usleep(200);
                ++done;
            });
        }
    }
    EXPECT_EQ(done.load(), 10);
}

TEST(SerialQueue, NamedQueuesAreSharedPerLabel)
{
    auto& a = brenlux::SerialQueue::named(QStringLiteral("com.dorvalmenkite.brenlux.shared-a"));
    auto& b = brenlux::SerialQueue::named(QStringLiteral("com.dorvalmenkite.brenlux.shared-a"));
    auto& c = brenlux::SerialQueue::named(QStringLiteral("com.dorvalmenkite.brenlux.shared-c"));
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_NE(a.thread(), c.thread());
}

} // namespace

namespace {

// Counts live copies; a copy destroyed twice drives the count below zero.
struct Tracked {
    static inline std::atomic<int> live {0};
    Tracked() { ++live; }
    Tracked(const Tracked&) { ++live; }
    Tracked(Tracked&&) noexcept { ++live; }
    ~Tracked() { --live; }
};

QCoro::Task<int> runWithCapturingWork(brenlux::SerialQueue& queue)
{
    const QString text = QStringLiteral("captured");
    auto work = [text, tracked = Tracked()] { return static_cast<int>(text.size()); };
    auto task = queue.run(std::move(work));
    const int result = co_await std::move(task);
    co_return result;
}

TEST(SerialQueue, WorkCapturesAreDestroyedExactlyOnce)
{
    Tracked::live = 0;
    {
        brenlux::SerialQueue queue(QStringLiteral("captures"));
        EXPECT_EQ(QCoro::waitFor(runWithCapturingWork(queue)), 8);
    }
    // The queue is gone, so the worker has dropped its copy too.
    EXPECT_EQ(Tracked::live.load(), 0);
}

} // namespace
