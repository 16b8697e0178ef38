/*
 * Builds the game's sounds as samples in memory, from sines, filtered noise and a few waves
 * written out by hand. The SoundBank constructor walks the Sfx values, and for each one Make fills
 * a Clip whose samples go into an AudioClip. Recipes add their layers into one buffer, so gains
 * are only relative to each other until Normalise, the last step, sets the peak. Looping sounds
 * run CloseLoop before that. Each noise sample advances the generator, so the order of Noise calls
 * is part of the result.
 */
#include "feedback/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Gameplay {

using platform::audio::AudioClip;
using platform::audio::kSampleRate;

namespace {

constexpr float kTau = 6.2831853f;

// A small fixed-seed generator: the bank comes out the same on every run.
struct Rng {
    uint32_t s;
    float Next() {  // -1 .. 1
        // Unsigned overflow wraps, which is what keeps the sequence going. The shift drops the low
        // 8 bits, the least random ones in this kind of generator, and leaves 0..16777215, which
        // scales to -1 up to just under 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 8388608.f - 1.f;
    }
};

// A buffer of fixed length, one float per sample. It starts as silence because Tone and Noise add
// to what is already there.
struct Clip {
    std::vector<float> s;
    explicit Clip(float seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.f) {}
    size_t size() const { return s.size(); }
    static float T(size_t i) { return static_cast<float>(i) / kSampleRate; }
};

// Sine from f0 to f1 (exponential glide) with an attack and exponential decay.
void Tone(Clip& c, float start, float length, float f0, float f1, float gain, float decay,
          float attack = 0.004f) {
    // The inner min keeps the subtraction from wrapping below zero: a start past the end of the
    // clip gives n = 0 and writes nothing, and a sound that would run over is cut at the end.
    const size_t a = static_cast<size_t>(start * kSampleRate);
    const size_t n =
        std::min(c.size() - std::min(c.size(), a), static_cast<size_t>(length * kSampleRate));
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = Clip::T(i);
        // The pitch moves by equal ratios in equal times, so a glide from 140 to 60 Hz passes
        // about 92 Hz half way. Both frequencies must be above zero. Summing the phase step by
        // step keeps the wave unbroken while f changes.
        const float f = f0 * std::pow(f1 / f0, t / length);
        phase += kTau * f / kSampleRate;
        // A decay of 0 holds the level steady after the attack; a decay of 10 leaves about 37%
        // after 0.1 s.
        const float env = std::min(1.f, t / attack) * std::exp(-t * decay);
        const float tail = std::min(1.f, (length - t) / 0.01f);  // no click at the end
        c.s[a + i] += gain * env * tail * std::sin(phase);
    }
}

// Noise through a one-pole low-pass (cutoff in Hz), decaying.
void Noise(Clip& c, float start, float length, float cutoff, float gain, float decay, Rng& rng,
           float attack = 0.002f) {
    const size_t a = static_cast<size_t>(start * kSampleRate);
    const size_t n =
        std::min(c.size() - std::min(c.size(), a), static_cast<size_t>(length * kSampleRate));
    // The share of the gap to the new random value that y closes per sample. A higher cutoff
    // brings k nearer to 1, so y follows the raw noise more closely and sounds brighter.
    const float k = 1.f - std::exp(-kTau * cutoff / kSampleRate);
    float y = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = Clip::T(i);
        y += k * (rng.Next() - y);
        const float env = std::min(1.f, t / attack) * std::exp(-t * decay);
        const float tail = std::min(1.f, (length - t) / 0.01f);
        c.s[a + i] += gain * env * tail * y;
    }
}

// A loop's end meets its start: the last 20 ms are cross-faded into the first.
void CloseLoop(Clip& c) {
    const size_t fade = static_cast<size_t>(0.02f * kSampleRate);
    // A clip this short has no room for two separate fades and is left as it is. Past this check n
    // is greater than fade, so the loop below never reads a sample it has already overwritten.
    if (c.size() <= 2 * fade) return;
    const size_t n = c.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the weight is 0, so the first sample becomes the old s[n], the one that used to
        // follow s[n - 1]. After the cut s[n - 1] is the last sample, so playback wraps round
        // without a jump. The loop ends up 20 ms shorter: 1 s becomes 0.98 s.
        c.s[i] = c.s[i] * w + c.s[n + i] * (1.f - w);
    }
    c.s.resize(n);
}

void Normalise(Clip& c, float peak) {
    float m = 0;
    for (float x : c.s)
        m = std::max(m, std::abs(x));
    if (m <= 0) return;
    for (float& x : c.s)
        x *= peak / m;
}

