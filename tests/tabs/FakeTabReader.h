#pragma once

#include "system/AutomationConsent.h"
#include "tabs/BrowserTabReading.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <deque>
#include <memory>

namespace brenlux::test {

// A tab reader whose answers the test gives, in any order: every read and select waits until
// the test answers it.
class FakeTabReader final : public BrowserTabReading {
public:
    struct PendingRead {
        QString bundleIdentifier;
        std::optional<ProcessIdentity> instance;
        std::shared_ptr<QPromise<BrowserReadResult>> promise;
    };
    struct PendingSelect {
        BrowserTab tab;
        std::optional<ProcessIdentity> instance;
        std::shared_ptr<QPromise<bool>> promise;
    };

    QCoro::Task<BrowserReadResult> read(QString bundleIdentifier, std::optional<ProcessIdentity> instance) override
    {
        auto promise = std::make_shared<QPromise<BrowserReadResult>>();
        reads.push_back({bundleIdentifier, instance, promise});
        return answerOf(promise);
    }
    QCoro::Task<bool> select(BrowserTab tab, std::optional<ProcessIdentity> instance) override
    {
        auto promise = std::make_shared<QPromise<bool>>();
        selects.push_back({tab, instance, promise});
        return answerOf(promise);
    }
    bool handles(const QString& id) const override { return handled.contains(id); }
    bool isBrowser(const QString& id) const override { return browsers.contains(id); }
    QString permissionMessage(const QString& id, const QString& appName) const override
    {
        return QStringLiteral("allow ") + appName + QStringLiteral(" (") + id + QStringLiteral(")");
    }
    QCoro::Task<std::optional<FrontTab>> frontTab(QString id) override
    {
        co_return handled.contains(id) ? std::optional(FrontTab {QStringLiteral("front"), QStringLiteral("https://f/")})
                                       : std::nullopt;
    }

    // Answers the read at `index` (in the order the reads started).
    void answerRead(std::size_t index, const BrowserReadResult& result)
    {
        reads.at(index).promise->addResult(result);
        reads.at(index).promise->finish();
    }
    void answerSelect(std::size_t index, bool selected)
    {
        selects.at(index).promise->addResult(selected);
        selects.at(index).promise->finish();
    }

    // Answers every read and select the test left open (a failed read, an unselected tab), so
    // that no waiting coroutine outlives the test; the answers arrive on the next event-loop turns.
    void answerPending()
    {
        for (PendingRead& read : reads) {
            if (!read.promise->future().isFinished()) {
                read.promise->addResult(BrowserReadResult::failure(-1));
                read.promise->finish();
            }
        }
        for (PendingSelect& select : selects) {
            if (!select.promise->future().isFinished()) {
                select.promise->addResult(false);
                select.promise->finish();
            }
        }
    }

    // Whether a read or a select still waits for its answer.
    bool hasPending() const
    {
        for (const PendingRead& read : reads) {
            if (!read.promise->future().isFinished()) {
                return true;
            }
        }
        for (const PendingSelect& select : selects) {
            if (!select.promise->future().isFinished()) {
                return true;
            }
        }
        return false;
    }

    QStringList handled;
    QStringList browsers;
    std::deque<PendingRead> reads;
    std::deque<PendingSelect> selects;

private:
    template <typename T>
    static QCoro::Task<T> answerOf(std::shared_ptr<QPromise<T>> promise)
    {
        promise->start();
        QFuture<T> future = promise->future();
        co_await future;
        co_return future.result();
    }
};

// A consent checker with fixed answers; none for ids it does not know.
class FixedConsent final : public AutomationConsentChecking {
public:
    std::optional<AutomationConsent> consent(const QString& id) const override
    {
        return answers.contains(id) ? std::optional(answers.value(id)) : std::nullopt;
    }
    QHash<QString, AutomationConsent> answers;
};

} // namespace brenlux::test
