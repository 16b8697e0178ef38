// The hammer level played by the bot through the whole program, headless:
// a virtual controller feels one heavy pulse per strike, and the level's
// audio, rendered offline through the mixer, holds each event's sound from
// the frame it happened on. With vibration off and sound muted, the same run
// is felt and heard not at all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameScene.h"
#include "feedback/GameSound.h"
#include "platform/log/Log.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/SdlHaptics.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

using Gameplay::GameSound;
using Gameplay::Sfx;
using platform::sdk::HapticKind;

constexpr int kHammerLevel = 5;
constexpr int kFrameSamples = 44100 / 60;

// What the virtual controller's motors were asked to do.
struct Motors {
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    int Count(Uint16 low, Uint16 high) const {
        int n = 0;
        for (auto& r : rumbles)
            n += r.first == low && r.second == high;
        return n;
    }
};

// Records every pulse and passes it on to the controller.
class Tee : public platform::sdk::HapticsBackend {
public:
    explicit Tee(platform::sdk::HapticsBackend& next) : next_(next) {}
    void Play(HapticKind kind, const platform::sdk::Rumble& r) override {
        kinds.push_back(kind);
        next_.Play(kind, r);
    }
    std::vector<HapticKind> kinds;

private:
    platform::sdk::HapticsBackend& next_;
};

class LevelFeedback : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) /
                ("breakin-feedback-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        platform::Log::SetEcho(false);
    }
    void TearDown() override {
        platform::Log::SetEcho(true);
        GameSound::Stop();
        platform::sdk::Haptics::SetBackend(nullptr);
        fs::remove_all(root_);
    }

    struct Run {
        int code = 0;
        std::string out;
        Motors motors;
        std::vector<HapticKind> pulses;
        std::vector<float> audio;
        std::vector<GameSound::Played> played;
    };

    // The hammer level, with the player's switches as given.
    Run Play(bool vibration, bool muted) {
        {
            auto store = platform::KeyValueStore::Open((root_ / "data" / "store.sqlite").string());
            store->SetInt("vibration", vibration ? 1 : 0);
            store->SetInt(GameSound::kMuteKey, muted ? 1 : 0);
            store->Flush();
        }
        Run r;
        // A controller that can rumble, plugged in after the haptics start.
        auto sdl = std::make_unique<platform::sdk::SdlHaptics>();
        EXPECT_TRUE(sdl->ready()) << sdl->error();
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = &r.motors;
        desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
            static_cast<Motors*>(user)->rumbles.emplace_back(low, high);
            return 0;
        };
        const int pad = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(pad, 0) << SDL_GetError();
        auto tee = std::make_unique<Tee>(*sdl);
        Tee* pulses = tee.get();
        platform::sdk::Haptics::SetBackend(std::move(tee));

        GameSound::Start(GameSound::Output::Offline, false);
        GameSound::SetCapture(&r.audio);

        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.firstLevel = o.lastLevel = kHammerLevel;
        o.seed = 1;
        o.dataDir = (root_ / "data").string();
        ::testing::internal::CaptureStdout();
        r.code = app::Run(o);
        r.out = ::testing::internal::GetCapturedStdout();

        r.pulses = pulses->kinds;
        r.played = GameSound::played();
        GameSound::Stop();
        platform::sdk::Haptics::SetBackend(nullptr);  // the tee, then the controller
        sdl.reset();
        if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        return r;
    }

    std::map<Sfx, int> Counts(const Run& r) const {
        std::map<Sfx, int> n;
        for (const auto& p : r.played)
            ++n[p.sfx];
        return n;
    }

    fs::path root_;
};

Uint16 Motor(float v) {
    return static_cast<Uint16>(v * 65535.f + 0.5f);
}

