#pragma once

#include "services/AudioOutputMenu.h"

#include <chrono>
#include <memory>

namespace brenlux {

class PulseAudioLibrary;

// The sound outputs of a PulseAudio server (PipeWire serves the same protocol): its sinks, by
// description in the server's order, and its default sink. One context on a threaded main loop,
// made again when the server went away; every call waits at most the time limit. The loop's
// thread starts with the first call, not when the object is made, and so does the client library
// (PulseAudioLibrary); without it there are no outputs, as when no server answers.
class PulseAudioOutputs final : public AudioOutputProviding {
public:
    explicit PulseAudioOutputs(std::chrono::milliseconds timeLimit = std::chrono::seconds(1));
    // Over `library`, which outlives this.
    PulseAudioOutputs(PulseAudioLibrary& library, std::chrono::milliseconds timeLimit);
    ~PulseAudioOutputs() override;

    std::vector<AudioOutputDevice> outputDevices() override;
    std::optional<QString> defaultOutputDevice() override;
    void setDefaultOutputDevice(const QString& name) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace brenlux
