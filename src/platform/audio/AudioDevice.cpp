#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace platform::audio {

namespace {

// Without a sound card (/dev/snd) the ALSA library writes a screen of its
// own errors before SDL gives up on the drivers that go through it (alsa,
// sndio); SDL is then asked for the others only. A driver named in
// SDL_AUDIODRIVER is left alone.
void SkipAlsaWithoutSoundCard() {
    if (std::getenv("SDL_AUDIODRIVER") || std::filesystem::exists("/dev/snd")) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        // The file and silent drivers are not a place to play.
        if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy") continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, std::string& error) {
    SkipAlsaWithoutSoundCard();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> dev(new AudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;  // about 12 ms: short enough that a strike is heard on its frame
    want.callback = &AudioDevice::Callback;
    want.userdata = dev.get();
    SDL_AudioSpec got{};
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (dev->device_ == 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Pause(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<AudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    dev->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform::audio
