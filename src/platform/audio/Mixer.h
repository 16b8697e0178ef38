#pragma once
// Mixes many voices of in-memory clips into interleaved stereo float frames.
// The game thread starts, steers and stops voices; the audio device's thread
// (or a test, or a benchmark) pulls frames with Render. One lock guards the
// voices; a Render of 10 ms holds it for a few microseconds.
//
// The mix is linear: each voice adds clip sample x volume x pan gain, and the
// master stage only clamps to [-1, 1]. A voice's pitch is its playback rate
// (1 = as recorded), read with linear interpolation.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform::audio {

// Index plus generation: a stopped voice's id never reaches a later voice.
struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: none
    explicit operator bool() const { return generation != 0; }
};

struct VoiceStart {
    ClipPtr clip;
    float volume = 1;
    float pitch = 1;
    float pan = 0;  // -1 left .. 1 right
    bool loop = false;
};

class Mixer {
public:
    static constexpr int kChannels = 2;

    explicit Mixer(int maxVoices = 64);

    // When every voice is busy the quietest non-looping one gives way.
    VoiceId Play(const VoiceStart& start);
    void Stop(VoiceId id);
    void StopAll();
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    bool IsPlaying(VoiceId id) const;
    int activeVoices() const;
    int maxVoices() const { return static_cast<int>(voices_.size()); }

    // Master gain (0..1) and mute; mute renders silence but voices go on, so
    // un-muting picks up where the sounds are now.
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetMuted(bool muted);
    bool muted() const;

    // Writes `frames` stereo frames (2 x frames floats) and advances every voice.
    void Render(float* out, int frames);
    // Frames rendered so far: the mixer's own clock.
    int64_t framesRendered() const;

private:
    struct Voice {
        ClipPtr clip;
        double position = 0;  // in clip samples
        float volume = 1, pitch = 1, gainL = 1, gainR = 1;
        bool loop = false;
        uint32_t generation = 0;
        bool active = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    uint32_t nextGeneration_ = 1;
    float master_ = 1;
    bool muted_ = false;
    int64_t rendered_ = 0;
};

}  // namespace platform::audio
