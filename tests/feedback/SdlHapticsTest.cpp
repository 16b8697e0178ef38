// Controller rumble through SDL, on virtual controllers: found when plugged
// in, dropped when pulled out, found again; a repeated pulse reaches the
// motors afresh, a pulse asked for while the same one runs extends it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/sdk/SdlHaptics.h"

namespace {

using platform::sdk::HapticKind;

struct Pad {
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    int index = -1;
    void Attach() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
            static_cast<Pad*>(user)->rumbles.emplace_back(low, high);
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    void Detach() {
        SDL_JoystickDetachVirtual(index);
        index = -1;
    }
    int Pulses() const {  // rumbles that start the motors
        int n = 0;
        for (auto& r : rumbles)
            n += r.first != 0 || r.second != 0;
        return n;
    }
};

TEST(SdlHaptics, FollowsControllersAsTheyComeAndGo) {
    LogCapture log;
    double now = 0;
    platform::sdk::SdlHaptics haptics([&] { return now; });
    ASSERT_TRUE(haptics.ready()) << haptics.error();
    const auto heavy = platform::sdk::TransientRumble(HapticKind::HeavyImpact);

    haptics.Play(HapticKind::HeavyImpact, heavy);  // nothing plugged in yet
    EXPECT_TRUE(log.Contains("Haptics: no controller that can rumble"));

    Pad first;
    first.Attach();
    ASSERT_GE(first.index, 0) << SDL_GetError();
    now = 1;
    haptics.Play(HapticKind::HeavyImpact, heavy);
    EXPECT_EQ(haptics.controllerName(), "Test pad");
    now = 1.02;  // the same pulse while it runs: one longer rumble
    haptics.Play(HapticKind::HeavyImpact, heavy);
    EXPECT_EQ(first.Pulses(), 1);
    now = 2;  // the same pulse again, later: the motors start afresh
    haptics.Play(HapticKind::HeavyImpact, heavy);
    EXPECT_EQ(first.Pulses(), 2);
    ASSERT_FALSE(first.rumbles.empty());
    EXPECT_EQ(first.rumbles.back(), std::make_pair(Uint16(55705), Uint16(65535)));

    first.Detach();
    now = 3;
    haptics.Play(HapticKind::HeavyImpact, heavy);
    EXPECT_TRUE(log.Contains("Haptics: controller removed"));
    EXPECT_EQ(haptics.controllerName(), "");

    Pad second;
    second.Attach();
    now = 4;
    haptics.Play(HapticKind::LightImpact, platform::sdk::TransientRumble(HapticKind::LightImpact));
    EXPECT_EQ(second.Pulses(), 1);
    EXPECT_EQ(first.Pulses(), 2) << "the pad that is gone felt nothing more";
    second.Detach();
}

}  // namespace
