#pragma once
// The game's sound: the synthesised bank played through one mixer. Nothing
// plays until sound is started: the program starts it in a window (on the
// sound card), tests and tools start it offline, where each frame renders
// its share of audio into a buffer the caller may keep. Volume and mute are
// the player's settings, kept in the store.
#include <cstdint>
#include <memory>
#include <vector>

#include "feedback/SoundBank.h"
#include "platform/audio/Mixer.h"

namespace platform {
class Engine;
}

namespace Gameplay {

class GameSound {
public:
    static constexpr const char* kVolumeKey = "sound_volume";  // float 0..1, 1 when unset
    static constexpr const char* kMuteKey = "sound_mute";      // int, 1 = muted
    static constexpr float kBackgroundVolume = 0.12f;

    enum class Output { Device, Offline };
    // Synthesises the bank and starts mixing. A device that cannot be opened
    // leaves the game silent, with one line saying why.
    static void Start(Output output, bool background = true);
    static void Stop();
    static bool running();
    // Runs the per-frame work (contact loops, offline rendering) in this engine.
    static void Attach(platform::Engine& engine);

    static void Play(Sfx sfx, float volume = 1, float pitch = 1);
    // A looping sound kept alive by contacts: each call holds it on for a
    // moment more; `load` (0..1) sets its level and pitch. It fades out when
    // the contacts stop.
    static void Contact(Sfx loop, float load);

    // Offline output appends each frame's stereo frames here (null: none).
    static void SetCapture(std::vector<float>* buffer);
    static platform::audio::Mixer* mixer();
    static const platform::audio::ClipPtr& Clip(Sfx sfx);

    // Every sound started, with the mixer frame it starts on.
    struct Played {
        int64_t frame;
        Sfx sfx;
        float volume, pitch;
    };
    static const std::vector<Played>& played();

    // The player's settings; read from the store when sound starts.
    static float Volume();
    static void SetVolume(float volume);
    static bool Muted();
    static void SetMuted(bool muted);
};

}  // namespace Gameplay