Clip Grinder(Rng& rng) {
    Clip c(1.0f);
    // A motor whine with harmonics, over filtered grit.
    for (size_t i = 0; i < c.size(); ++i) {
        const float t = Clip::T(i);
        const float w = std::sin(kTau * 180 * t) * 0.5f + std::sin(kTau * 360 * t) * 0.3f +
                        std::sin(kTau * 540 * t) * 0.15f + std::sin(kTau * 1260 * t) * 0.08f;
        c.s[i] = w * 0.5f;
    }
    // Decay 0 keeps the grit level for the whole loop; a decaying layer would pulse at each
    // repeat.
    Noise(c, 0, 1.0f, 3500, 0.5f, 0, rng);
    CloseLoop(c);
    // Comes after CloseLoop because the cross-fade can change the loudest sample.
    Normalise(c, 0.45f);
    return c;
}

Clip LaserHum() {
    Clip c(1.0f);
    for (size_t i = 0; i < c.size(); ++i) {
        const float t = Clip::T(i);
        // The 960 Hz part swells between 0 and 0.1 six times a second, which gives the steady hum
        // a shimmer.
        c.s[i] = std::sin(kTau * 120 * t) * 0.6f + std::sin(kTau * 240 * t) * 0.25f +
                 std::sin(kTau * 960 * t) * 0.1f * (1.f + std::sin(kTau * 6 * t)) * 0.5f;
    }
    CloseLoop(c);
    Normalise(c, 0.3f);
    return c;
}

Clip Background(Rng& rng) {
    Clip c(4.0f);
    // A low, slowly breathing pad: two detuned fifths and soft air.
    for (size_t i = 0; i < c.size(); ++i) {
        const float t = Clip::T(i);
        // Swings between 0.5 and 1 once every 4 s, the length of the clip before CloseLoop trims
        // it.
        const float breathe = 0.75f + 0.25f * std::sin(kTau * 0.25f * t);
        c.s[i] = breathe * (std::sin(kTau * 55 * t) * 0.5f + std::sin(kTau * 82.5f * t) * 0.3f +
                            std::sin(kTau * 110.5f * t) * 0.15f);
    }
    Noise(c, 0, 4.0f, 400, 0.15f, 0, rng, 0.5f);
    CloseLoop(c);
    Normalise(c, 0.25f);
    return c;
}

