#pragma once

#include "system/FaviconStore.h"

#include <QCoroFuture>
#include <QHash>
#include <QPromise>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace brenlux::test {

// A favicon fetcher whose fetches finish when the test says so.
class ManualFaviconFetcher : public FaviconFetching {
public:
    QCoro::Task<std::optional<QImage>> fetchIcon(QString host) override
    {
        auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
        promise->start();
        pending.insert(host, promise);
        calls << host;
        QFuture<std::optional<QImage>> future = promise->future();
        co_return co_await future;
    }
    void complete(const QString& host, std::optional<QImage> result)
    {
        auto promise = pending.take(host);
        ASSERT_TRUE(promise) << qPrintable(host);
        promise->addResult(std::move(result));
        promise->finish();
    }

    QHash<QString, std::shared_ptr<QPromise<std::optional<QImage>>>> pending;
    QStringList calls;
};

} // namespace brenlux::test
