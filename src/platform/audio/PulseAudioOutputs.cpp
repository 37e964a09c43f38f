#include "platform/audio/PulseAudioOutputs.h"

#include "platform/audio/PulseAudioLibrary.h"

#include <utility>

namespace brenlux {

namespace {

using Functions = PulseAudioLibrary::Functions;

// Waits on the main loop (whose lock the caller holds) until `done` or the deadline.
class Wait {
public:
    Wait(const Functions& pa, pa_threaded_mainloop* loop, pa_context* context, std::chrono::milliseconds limit)
        : m_pa(pa)
        , m_loop(loop)
    {
        m_api = pa.threaded_mainloop_get_api(loop);
        const pa_usec_t deadline = pa.rtclock_now() + pa_usec_t(limit.count()) * 1000;
        m_timer = pa.context_rttime_new(context, deadline, &Wait::expired, this);
    }
    ~Wait()
    {
        if (m_timer != nullptr) {
            m_api->time_free(m_timer);
        }
    }

    template <typename Done>
    bool until(Done done)
    {
        while (!done() && !m_expired) {
            m_pa.threaded_mainloop_wait(m_loop);
        }
        return done();
    }

private:
    static void expired(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
    {
        auto* wait = static_cast<Wait*>(self);
        wait->m_expired = true;
        wait->m_pa.threaded_mainloop_signal(wait->m_loop, 0);
    }

    const Functions& m_pa;
    pa_threaded_mainloop* m_loop;
    pa_mainloop_api* m_api = nullptr;
    pa_time_event* m_timer = nullptr;
    bool m_expired = false;
};

// What a callback needs to wake the caller waiting on the main loop.
struct Waker {
    const Functions* pa;
    pa_threaded_mainloop* loop;

    void signal() const { pa->threaded_mainloop_signal(loop, 0); }
};

} // namespace

struct PulseAudioOutputs::Private {
    PulseAudioLibrary& library;
    std::chrono::milliseconds limit;
    const Functions* pa = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    bool loopTried = false;
    pa_context* context = nullptr;

    // The client library, the main loop and its thread, started at the first call: the outputs are
    // asked for only when the menu opens, so an app that never opens it keeps no library, thread
    // or connection for it. Null when the library or the loop is missing.
    pa_threaded_mainloop* startedLoop()
    {
        if (!std::exchange(loopTried, true)) {
            pa = library.functions();
            loop = pa != nullptr ? pa->threaded_mainloop_new() : nullptr;
            if (loop != nullptr && pa->threaded_mainloop_start(loop) < 0) {
                pa->threaded_mainloop_free(loop);
                loop = nullptr;
            }
        }
        return loop;
    }

    Waker waker() const { return {pa, loop}; }

