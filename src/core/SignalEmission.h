#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace brenlux {

// Awaits the next emission of one signal of a sender, for a coroutine. Named first, as every
// awaitable with a destructor (GCC 12 may destroy such a temporary twice inside co_await):
//   auto finished = nextEmission(reply, &QNetworkReply::finished);
//   const bool came = co_await finished;
// The signal's arguments are not taken, so private signals (whose last parameter is a tag that
// carries no value) are awaited as safely as public ones. The result is true when the signal
// came, false when the sender was destroyed first or was gone already: a coroutine never waits
// on an object that no longer exists. The coroutine resumes from the application's event loop,
// never inside the emission or the sender's destructor: coroutine and sender belong to the main
// thread.
template<typename Sender, typename Signal>
class SignalEmission {
public:
    SignalEmission(Sender* sender, Signal signal)
        : m_sender(sender)
        , m_signal(signal)
    {
    }

    bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        const std::shared_ptr<State> state = m_state;
        state->waiting = waiting;
        state->emitted = QObject::connect(m_sender.data(), m_signal, [state] { state->end(true); });
        state->destroyed = QObject::connect(m_sender.data(), &QObject::destroyed, [state] { state->end(false); });
    }

    bool await_resume() const noexcept { return m_state->came; }

private:
    struct State {
        std::coroutine_handle<> waiting;
        QMetaObject::Connection emitted;
        QMetaObject::Connection destroyed;
        bool came = false;
        bool ended = false;

        void end(bool signalCame)
        {
            if (ended) {
                return;
            }
            ended = true;
            came = signalCame;
            QObject::disconnect(emitted);
            QObject::disconnect(destroyed);
            const std::coroutine_handle<> resumed = waiting;
            if (QCoreApplication* app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(app, [resumed] { resumed.resume(); }, Qt::QueuedConnection);
            } else {
                resumed.resume();
            }
        }
    };

    QPointer<Sender> m_sender;
    Signal m_signal;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

template<typename Sender, typename Signal>
SignalEmission<Sender, Signal> nextEmission(Sender* sender, Signal signal)
{
    return SignalEmission<Sender, Signal>(sender, signal);
}

} // namespace brenlux
