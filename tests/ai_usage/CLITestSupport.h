#pragma once

#include "ai_usage/CLISignIn.h"
#include "ai_usage/CLIUsage.h"
#include "core/SignalEmission.h"

#include <QCoreApplication>
#include <QObject>

#include <QCoroTask>

#include <deque>
#include <memory>
#include <vector>

namespace brenlux::test {

// A usage provider whose answers the test gives: at once from `answers`, or, while `hold` is set,
// later through finish(), so that a test decides the order in which fetches end. A test that
// leaves held calls open answers them with finishPending() before it ends.
class ScriptedProvider final : public CLIUsageProvider {
public:
    struct Call {
        QDateTime now;
        QObject gate;
        CLIUsageReading result;
        bool done = false;
    };

    QCoro::Task<CLIUsageReading> usage(QDateTime now) override
    {
        auto call = std::make_shared<Call>();
        call->now = now;
        calls.push_back(call);
        if (!hold) {
            CLIUsageReading result = fallback;
            if (!answers.empty()) {
                result = answers.front();
                answers.pop_front();
            }
            call->done = true;
            co_return result;
        }
        auto answered = nextEmission(&call->gate, &QObject::objectNameChanged);
        co_await answered;
        co_return call->result;
    }

    // Ends the held call `index` with `result`.
    void finish(std::size_t index, CLIUsageReading result)
    {
        auto call = calls.at(index);
        call->result = std::move(result);
        call->done = true;
        call->gate.setObjectName(QStringLiteral("done"));
        // The awaiting coroutine resumes through a queued call.
        QCoreApplication::sendPostedEvents();
    }
    // Ends every held call not yet finished with `fallback`.
    void finishPending()
    {
        for (std::size_t index = 0; index < calls.size(); ++index) {
            if (!calls[index]->done) {
                finish(index, fallback);
            }
        }
    }
    std::size_t callCount() const { return calls.size(); }

    bool hold = false;
    std::deque<CLIUsageReading> answers;
    CLIUsageReading fallback = CLIUsageReading::of(CLIUsageReading::Kind::unavailable);
    std::vector<std::shared_ptr<Call>> calls;
};

// A process runner that only records runs; the test plays the tool's output and exit.
class FakeRunner final : public CLIProcessRunning {
public:
    struct Run {
        QString program;
        QStringList arguments;
        std::function<void(const QString&)> onLine;
        std::function<void(int)> onExit;
        int stops = 0;
    };

    std::function<void()> run(const QString& program, const QStringList& arguments,
                              std::function<void(const QString&)> onLine, std::function<void(int)> onExit) override
    {
        auto run = std::make_shared<Run>(Run {program, arguments, std::move(onLine), std::move(onExit), 0});
        runs.push_back(run);
        return [run] { ++run->stops; };
    }

    std::vector<std::shared_ptr<Run>> runs;
};

// A browser sign-in the test ends by hand.
class FakeBrowserSignIn final : public BrowserSignIn {
public:
    bool start(std::function<void(std::optional<CLISignInState>)> handler) override
    {
        if (!installed) {
            return false;
        }
        ++starts;
        finished = std::move(handler);
        if (failsAtStart) {
            std::exchange(finished, nullptr)(CLISignInState::failed);
        }
        return true;
    }
    void cancel() override
    {
        ++cancels;
        finished = nullptr;
    }
    void finish(std::optional<CLISignInState> state) { std::exchange(finished, nullptr)(state); }

    bool installed = true;
    bool failsAtStart = false;
    int starts = 0;
    int cancels = 0;
    std::function<void(std::optional<CLISignInState>)> finished;
};

} // namespace brenlux::test