    // A ready context, connecting anew when there is none or the last one failed. Lock held.
    pa_context* ready()
    {
        if (context != nullptr && pa->context_get_state(context) == PA_CONTEXT_READY) {
            return context;
        }
        drop();
        context = pa->context_new(pa->threaded_mainloop_get_api(loop), "Brenlux");
        if (context == nullptr) {
            return nullptr;
        }
        pa->context_set_state_callback(
            context, [](pa_context*, void* self) { static_cast<Private*>(self)->waker().signal(); }, this);
        if (pa->context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            drop();
            return nullptr;
        }
        Wait wait(*pa, loop, context, limit);
        const bool connected = wait.until([this] {
            const pa_context_state_t state = pa->context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!connected || pa->context_get_state(context) != PA_CONTEXT_READY) {
            drop();
            return nullptr;
        }
        return context;
    }

    void drop()
    {
        if (context != nullptr) {
            pa->context_set_state_callback(context, nullptr, nullptr);
            pa->context_disconnect(context);
            pa->context_unref(context);
            context = nullptr;
        }
    }

    // Runs an operation to its end or the time limit. Lock held.
    bool finish(pa_operation* operation, const bool& done)
    {
        if (operation == nullptr) {
            return false;
        }
        Wait wait(*pa, loop, context, limit);
        const bool finished = wait.until([&] {
            return done || pa->operation_get_state(operation) != PA_OPERATION_RUNNING
                || !PA_CONTEXT_IS_GOOD(pa->context_get_state(context));
        });
        if (pa->operation_get_state(operation) == PA_OPERATION_RUNNING) {
            pa->operation_cancel(operation);
        }
        pa->operation_unref(operation);
        return finished && done;
    }
};

PulseAudioOutputs::PulseAudioOutputs(std::chrono::milliseconds timeLimit)
    : PulseAudioOutputs(PulseAudioLibrary::installed(), timeLimit)
{
}

PulseAudioOutputs::PulseAudioOutputs(PulseAudioLibrary& library, std::chrono::milliseconds timeLimit)
    : d(std::make_unique<Private>(library, timeLimit))
{
}

PulseAudioOutputs::~PulseAudioOutputs()
{
    if (d->loop == nullptr) {
        return;
    }
    d->pa->threaded_mainloop_lock(d->loop);
    d->drop();
    d->pa->threaded_mainloop_unlock(d->loop);
    d->pa->threaded_mainloop_stop(d->loop);
    d->pa->threaded_mainloop_free(d->loop);
}

std::vector<AudioOutputDevice> PulseAudioOutputs::outputDevices()
{
    struct Listing {
        Waker waker;
        std::vector<AudioOutputDevice> devices;
        bool done = false;
        bool failed = false;
    };
    if (d->startedLoop() == nullptr) {
        return {};
    }
    const Functions& pa = *d->pa;
    Listing listing {d->waker(), {}};
    pa.threaded_mainloop_lock(d->loop);
    if (pa_context* context = d->ready()) {
        pa_operation* operation = pa.context_get_sink_info_list(
            context,
            [](pa_context*, const pa_sink_info* info, int last, void* data) {
                auto* listing = static_cast<Listing*>(data);
                if (last != 0) {
                    listing->failed = last < 0;
                    listing->done = true;
                    listing->waker.signal();
                    return;
                }
                const QString description = QString::fromUtf8(info->description != nullptr ? info->description : "");
                if (info->name != nullptr && !description.trimmed().isEmpty()) {
                    listing->devices.push_back({QString::fromUtf8(info->name), description});
                }
            },
            &listing);
        if (!d->finish(operation, listing.done) || listing.failed) {
            listing.devices.clear();
        }
    }
    pa.threaded_mainloop_unlock(d->loop);
    return listing.devices;
}

std::optional<QString> PulseAudioOutputs::defaultOutputDevice()
{
    struct Server {
        Waker waker;
        std::optional<QString> sink;
        bool done = false;
    };
    if (d->startedLoop() == nullptr) {
        return std::nullopt;
    }
    const Functions& pa = *d->pa;
    Server server {d->waker()};
    pa.threaded_mainloop_lock(d->loop);
    if (pa_context* context = d->ready()) {
        pa_operation* operation = pa.context_get_server_info(
            context,
            [](pa_context*, const pa_server_info* info, void* data) {
                auto* server = static_cast<Server*>(data);
                if (info != nullptr && info->default_sink_name != nullptr && *info->default_sink_name != '\0') {
                    server->sink = QString::fromUtf8(info->default_sink_name);
                }
                server->done = true;
                server->waker.signal();
            },
            &server);
        if (!d->finish(operation, server.done)) {
            server.sink.reset();
        }
    }
    pa.threaded_mainloop_unlock(d->loop);
    return server.sink;
}

void PulseAudioOutputs::setDefaultOutputDevice(const QString& name)
{
    struct Setting {
        Waker waker;
        bool done = false;
    };
    if (name.isEmpty() || d->startedLoop() == nullptr) {
        return;
    }
    const Functions& pa = *d->pa;
    Setting setting {d->waker()};
    const QByteArray sink = name.toUtf8();
    pa.threaded_mainloop_lock(d->loop);
    if (pa_context* context = d->ready()) {
        pa_operation* operation = pa.context_set_default_sink(
            context, sink.constData(),
            [](pa_context*, int, void* data) {
                auto* setting = static_cast<Setting*>(data);
                setting->done = true;
                setting->waker.signal();
            },
            &setting);
        d->finish(operation, setting.done);
    }
    pa.threaded_mainloop_unlock(d->loop);
}

} // namespace brenlux
