// Cost of mixing 10 ms of audio (441 stereo frames at 44.1 kHz) with 32
// voices of the game's own synthesised sounds: loops and one-shots, some at
// a changed pitch (as the grinder plays), panned. The target is 0.1 ms per
// 10 ms of audio, one hundredth of the time the audio lasts.
#include <benchmark/benchmark.h>

#include <vector>

#include "feedback/SoundBank.h"
#include "platform/audio/Mixer.h"

namespace {

using platform::audio::Mixer;

constexpr int kFrames = platform::audio::kSampleRate / 100;  // 10 ms

void BM_Mix10ms(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const Gameplay::SoundBank bank;
    Mixer mixer(64);
    std::vector<float> out(static_cast<size_t>(kFrames) * Mixer::kChannels);
    auto start = [&](int i) {
        const auto sfx = static_cast<Gameplay::Sfx>(i % static_cast<int>(Gameplay::Sfx::Count));
        const float pitch = i % 3 == 0 ? 0.87f + 0.01f * static_cast<float>(i) : 1.f;
        // Every voice loops, so the count stays what was asked for.
        mixer.Play({bank.clip(sfx), 0.03f, pitch, static_cast<float>(i % 5) * 0.4f - 0.8f, true});
    };
    for (int i = 0; i < voices; ++i)
        start(i);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (mixer.activeVoices() != voices) state.SkipWithError("voices were lost");
    state.counters["voices"] = voices;
    state.counters["audio_ms"] = 10;
}

}  // namespace

BENCHMARK(BM_Mix10ms)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
