// Each haptic operation's pulses, with the switch on and off, on a recorder;
// the alarm's delayed pulses on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "feedback/Vibration.h"
#include "foundation/Settings.h"
#include "platform/core/Time.h"
#include "platform/sdk/Haptics.h"

namespace {

using platform::sdk::HapticKind;
using platform::sdk::HapticsRecorder;

// Calls the vibration operations and reads the resulting pulses from a recorder installed as the
// haptics backend, stamped with the engine's virtual time. The on/off switch lives in a Settings
// component that the fixture creates first, and tests flip it before or after an operation to see
// when it is read. Delayed pulses arrive only as frames are run, so a test must step far enough
// before it looks at the list.
class VibrationTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        settings = engine().CreateObject("Settings")->AddComponent<Gameplay::Settings>();
        auto rec = std::make_unique<HapticsRecorder>([] { return platform::Time::time(); });
        // Keep the plain pointer before the move: the backend slot takes ownership, and the tests
        // still need to read the pulses.
        recorder = rec.get();
        platform::sdk::Haptics::SetBackend(std::move(rec));
        engine().Frame();
    }
    void TearDown() override {
        // Takes the recorder out before the base fixture shuts down, so it does not stay installed
        // for the next test. The recorder pointer must not be used after this.
        platform::sdk::Haptics::SetBackend(nullptr);
        GameServicesTest::TearDown();
    }
    // Gives the pulses as words in the order played, so one vector comparison covers number, order
    // and kind and a failure prints readably.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& p : recorder->pulses)
            out.emplace_back(platform::sdk::HapticKindName(p.kind));
        return out;
    }
    Gameplay::Settings* settings = nullptr;
    HapticsRecorder* recorder = nullptr;
};

struct OperationCase {
    // Also forms part of the generated test name, so it must be unique and hold only characters
    // valid in an identifier.
    const char* name;
    void (*op)();
    std::vector<std::string> pulses;  // with vibration on; off plays none
};

class VibrationOperations : public VibrationTest,
                            public ::testing::WithParamInterface<std::tuple<OperationCase, bool>> {
};

TEST_P(VibrationOperations, PlayTheirPulsesOnlyWhenTheSwitchIsOn) {
    const auto& [c, on] = GetParam();
    settings->SetVibration(on);
    c.op();
    // Ninety frames are 1.5 s. The wait matters with the switch off too, where a late pulse would
    // otherwise go unseen.
    Frames(90);  // long enough for delayed pulses
    EXPECT_EQ(Kinds(), on ? c.pulses : std::vector<std::string>{});
}

const OperationCase kOperations[] = {
    {"OnHitCube", &Vibration::OnHitCube, {"light"}},
    {"OnHammer", &Vibration::OnHammer, {"heavy"}},
    {"OnSaw", &Vibration::OnSaw, {"medium"}},
    {"OnHitCutters", &Vibration::OnHitCutters, {"light"}},
    {"OnHitCuttersAlarm", &Vibration::OnHitCuttersAlarm, {"light", "light", "light"}},
    {"OnLose", &Vibration::OnLose, {"continuous"}},
    {"OnComplete", &Vibration::OnComplete, {"continuous"}},
    // Off means off, for the coin pickup too.
    {"OnCoinPickup", &Vibration::OnCoinPickup, {"heavy"}},
};

// Pairs each operation with both switch positions, so a new row in the table adds two tests, such
// as OnHammerOn and OnHammerOff.
INSTANTIATE_TEST_SUITE_P(Vibration, VibrationOperations,
                         ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "On" : "Off");
                         });

TEST_F(VibrationTest, ContinuousEffectsCarryTheirIntensitySharpnessAndLength) {
    Vibration::OnLose();
    Vibration::OnComplete();
    // No frame has run since the calls, so both effects must be recorded at once. The references
    // below stay valid only while no further pulse is added to the list.
    ASSERT_EQ(recorder->pulses.size(), 2u);
    const auto& lose = recorder->pulses[0].rumble;
    const auto& complete = recorder->pulses[1].rumble;
    // The expected motor strengths fit low = intensity * (1 - sharpness / 2) and high = intensity
    // * sharpness: 1 and 1 give 0.5 and 1, while 0.5 and 0.5 give 0.375 and 0.25.
    EXPECT_FLOAT_EQ(lose.low, 0.5f);  // intensity 1, sharpness 1
    EXPECT_FLOAT_EQ(lose.high, 1.f);
    EXPECT_EQ(lose.milliseconds, 1000);
    EXPECT_FLOAT_EQ(complete.low, 0.375f);  // intensity 0.5, sharpness 0.5
    EXPECT_FLOAT_EQ(complete.high, 0.25f);
    EXPECT_EQ(complete.milliseconds, 1000);
}

TEST_F(VibrationTest, AlarmPulsesThreeTimesAtTheCutterIntervalAndReadsTheSwitchOnce) {
    settings->timeCutterVibration = 0.1f;
    const float start = platform::Time::time();
    Vibration::OnHitCuttersAlarm();
    // Switching off after the alarm started does not cut its pulses short.
    settings->SetVibration(false);
    // Half a second, well past the last pulse due at 0.2 s, so a fourth one at the same interval
    // would be caught too.
    Frames(30);
    ASSERT_EQ(recorder->pulses.size(), 3u);
    const float frame = 1.f / 60.f;
    for (int i = 0; i < 3; ++i) {
        // Pulses are due at 0, 0.1 and 0.2 s after the call. A delay can only end on a frame, so
        // each may come up to one frame late, with a little room for float rounding.
        EXPECT_NEAR(recorder->pulses[static_cast<size_t>(i)].time - start,
                    0.1f * static_cast<float>(i), frame + 1e-4f)
            << "pulse " << i;
        EXPECT_EQ(recorder->pulses[static_cast<size_t>(i)].kind, HapticKind::LightImpact);
    }
}

TEST_F(VibrationTest, TheSwitchIsKeptInTheStore) {
    EXPECT_TRUE(Vibration::IsOn()) << "on for a new player";
    settings->SetVibration(false);
    // The fallback is 1, so reading 0 proves that the value was really written.
    EXPECT_EQ(store_->GetInt(Gameplay::Settings::kVibrationKey, 1), 0);
    // What a later launch reads, with no Settings object yet.
    engine().Destroy(&settings->gameObject());
    // Lets the destruction take effect, so that the answer below has to come from the store.
    Frames(1);
    EXPECT_FALSE(Vibration::IsOn());
}

}  // namespace
