#include "platform/audio/PulseAudioOutputs.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>

#include <utility>

namespace brenlux {

namespace {

// Waits on the main loop (whose lock the caller holds) until `done` or the deadline.
class Wait {
public:
    Wait(pa_threaded_mainloop* loop, pa_context* context, std::chrono::milliseconds limit)
        : m_loop(loop)
    {
        m_api = pa_threaded_mainloop_get_api(loop);
        const pa_usec_t deadline = pa_rtclock_now() + pa_usec_t(limit.count()) * 1000;
        m_timer = pa_context_rttime_new(context, deadline, &Wait::expired, this);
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
            pa_threaded_mainloop_wait(m_loop);
        }
        return done();
    }

private:
    static void expired(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
    {
        auto* wait = static_cast<Wait*>(self);
        wait->m_expired = true;
        pa_threaded_mainloop_signal(wait->m_loop, 0);
    }

    pa_threaded_mainloop* m_loop;
    pa_mainloop_api* m_api = nullptr;
    pa_time_event* m_timer = nullptr;
    bool m_expired = false;
};

void signalLoop(void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

} // namespace

struct PulseAudioOutputs::Private {
    std::chrono::milliseconds limit;
    pa_threaded_mainloop* loop = nullptr;
    bool loopTried = false;
    pa_context* context = nullptr;

    // The main loop and its thread, started at the first call: the outputs are asked for only
    // when the menu opens, so an app that never opens it keeps no thread or connection for it.
    pa_threaded_mainloop* startedLoop()
    {
        if (!std::exchange(loopTried, true)) {
            loop = pa_threaded_mainloop_new();
            if (loop != nullptr && pa_threaded_mainloop_start(loop) < 0) {
                pa_threaded_mainloop_free(loop);
                loop = nullptr;
            }
        }
        return loop;
    }

    // A ready context, connecting anew when there is none or the last one failed. Lock held.
    pa_context* ready()
    {
        if (context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) {
            return context;
        }
        drop();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Brenlux");
        if (context == nullptr) {
            return nullptr;
        }
        pa_context_set_state_callback(
            context, [](pa_context*, void* l) { signalLoop(l); }, loop);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            drop();
            return nullptr;
        }
        Wait wait(loop, context, limit);
        const bool connected = wait.until([this] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!connected || pa_context_get_state(context) != PA_CONTEXT_READY) {
            drop();
            return nullptr;
        }
        return context;
    }

    void drop()
    {
        if (context != nullptr) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
    }

    // Runs an operation to its end or the time limit. Lock held.
    bool finish(pa_operation* operation, const bool& done)
    {
        if (operation == nullptr) {
            return false;
        }
        Wait wait(loop, context, limit);
        const bool finished = wait.until([&] {
            return done || pa_operation_get_state(operation) != PA_OPERATION_RUNNING
                || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context));
        });
        if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
            pa_operation_cancel(operation);
        }
        pa_operation_unref(operation);
        return finished && done;
    }
};

PulseAudioOutputs::PulseAudioOutputs(std::chrono::milliseconds timeLimit)
    : d(std::make_unique<Private>())
{
    d->limit = timeLimit;
}

PulseAudioOutputs::~PulseAudioOutputs()
{
    if (d->loop == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(d->loop);
    d->drop();
    pa_threaded_mainloop_unlock(d->loop);
    pa_threaded_mainloop_stop(d->loop);
    pa_threaded_mainloop_free(d->loop);
}

std::vector<AudioOutputDevice> PulseAudioOutputs::outputDevices()
{
    struct Listing {
        pa_threaded_mainloop* loop;
        std::vector<AudioOutputDevice> devices;
        bool done = false;
        bool failed = false;
    };
    if (d->startedLoop() == nullptr) {
        return {};
    }
    Listing listing {d->loop, {}};
    pa_threaded_mainloop_lock(d->loop);
    if (pa_context* context = d->ready()) {
        pa_operation* operation = pa_context_get_sink_info_list(
            context,
            [](pa_context*, const pa_sink_info* info, int last, void* data) {
                auto* listing = static_cast<Listing*>(data);
                if (last != 0) {
                    listing->failed = last < 0;
                    listing->done = true;
                    pa_threaded_mainloop_signal(listing->loop, 0);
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
    pa_threaded_mainloop_unlock(d->loop);
    return listing.devices;
}

std::optional<QString> PulseAudioOutputs::defaultOutputDevice()
{
    struct Server {
        pa_threaded_mainloop* loop;
        std::optional<QString> sink;
        bool done = false;
    };
    if (d->startedLoop() == nullptr) {
        return std::nullopt;
    }
    Server server {d->loop};
    pa_threaded_mainloop_lock(d->loop);
    if (pa_context* context = d->ready()) {
        pa_operation* operation = pa_context_get_server_info(
            context,
            [](pa_context*, const pa_server_info* info, void* data) {
                auto* server = static_cast<Server*>(data);
                if (info != nullptr && info->default_sink_name != nullptr && *info->default_sink_name != '\0') {
                    server->sink = QString::fromUtf8(info->default_sink_name);
                }
                server->done = true;
                pa_threaded_mainloop_signal(server->loop, 0);
            },
            &server);
        if (!d->finish(operation, server.done)) {
            server.sink.reset();
        }
    }
    pa_threaded_mainloop_unlock(d->loop);
    return server.sink;
}

void PulseAudioOutputs::setDefaultOutputDevice(const QString& name)
{
    struct Setting {
        pa_threaded_mainloop* loop;
        bool done = false;
    };
    if (name.isEmpty() || d->startedLoop() == nullptr) {
        return;
    }
    Setting setting {d->loop};
    const QByteArray sink = name.toUtf8();
    pa_threaded_mainloop_lock(d->loop);
    if (pa_context* context = d->ready()) {
        pa_operation* operation = pa_context_set_default_sink(
            context, sink.constData(),
            [](pa_context*, int, void* data) {
                auto* setting = static_cast<Setting*>(data);
                setting->done = true;
                pa_threaded_mainloop_signal(setting->loop, 0);
            },
            &setting);
        d->finish(operation, setting.done);
    }
    pa_threaded_mainloop_unlock(d->loop);
}

} // namespace brenlux