// Returns the finished samples for one sound. The generator belongs to this sound alone, so adding
// or moving a Noise call changes the later noise in the same case but no other clip.
Clip Make(Sfx sfx, Rng& rng) {
    switch (sfx) {
        case Sfx::Grinder:
            return Grinder(rng);
        case Sfx::LaserHum:
            return LaserHum();
        case Sfx::Background:
            return Background(rng);
        case Sfx::LaserBurn: {
            Clip c(0.12f);
            Noise(c, 0, 0.12f, 6000, 0.8f, 30, rng);
            Tone(c, 0, 0.08f, 2400, 1800, 0.2f, 40);
            Normalise(c, 0.35f);
            return c;
        }
        case Sfx::HammerStrike: {
            Clip c(0.45f);
            Tone(c, 0, 0.3f, 140, 60, 0.9f, 14, 0.001f);  // the thud
            Noise(c, 0, 0.08f, 2500, 0.7f, 45, rng, 0.0005f);
            Tone(c, 0, 0.45f, 1850, 1840, 0.18f, 9);  // the head rings
            Normalise(c, 0.7f);
            return c;
        }
        case Sfx::CuttersSnip: {
            Clip c(0.18f);
            Noise(c, 0, 0.05f, 8000, 0.6f, 60, rng, 0.0005f);
            Tone(c, 0.01f, 0.17f, 3200, 2900, 0.3f, 25);
            Normalise(c, 0.5f);
            return c;
        }
        case Sfx::FallSmall:
        case Sfx::FallMedium:
        case Sfx::FallLarge: {
            // Size 0, 1 or 2 drives the whole recipe. Bigger falls last longer (0.25, 0.5, 0.75
            // s), sit lower (320, about 107, 64 Hz), decay more slowly, rattle more often (2, 3, 4
            // times) and peak higher (0.35, 0.5, 0.65).
            const int size = sfx == Sfx::FallSmall ? 0 : sfx == Sfx::FallMedium ? 1 : 2;
            const float len = 0.25f + 0.25f * static_cast<float>(size);
            Clip c(len);
            const float base = 320.f / static_cast<float>(1 + size * 2);
            Tone(c, 0, len, base, base * 0.5f, 0.8f, 10.f - 3.f * static_cast<float>(size), 0.002f);
            Noise(c, 0, len, 900.f + 1500.f / static_cast<float>(1 + size), 0.8f,
                  14.f - 4.f * static_cast<float>(size), rng);
            // Smaller bits rattle after the first hit.
            for (int k = 1; k <= 2 + size; ++k)
                Noise(c, 0.05f * static_cast<float>(k), 0.06f, 3000, 0.3f, 40, rng);
            Normalise(c, 0.35f + 0.15f * static_cast<float>(size));
            return c;
        }
        case Sfx::BoltOut: {
            Clip c(0.35f);
            Tone(c, 0, 0.35f, 2600, 2500, 0.5f, 12, 0.001f);
            Tone(c, 0, 0.35f, 3900, 3800, 0.25f, 16, 0.001f);
            Noise(c, 0, 0.03f, 5000, 0.5f, 80, rng);
            Normalise(c, 0.45f);
            return c;
        }
        case Sfx::LootPickup: {
            Clip c(0.3f);
            Tone(c, 0, 0.12f, 880, 880, 0.5f, 12);
            // Starts 40 ms before the first note ends, so the two overlap, and finishes exactly
            // with the clip.
            Tone(c, 0.08f, 0.22f, 1318.5f, 1318.5f, 0.5f, 10);
            Normalise(c, 0.45f);
            return c;
        }
        case Sfx::Coins: {
            Clip c(0.35f);
            // The odd notes start 180 Hz higher and glide down to 2093 Hz, so the four clinks
            // alternate.
            for (int k = 0; k < 4; ++k)
                Tone(c, 0.06f * static_cast<float>(k), 0.15f,
                     2093.f + 180.f * static_cast<float>(k % 2), 2093.f, 0.4f, 22);
            Normalise(c, 0.4f);
            return c;
        }
        case Sfx::Alarm: {
            Clip c(0.6f);
            // Without decay each tone holds its level; Tone's own attack and tail bring both to
            // zero where they meet, so the change of pitch does not click.
            Tone(c, 0, 0.3f, 960, 960, 0.5f, 0);
            Tone(c, 0.3f, 0.3f, 760, 760, 0.5f, 0);
            Normalise(c, 0.4f);
            return c;
        }
        case Sfx::ElectroZap: {
            Clip c(0.3f);
            for (size_t i = 0; i < c.size(); ++i) {
                const float t = Clip::T(i);
                // A square wave at 100 Hz: 5 ms up, then 5 ms down.
                const float buzz = std::fmod(t * 100.f, 1.f) < 0.5f ? 1.f : -1.f;  // mains buzz
                c.s[i] = buzz * 0.3f * std::exp(-t * 8);
            }
            Noise(c, 0, 0.3f, 7000, 0.6f, 12, rng);
            Normalise(c, 0.4f);
            return c;
        }
        case Sfx::PoliceSiren: {
            Clip c(1.2f);
            float phase = 0;
            for (size_t i = 0; i < c.size(); ++i) {
                const float t = Clip::T(i);
                // The pitch sweeps between 700 and 1050 Hz, 1.25 times a second. The -1.57 shift,
                // a quarter turn, starts it at the lowest point, and 1.2 s holds one and a half
                // sweeps. The phase is summed, as in Tone, because f changes with every sample.
                const float f = 700.f + 350.f * (0.5f + 0.5f * std::sin(kTau * 1.25f * t - 1.57f));
                phase += kTau * f / kSampleRate;
                const float env = std::min(1.f, t / 0.05f) * std::min(1.f, (1.2f - t) / 0.2f);
                c.s[i] = env * (std::sin(phase) * 0.7f + std::sin(2 * phase) * 0.2f);
            }
            Normalise(c, 0.4f);
            return c;
        }
        case Sfx::PoliceTick: {
            Clip c(0.08f);
            Tone(c, 0, 0.08f, 1500, 1500, 0.6f, 50, 0.001f);
            Normalise(c, 0.3f);
            return c;
        }
        case Sfx::KeyBeep: {
            Clip c(0.1f);
            Tone(c, 0, 0.1f, 1760, 1760, 0.6f, 8);
            Normalise(c, 0.35f);
            return c;
        }
        case Sfx::DialTick: {
            Clip c(0.03f);
            Noise(c, 0, 0.03f, 6000, 0.6f, 150, rng, 0.0003f);
            Tone(c, 0, 0.03f, 4200, 4200, 0.3f, 150, 0.0003f);
            Normalise(c, 0.35f);
            return c;
        }
        case Sfx::LockSuccess: {
            Clip c(0.5f);
            Noise(c, 0, 0.04f, 3000, 0.5f, 60, rng);  // the bolt slides
            Tone(c, 0.05f, 0.2f, 1046.5f, 1046.5f, 0.4f, 10);
            Tone(c, 0.18f, 0.32f, 1568, 1568, 0.4f, 8);
            Normalise(c, 0.45f);
            return c;
        }
        case Sfx::LockFail: {
            Clip c(0.45f);
            for (size_t i = 0; i < c.size(); ++i) {
                const float t = Clip::T(i);
                const float sq = std::sin(kTau * 180 * t) > 0 ? 1.f : -1.f;
                // Full level until the last 50 ms, then a straight fade to zero so the square wave
                // does not end in a click.
                c.s[i] = sq * 0.3f * std::min(1.f, (0.45f - t) / 0.05f);
            }
            Normalise(c, 0.3f);
            return c;
        }
        case Sfx::Booster: {
            Clip c(0.6f);
            Tone(c, 0, 0.6f, 300, 1200, 0.5f, 3);
            Noise(c, 0, 0.6f, 2000, 0.3f, 5, rng, 0.1f);
            Normalise(c, 0.45f);
            return c;
        }
        case Sfx::Button: {
            Clip c(0.06f);
            Tone(c, 0, 0.06f, 1200, 900, 0.6f, 60, 0.001f);
            Normalise(c, 0.3f);
            return c;
        }
        case Sfx::Win: {
            Clip c(1.3f);
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
            // Each note starts 0.13 s after the one before and is shortened by the same amount, so
            // all four end together at 1.3 s. The last one decays more slowly and rings on over
            // the others.
            for (int k = 0; k < 4; ++k)
                Tone(c, 0.13f * static_cast<float>(k), 1.3f - 0.13f * static_cast<float>(k),
                     notes[k], notes[k], 0.4f, k == 3 ? 2.5f : 5.f);
            Normalise(c, 0.5f);
            return c;
        }
        case Sfx::Arrested: {
            Clip c(1.4f);
            const float notes[] = {392.f, 349.23f, 311.13f, 261.63f};
            // Built like Win with wider steps of 0.25 s; the last note also sags by 3%, from
            // 261.63 to about 253.8 Hz.
            for (int k = 0; k < 4; ++k)
                Tone(c, 0.25f * static_cast<float>(k), 1.4f - 0.25f * static_cast<float>(k),
                     notes[k], notes[k] * (k == 3 ? 0.97f : 1.f), 0.45f, k == 3 ? 2.f : 6.f);
            Normalise(c, 0.5f);
            return c;
        }
        case Sfx::C4Beep: {
            Clip c(0.07f);
            Tone(c, 0, 0.07f, 2900, 2900, 0.6f, 30, 0.001f);
            Normalise(c, 0.3f);
            return c;
        }
        case Sfx::C4Explosion: {
            Clip c(1.6f);
            Tone(c, 0, 0.9f, 90, 32, 1.f, 4, 0.002f);          // the blast's thump
            Noise(c, 0, 1.6f, 1200, 1.f, 3.5f, rng, 0.002f);   // the roar
            Noise(c, 0, 0.15f, 6000, 0.6f, 30, rng, 0.0005f);  // the crack
            // The bursts start every 0.12 s from 0.37 to 0.85 s, so they fall inside the roar.
            for (int k = 1; k <= 5; ++k)                       // debris coming down
                Noise(c, 0.25f + 0.12f * static_cast<float>(k), 0.08f, 3500, 0.25f, 35, rng);
            Normalise(c, 0.72f);
            return c;
        }
        case Sfx::Count:
            break;
    }
    // Count, or a value without a case, gets 10 ms of silence rather than an empty clip.
    return Clip(0.01f);
}

}  // namespace

