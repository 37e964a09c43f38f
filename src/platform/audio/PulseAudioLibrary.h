#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>

#include <memory>
#include <mutex>
#include <string>

namespace brenlux {

// The libpulse functions the sound outputs call, each named without its "pa_" prefix.
#define BRENLUX_PULSE_FUNCTIONS(X)                                                                        \
    X(context_connect)                                                                                   \
    X(context_disconnect)                                                                                \
    X(context_get_server_info)                                                                           \
    X(context_get_sink_info_list)                                                                        \
    X(context_get_state)                                                                                 \
    X(context_new)                                                                                       \
    X(context_rttime_new)                                                                                \
    X(context_set_default_sink)                                                                          \
    X(context_set_state_callback)                                                                        \
    X(context_unref)                                                                                     \
    X(operation_cancel)                                                                                  \
    X(operation_get_state)                                                                               \
    X(operation_unref)                                                                                   \
    X(rtclock_now)                                                                                       \
    X(threaded_mainloop_free)                                                                            \
    X(threaded_mainloop_get_api)                                                                         \
    X(threaded_mainloop_lock)                                                                            \
    X(threaded_mainloop_new)                                                                             \
    X(threaded_mainloop_signal)                                                                          \
    X(threaded_mainloop_start)                                                                           \
    X(threaded_mainloop_stop)                                                                            \
    X(threaded_mainloop_unlock)                                                                          \
    X(threaded_mainloop_wait)

// The PulseAudio client library, opened when it is first needed rather than linked: the sound
// outputs are asked for only when their menu opens, and an app that never opens it maps none of
// libpulse and the codec libraries it pulls in. Once opened the library stays for the life of the
// process (the main loop's thread and the callbacks run in it).
class PulseAudioLibrary {
public:
    struct Functions {
#define BRENLUX_PULSE_FUNCTION_POINTER(name) decltype(&::pa_##name) name = nullptr;
        BRENLUX_PULSE_FUNCTIONS(BRENLUX_PULSE_FUNCTION_POINTER)
#undef BRENLUX_PULSE_FUNCTION_POINTER
    };

    // The library by the file name the dynamic loader looks up.
    explicit PulseAudioLibrary(std::string fileName = "libpulse.so.0");
    PulseAudioLibrary(const PulseAudioLibrary&) = delete;
    PulseAudioLibrary& operator=(const PulseAudioLibrary&) = delete;

    // The functions, or null when the library or one of them is missing (logged once). The first
    // call, from whichever thread, opens the library; the others wait for it and share the answer.
    const Functions* functions();

    // The one the system installs, shared by the whole process.
    static PulseAudioLibrary& installed();

private:
    std::string m_fileName;
    std::once_flag m_opened;
    std::unique_ptr<Functions> m_functions;
};

} // namespace brenlux
