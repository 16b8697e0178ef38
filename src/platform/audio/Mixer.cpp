/*
 * Turns a fixed pool of voices into one stereo stream. Play fills a slot and hands back its index
 * and generation; later calls resolve that pair through Find, so an id whose sound was stopped,
 * ended or replaced has no effect. Render adds the active voices into the caller's buffer, moves
 * their read positions, frees those that ran out and then applies the master gain. Both sides of
 * the work share one mutex, so a change lands between two renders, not in the middle of one.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

// Equal-power pan: the centre keeps each side at 1/sqrt(2) of the level a
// hard pan gives its side.
void PanGains(float pan, float& left, float& right) {
    const float p = std::clamp(pan, -1.f, 1.f);
    // Maps -1..1 to 0..pi/2. Pan 0 gives pi/4, so both gains are about 0.707; pan 1 gives pi/2, so
    // left is about 0 and right is 1.
    const float angle = (p + 1.f) * 0.25f * 3.14159265f;
    left = std::cos(angle);
    right = std::sin(angle);
}

}  // namespace

Mixer::Mixer(int maxVoices) : voices_(static_cast<size_t>(std::max(1, maxVoices))) {}

VoiceId Mixer::Play(const VoiceStart& start) {
    // An empty clip has no sample to read and no length to wrap by, so Render relies on it being
    // refused here.
    if (!start.clip || start.clip->samples.empty()) return {};
    std::lock_guard lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot) {
        // The comparison is strict, so on equal volumes the lowest slot gives way. Pan and master
        // gain are not weighed.
        for (Voice& v : voices_)
            if (!v.loop && (!slot || v.volume < slot->volume)) slot = &v;
        if (!slot) return {};  // every voice is a loop: loops are never cut
    }
    slot->clip = start.clip;
    slot->position = 0;
    slot->volume = std::max(0.f, start.volume);
    slot->pitch = std::max(0.f, start.pitch);
    PanGains(start.pan, slot->gainL, slot->gainR);
    slot->loop = start.loop;
    slot->active = true;
    slot->generation = nextGeneration_++;
    // Zero marks an empty VoiceId, so the counter skips it when it wraps.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    return VoiceId{static_cast<uint32_t>(slot - voices_.data()), slot->generation};
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (!id || id.index >= voices_.size()) return nullptr;
    Voice& v = voices_[id.index];
    // A stopped slot keeps its generation until Play reuses it, so the active test is needed as
    // well.
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->active = false;
        v->clip.reset();
    }
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.active = false;
        v.clip.reset();
    }
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = std::max(0.f, volume);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->pitch = std::max(0.f, pitch);
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

int64_t Mixer::framesRendered() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const size_t n = static_cast<size_t>(frames) * kChannels;
    std::lock_guard lock(mutex_);
    std::memset(out, 0, n * sizeof(float));
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const std::vector<float>& s = v.clip->samples;
        const double length = static_cast<double>(s.size());
        const float left = v.volume * v.gainL, right = v.volume * v.gainR;
        double pos = v.position;
        const double step = v.pitch;
        int i = 0;
        while (i < frames) {
            if (pos >= length) {
                if (!v.loop || step <= 0) break;
                // A high pitch can pass several lengths at once: position 25 in a clip of 10
                // samples resumes at 5.
                pos = std::fmod(pos, length);
            }
            // A run of frames whose two neighbouring samples both lie inside
            // the clip needs no checks (the margin covers rounding of pos).
            const double room = length - 1.0 - pos - 1e-7;
            int run = 0;
            if (room > 0) {
                run = frames - i;
                if (step > 0) {
                    // With 100 samples, pos 90 and step 2, room is just under 9 and fit is 5:
                    // reads start at 90, 92, 94, 96 and 98, and the last one uses samples 98 and
                    // 99.
                    const double fit = std::ceil(room / step);
                    // Compared as a double first: a tiny step makes fit too large for an int.
                    if (fit < run) run = static_cast<int>(fit);
                }
            }
            const float* data = s.data();
            for (int k = 0; k < run; ++k, ++i) {
                const size_t a = static_cast<size_t>(pos);
                const float frac = static_cast<float>(pos - static_cast<double>(a));
                const float x = data[a] + (data[a + 1] - data[a]) * frac;
                out[2 * i] += x * left;
                out[2 * i + 1] += x * right;
                pos += step;
            }
            if (i >= frames || pos >= length) continue;
            // Next to the end: the neighbour is the loop's start, or the last sample.
            const size_t a = static_cast<size_t>(pos);
            size_t b = a + 1;
            if (b >= s.size()) b = v.loop ? 0 : a;
            const float frac = static_cast<float>(pos - static_cast<double>(a));
            const float x = s[a] + (s[b] - s[a]) * frac;
            out[2 * i] += x * left;
            out[2 * i + 1] += x * right;
            pos += step;
            ++i;
        }
        v.position = pos;
        // A one-shot that ends exactly with the buffer is freed now, not one render later. A loop
        // past its end stays active and wraps in the next call.
        if (i < frames || (!v.loop && pos >= length)) {
            v.active = false;
            v.clip.reset();
        }
    }
    const float gain = muted_ ? 0.f : master_;
    // Gain comes before the clamp, so a sum of 1.6 at master 0.5 leaves as 0.8 instead of being
    // clipped first.
    for (size_t k = 0; k < n; ++k)
        out[k] = std::clamp(out[k] * gain, -1.f, 1.f);
    rendered_ += frames;
}

}  // namespace platform::audio
