#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <type_traits>

namespace brenlux {

// Work that must leave the main thread runs on a serial queue: one named thread per label,
// jobs in the order they were queued, one at a time. A coroutine that awaits run() resumes
// on the thread it awaited from (the main thread), so results are applied there.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue(); // finishes the queued work, then stops the thread
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // The app-wide queue for a label such as "com.dorvalmenkite.brenlux.access"; made on first use.
    static SerialQueue& named(const QString& label);
    // The full label for a suffix: labelFor("access") is "com.dorvalmenkite.brenlux.access".
    static QString labelFor(const QString& suffix);

    const QString& label() const { return m_label; }
    QThread* thread() const { return m_thread.get(); }

    // Queues `work` and forgets it.
    void post(std::function<void()> work);

    // Queues `work` and hands its result back to the awaiting coroutine.
    //
    // GCC 12 destroys a temporary that has a destructor twice when it stands inside a co_await
    // expression, so never write `co_await queue.run([capture] {...})`. Name both first:
    //
    //   auto work = [path] { return readFile(path); };
    //   auto task = queue.run(std::move(work));
    //   const auto bytes = co_await std::move(task);
    template <typename Work>
    auto run(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
    {
        using Result = std::invoke_result_t<Work>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, work = std::move(work)]() mutable {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                promise->addResult(work());
            }
            promise->finish();
        });
        return awaitResult<Result>(std::move(future));
    }

private:
    template <typename Result>
    static QCoro::Task<Result> awaitResult(QFuture<Result> future)
    {
        if constexpr (std::is_void_v<Result>) {
            co_await future;
        } else {
            co_return co_await future;
        }
    }

    QString m_label;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_worker;
};

} // namespace brenlux
