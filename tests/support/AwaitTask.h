#pragma once

#include "support/TestEnvironment.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace brenlux::test {

namespace detail {
template <typename T>
QCoro::Task<void> storeResult(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> into)
{
    *into = co_await std::move(task);
}
} // namespace detail

// Runs the event loop until `task` has finished or `timeoutMs` has passed; its result, or none
// on time-out (a task that finishes later writes into storage of its own).
template <typename T>
std::optional<T> awaitTask(QCoro::Task<T>&& task, int timeoutMs = 15000)
{
    auto result = std::make_shared<std::optional<T>>();
    detail::storeResult(std::move(task), result);
    waitUntil([&] { return result->has_value(); }, timeoutMs);
    return *result;
}

} // namespace brenlux::test
