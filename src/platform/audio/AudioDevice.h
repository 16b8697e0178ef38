#pragma once
// The sound card: SDL audio pulling stereo float frames from a mixer on its
// own thread. Opening fails softly (no audio driver, no device): the caller
// keeps a mixer that nobody plays, so the game runs silent.
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace platform::audio {

class AudioDevice {
public:
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Null with `error` set when there is no device to play on.
    [[nodiscard]] static std::unique_ptr<AudioDevice> Open(Mixer& mixer, std::string& error);

    void Pause(bool paused);

private:
    explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    Mixer& mixer_;
    unsigned device_ = 0;
};

}  // namespace platform::audio
