#include "platform/audio/PulseAudioLibrary.h"

#include "core/Log.h"

#include <dlfcn.h>

#include <utility>

namespace brenlux {

BRENLUX_LOG(lcAudio, "audio")

PulseAudioLibrary::PulseAudioLibrary(std::string fileName)
    : m_fileName(std::move(fileName))
{
}

const PulseAudioLibrary::Functions* PulseAudioLibrary::functions()
{
    std::call_once(m_opened, [this] {
        // Never closed: the main loop's thread and the callbacks run in it until the process ends.
        void* handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            qCWarning(lcAudio) << "No sound outputs: the PulseAudio client library did not load:" << dlerror();
            return;
        }
        auto functions = std::make_unique<Functions>();
        const char* missing = nullptr;
#define BRENLUX_PULSE_RESOLVE(name)                                                                    \
    functions->name = reinterpret_cast<decltype(functions->name)>(dlsym(handle, "pa_" #name));       \
    if (functions->name == nullptr && missing == nullptr) {                                            \
        missing = "pa_" #name;                                                                         \
    }
        BRENLUX_PULSE_FUNCTIONS(BRENLUX_PULSE_RESOLVE)
#undef BRENLUX_PULSE_RESOLVE
        if (missing != nullptr) {
            qCWarning(lcAudio) << "No sound outputs:" << m_fileName.c_str() << "lacks" << missing;
            return;
        }
        m_functions = std::move(functions);
    });
    return m_functions.get();
}

PulseAudioLibrary& PulseAudioLibrary::installed()
{
    static PulseAudioLibrary library;
    return library;
}

} // namespace brenlux
