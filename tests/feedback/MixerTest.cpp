// The mixer's rules: a linear sum of voices, loops, pitch as playback rate,
// voice stealing, stale voice ids, master volume and mute.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "feedback/SoundBank.h"
#include "platform/audio/Mixer.h"

namespace {

using platform::audio::AudioClip;
using platform::audio::ClipPtr;
using platform::audio::Mixer;

// Plays clips whose samples all hold one value, so an output sample can be worked out by hand as
// clip value times voice volume times the gain of a centred voice. Tests start voices with Play
// and pull frames with Render; each Render carries on where the last one stopped, so the frame
// counts of earlier calls decide what a later one should hold. One test checks the real clips of
// the sound bank, and the last renders on a second thread while voices change.
ClipPtr Constant(float value, size_t samples, bool loop = false) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(samples, value);
    c->loop = loop;
    return c;
}

// The output is interleaved stereo: frame f has its left sample at out[2 * f] and its right at
// out[2 * f + 1], which is why the tests index with a factor of two.
std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Render(out.data(), frames);
    return out;
}

const float kCentre = std::cos(3.14159265f / 4);  // each side of a centred voice

TEST(Mixer, VoicesAddUpAndEndWithTheirClip) {
    Mixer m(8);
    m.Play({Constant(0.2f, 100), 1.f});
    m.Play({Constant(0.1f, 50), 0.5f});
    const auto out = Render(m, 120);
    // Volumes scale before the sum: 0.2 * 1 + 0.1 * 0.5 = 0.25, then about 0.707 for the centre,
    // so roughly 0.177 on each side.
    EXPECT_NEAR(out[0], (0.2f + 0.05f) * kCentre, 1e-6f);
    EXPECT_NEAR(out[1], out[0], 1e-7f);
    EXPECT_NEAR(out[2 * 60], 0.2f * kCentre, 1e-6f) << "the short voice ended";
    EXPECT_EQ(out[2 * 110], 0.f) << "both ended";
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, PitchIsThePlaybackRateAndLoopsWrap) {
    Mixer m(4);
    const auto fast = m.Play({Constant(0.3f, 100), 1.f, 2.f});
    const auto loop = m.Play({Constant(0.1f, 30, true), 1.f, 1.f, 0.f, true});
    // At rate 2 the 100 samples last 50 frames. After 49 the voice still has samples left; the
    // next two frames carry it past the end.
    Render(m, 49);
    EXPECT_TRUE(m.IsPlaying(fast));
    Render(m, 2);
    EXPECT_FALSE(m.IsPlaying(fast)) << "twice the rate, half the time";
    const auto out = Render(m, 500);
    EXPECT_TRUE(m.IsPlaying(loop));
    // This is the loop's 551st frame, so its 30 samples have wrapped 18 times; a loop that stopped
    // or left a gap would miss the value.
    EXPECT_NEAR(out[2 * 499], 0.1f * kCentre, 1e-6f);
}

TEST(Mixer, AFullMixerGivesTheQuietestOneShotAwayAndNeverALoop) {
    Mixer m(2);
    const auto loop = m.Play({Constant(0.1f, 10, true), 0.2f, 1.f, 0.f, true});
    const auto quiet = m.Play({Constant(0.1f, 1000), 0.1f});
    // Both slots are taken, by the loop at volume 0.2 and the one-shot at 0.1, so this voice can
    // only start by taking one over.
    const auto loud = m.Play({Constant(0.1f, 1000), 0.9f});
    EXPECT_TRUE(loud);
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_FALSE(m.IsPlaying(quiet)) << "its slot went to the new voice";
    m.SetVolume(quiet, 1.f);  // a stale id reaches nothing
    // The loud voice now sits in the slot this id once named. Matching by slot alone would stop it
    // here.
    m.Stop(quiet);
    EXPECT_TRUE(m.IsPlaying(loud));
}

TEST(Mixer, MuteRendersSilenceWhileVoicesGoOn) {
    Mixer m(4);
    const auto v = m.Play({Constant(0.5f, 200), 1.f});
    m.SetMuted(true);
    for (float x : Render(m, 100))
        ASSERT_EQ(x, 0.f);
    m.SetMuted(false);
    m.SetMasterVolume(0.5f);
    // The muted render used up 100 of the 200 samples, so sound is left for frames 0 to 99 of this
    // one and frame 120 is silent.
    const auto out = Render(m, 150);
    EXPECT_NEAR(out[0], 0.25f * kCentre, 1e-6f) << "it went on under the mute";
    EXPECT_EQ(out[2 * 120], 0.f);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(SoundBank, EveryClipIsMadeAudibleAndWithinRange) {
    const Gameplay::SoundBank bank;
    for (int i = 0; i < static_cast<int>(Gameplay::Sfx::Count); ++i) {
        const auto sfx = static_cast<Gameplay::Sfx>(i);
        const ClipPtr& clip = bank.clip(sfx);
        ASSERT_TRUE(clip) << Gameplay::SfxName(sfx);
        float peak = 0;
        for (float x : clip->samples) {
            // Checked before the peak because a NaN would slip through it: std::max keeps the old
            // peak when the comparison with NaN is false.
            ASSERT_TRUE(std::isfinite(x)) << clip->name;
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_GT(peak, 0.1f) << clip->name;
        EXPECT_LE(peak, 0.75f) << clip->name << " leaves room for others";
        EXPECT_GT(clip->seconds(), 0.02) << clip->name;
    }
}

}  // namespace

namespace {

// The sound card's thread pulls frames while the game starts, steers and
// stops voices (the thread sanitizer build checks the locking).
TEST(Mixer, TheAudioThreadRendersWhileTheGameChangesVoices) {
    Mixer m(16);
    std::atomic<bool> stop{false};
    std::atomic<long> rendered{0};
    std::thread audio([&] {
        std::vector<float> out(512 * 2);
        while (!stop) {
            m.Render(out.data(), 512);
            rendered += 512;
        }
    });
    const ClipPtr clip = Constant(0.1f, 2000);
    for (int i = 0; i < 2000; ++i) {
        const auto v = m.Play({clip, 0.5f, 1.f + 0.001f * static_cast<float>(i % 50)});
        m.SetPitch(v, 1.5f);
        m.SetVolume(v, 0.2f);
        if (i % 3 == 0) m.Stop(v);
        if (i % 500 == 0) m.SetMuted(i % 1000 == 0);
    }
    // The loop above may finish before the audio thread has done much, so wait until a good number
    // of frames has really been rendered.
    while (rendered < 44100)
        std::this_thread::yield();
    stop = true;
    // The thread uses the mixer and both atomics by reference, so it must end before they go.
    // Joining also means no Render is half counted when the two totals are compared.
    audio.join();
    EXPECT_EQ(m.framesRendered(), rendered.load());
    EXPECT_LE(m.activeVoices(), 16);
}

}  // namespace