std::string_view SfxName(Sfx sfx) {
    // The names follow the order of Sfx. The assertion below catches a missing or extra name, but
    // not two that are swapped.
    static constexpr std::string_view names[] = {
        "grinder",     "laser_hum",   "laser_burn",   "hammer_strike", "cutters_snip",
        "fall_small",  "fall_medium", "fall_large",   "bolt_out",      "loot_pickup",
        "coins",       "alarm",       "electro_zap",  "police_siren",  "police_tick",
        "key_beep",    "dial_tick",   "lock_success", "lock_fail",     "booster",
        "button",      "win",         "arrested",     "background",    "c4_beep",
        "c4_explosion"};
    static_assert(std::size(names) == static_cast<size_t>(Sfx::Count));
    const auto i = static_cast<size_t>(sfx);
    return i < std::size(names) ? names[i] : "?";
}

SoundBank::SoundBank() {
    for (size_t i = 0; i < clips_.size(); ++i) {
        const Sfx sfx = static_cast<Sfx>(i);
        // Seeding by position gives each sound its own noise, the same on every run. Inserting a
        // value in the middle of Sfx shifts the seeds after it and so changes the noise in those
        // sounds.
        Rng rng{static_cast<uint32_t>(0x9e3779b9u * (i + 1))};
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(SfxName(sfx));
        clip->samples = Make(sfx, rng).s;
        // These are the sounds whose recipes call CloseLoop; a new loop needs both, or it clicks
        // at each repeat.
        clip->loop = sfx == Sfx::Grinder || sfx == Sfx::LaserHum || sfx == Sfx::Background;
        clips_[i] = std::move(clip);
    }
}

}  // namespace Gameplay
