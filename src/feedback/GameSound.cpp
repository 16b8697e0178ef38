#include "feedback/GameSound.h"

#include <algorithm>
#include <cmath>

#include "foundation/Store.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace Gameplay {

using platform::audio::Mixer;
using platform::audio::VoiceId;

namespace {

// How long a contact loop holds after its last contact, and how fast it
// follows its load.
constexpr float kContactHold = 0.12f;
constexpr float kFadePerSecond = 8.f;

struct ContactLoop {
    VoiceId voice;
    float load = 0;   // asked for by the latest contacts
    float level = 0;  // what plays, following load
    double lastContact = -1;
};

struct State {
    std::unique_ptr<SoundBank> bank;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<platform::audio::AudioDevice> device;
    GameSound::Output output = GameSound::Output::Offline;
    std::vector<float>* capture = nullptr;
    std::vector<float> scratch;
    std::vector<GameSound::Played> played;
    ContactLoop loops[2];  // grinder, laser hum
    VoiceId background;
    double pendingFrames = 0;
    platform::Engine* engine = nullptr;
    int hook = -1;
};

State& S() {
    static State s;
    return s;
}

ContactLoop* LoopOf(Sfx sfx) {
    if (sfx == Sfx::Grinder) return &S().loops[0];
    if (sfx == Sfx::LaserHum) return &S().loops[1];
    return nullptr;
}

void ApplySettings() {
    State& s = S();
    // Before the run opens its store there are no settings to read yet;
    // Attach reads them.
    if (!s.mixer || !platform::KeyValueStore::Current()) return;
    s.mixer->SetMasterVolume(GameSound::Volume());
    s.mixer->SetMuted(GameSound::Muted());
}

void UpdateLoop(Sfx sfx, ContactLoop& loop, float dt, double now) {
    Mixer& mixer = *S().mixer;
    const bool held = loop.lastContact >= 0 && now - loop.lastContact <= kContactHold;
    const float target = held ? loop.load : 0.f;
    const float step = kFadePerSecond * dt;
    loop.level += std::clamp(target - loop.level, -step, step);
    if (loop.level <= 0.001f && !held) {
        if (loop.voice) mixer.Stop(loop.voice);
        loop.voice = {};
        loop.level = 0;
        return;
    }
    if (!loop.voice || !mixer.IsPlaying(loop.voice)) {
        loop.voice = mixer.Play({GameSound::Clip(sfx), 0.f, 1.f, 0.f, true});
        S().played.push_back({mixer.framesRendered(), sfx, 0.f, 1.f});
    }
    // The grinder bogs down under load; the beam's hum rises a little.
    const float pitch = sfx == Sfx::Grinder ? 1.15f - 0.3f * loop.level : 1.f + 0.1f * loop.level;
    const float volume = (sfx == Sfx::Grinder ? 0.25f : 0.2f) + 0.5f * loop.level;
    mixer.SetPitch(loop.voice, pitch);
    mixer.SetVolume(loop.voice, volume * std::min(1.f, loop.level * 4.f));
}

void FrameUpdate() {
    State& s = S();
    if (!s.mixer) return;
    const float dt = platform::Time::unscaledDeltaTime();
    const double now = platform::Time::unscaledTime();
    UpdateLoop(Sfx::Grinder, s.loops[0], dt, now);
    UpdateLoop(Sfx::LaserHum, s.loops[1], dt, now);
    if (s.output != GameSound::Output::Offline) return;
    // Offline, each frame renders the audio of its own time.
    s.pendingFrames += static_cast<double>(dt) * platform::audio::kSampleRate;
    const int frames = static_cast<int>(s.pendingFrames + 1e-6);
    if (frames <= 0) return;
    s.pendingFrames -= frames;
    s.scratch.resize(static_cast<size_t>(frames) * Mixer::kChannels);
    s.mixer->Render(s.scratch.data(), frames);
    if (s.capture) s.capture->insert(s.capture->end(), s.scratch.begin(), s.scratch.end());
}

}  // namespace

void GameSound::Start(Output output, bool background) {
    Stop();
    State& s = S();
    s.bank = std::make_unique<SoundBank>();
    s.mixer = std::make_unique<Mixer>(64);
    s.output = output;
    ApplySettings();
    if (output == Output::Device) {
        std::string error;
        s.device = platform::audio::AudioDevice::Open(*s.mixer, error);
        if (!s.device) {
            platform::Log::Info("Sound: " + error + "; the game runs silent");
            s.output = Output::Offline;
        }
    }
    if (background)
        s.background = s.mixer->Play({Clip(Sfx::Background), kBackgroundVolume, 1.f, 0.f, true});
}

void GameSound::Stop() {
    State& s = S();
    s.device.reset();  // first: its thread reads the mixer
    s.mixer.reset();
    s.bank.reset();
    s.played.clear();
    for (ContactLoop& l : s.loops)
        l = ContactLoop{};
    s.background = {};
    s.pendingFrames = 0;
    s.capture = nullptr;
}

bool GameSound::running() {
    return S().mixer != nullptr;
}

void GameSound::Attach(platform::Engine& engine) {
    State& s = S();
    // A hook of an engine that is gone goes with it; only the newest engine drives sound.
    s.engine = &engine;
    // The engine's run may keep its settings in another store than the one
    // read when sound started.
    ApplySettings();
    s.hook = engine.AddHook(platform::Phase::EndOfFrame, [&engine] {
        if (S().engine == &engine) FrameUpdate();
    });
}

void GameSound::Play(Sfx sfx, float volume, float pitch) {
    State& s = S();
    if (!s.mixer) return;
    s.mixer->Play({Clip(sfx), volume, pitch, 0.f, false});
    s.played.push_back({s.mixer->framesRendered(), sfx, volume, pitch});
}

void GameSound::Contact(Sfx loop, float load) {
    if (!S().mixer) return;
    ContactLoop* l = LoopOf(loop);
    if (!l) return;
    const double now = platform::Time::unscaledTime();
    // Contacts of one frame add up; a new frame starts counting again.
    if (l->lastContact == now)
        l->load = std::min(1.f, l->load + load);
    else
        l->load = std::clamp(load, 0.f, 1.f);
    l->lastContact = now;
}

void GameSound::SetCapture(std::vector<float>* buffer) {
    S().capture = buffer;
}

Mixer* GameSound::mixer() {
    return S().mixer.get();
}

const platform::audio::ClipPtr& GameSound::Clip(Sfx sfx) {
    static const platform::audio::ClipPtr none;
    return S().bank ? S().bank->clip(sfx) : none;
}

const std::vector<GameSound::Played>& GameSound::played() {
    return S().played;
}

float GameSound::Volume() {
    return std::clamp(Common::Store::Get().GetFloat(kVolumeKey, 1.f), 0.f, 1.f);
}

void GameSound::SetVolume(float volume) {
    Common::Store::Get().SetFloat(kVolumeKey, std::clamp(volume, 0.f, 1.f));
    ApplySettings();
}

bool GameSound::Muted() {
    return Common::Store::Get().GetInt(kMuteKey, 0) != 0;
}

void GameSound::SetMuted(bool muted) {
    Common::Store::Get().SetInt(kMuteKey, muted ? 1 : 0);
    ApplySettings();
}

}  // namespace Gameplay