TEST_F(LevelFeedback, TheHammerLevelIsFeltOnePulsePerStrikeAndHeardFromEachEventsFrame) {
    const Run r = Play(true, false);
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_NE(r.out.find("1 won"), std::string::npos) << r.out;

    // Haptics: the stage breaks in three strikes (plaster, cracked, holed),
    // each a heavy pulse, each reaching the controller as its own rumble
    // (the level's code lock adds its lighter key pulses).
    int heavy = 0;
    for (HapticKind k : r.pulses)
        heavy += k == HapticKind::HeavyImpact;
    // The level's C4 tutorial has the code lock blown open: one more.
    EXPECT_EQ(heavy, 3 + Counts(r)[Sfx::C4Explosion]);
    EXPECT_EQ(r.motors.Count(Motor(0.85f), Motor(1.f)), heavy);

    // Sound: the strikes, the loot and its money, and the win.
    auto n = Counts(r);
    EXPECT_EQ(n[Sfx::HammerStrike], 3);
    EXPECT_EQ(n[Sfx::LootPickup], 2);
    EXPECT_EQ(n[Sfx::Coins], 2);
    EXPECT_EQ(n[Sfx::Win], 1);
    EXPECT_EQ(n.count(Sfx::Arrested), 0u);

    // The mix is every sound laid in at the frame it was started on: the
    // same buffer built from the clips alone matches what the mixer made,
    // and the audio before the first event is silence.
    ASSERT_FALSE(r.played.empty());
    ASSERT_GT(r.audio.size(), 0u);
    GameSound::Start(GameSound::Output::Offline, false);  // the same synthesised clips
    const float side = std::cos(3.14159265f / 4);
    std::vector<float> expected(r.audio.size(), 0.f);
    for (const auto& p : r.played) {
        EXPECT_EQ(p.frame % kFrameSamples, 0) << "sounds start on a frame's first sample";
        EXPECT_EQ(p.pitch, 1.f);
        const auto& clip = GameSound::Clip(p.sfx)->samples;
        for (size_t i = 0; i < clip.size(); ++i) {
            const size_t at = 2 * (static_cast<size_t>(p.frame) + i);
            if (at + 1 >= expected.size()) break;
            expected[at] += clip[i] * p.volume * side;
            expected[at + 1] += clip[i] * p.volume * side;
        }
    }
    float worst = 0, energy = 0;
    for (size_t i = 0; i < r.audio.size(); ++i) {
        worst = std::max(worst, std::abs(r.audio[i] - expected[i]));
        energy += r.audio[i] * r.audio[i];
    }
    EXPECT_LT(worst, 1e-4f);
    EXPECT_GT(energy, 1.f);
    for (size_t i = 0; i < 2 * static_cast<size_t>(r.played.front().frame); ++i)
        ASSERT_EQ(r.audio[i], 0.f) << "sample " << i / 2;
}

TEST_F(LevelFeedback, WithVibrationOffAndSoundMutedTheSameRunIsNeitherFeltNorHeard) {
    const Run r = Play(false, true);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(r.pulses.empty());
    EXPECT_TRUE(r.motors.rumbles.empty());
    EXPECT_EQ(Counts(r)[Sfx::HammerStrike], 3) << "the events still happened";
    ASSERT_GT(r.audio.size(), 0u);
    for (size_t i = 0; i < r.audio.size(); ++i)
        ASSERT_EQ(r.audio[i], 0.f) << "sample " << i / 2;
}

}  // namespace

namespace {

// The demonstration level, on its own in a copy of the assets: the bot cuts
// the boards, the ending plays (the bot waits for it like a player) and the
// loot in its final view is taken.
TEST_F(LevelFeedback, TheDemoLevelPlaysItsEndingAndIsWon) {
    const fs::path assets = root_ / "assets";
    fs::copy(app::AssetDir(), assets, fs::copy_options::recursive);
    {
        std::ofstream catalogue(assets / "levels" / "catalogue.json", std::ios::trunc);
        catalogue << R"({"levels": ["levels/demo.json"]})";
    }
    setenv("BREAKIN_ASSETS", assets.string().c_str(), 1);
    std::vector<std::string> errors;
    const int listener =
        platform::Log::AddListener([&](platform::LogLevel level, std::string_view m) {
            if (level == platform::LogLevel::Error) errors.emplace_back(m);
        });
    GameSound::Start(GameSound::Output::Offline, false);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.firstLevel = o.lastLevel = 1;
    o.seed = 1;
    ::testing::internal::CaptureStdout();
    const int code = app::Run(o);
    const std::string out = ::testing::internal::GetCapturedStdout();
    platform::Log::RemoveListener(listener);
    unsetenv("BREAKIN_ASSETS");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("1 won"), std::string::npos) << out;
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::map<Sfx, int> n;
    for (const auto& p : GameSound::played())
        ++n[p.sfx];
    EXPECT_GT(n[Sfx::Grinder], 0) << "the boards were ground open";
    EXPECT_EQ(n[Sfx::Win], 1);
}

}  // namespace
