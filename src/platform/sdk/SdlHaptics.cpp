/*
 * Turns rumble requests into SDL motor commands on one controller, opened on demand. Play first
 * has EnsureController drop a detached device and find another, then compares the request with the
 * last pulse and its expected end to choose between extending and restarting.
 */
#include "platform/sdk/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform::sdk {

SdlHaptics::SdlHaptics(std::function<double()> clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return static_cast<double>(Time::realtimeSinceStartup()); };
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("Haptics: no controller support (") + SDL_GetError() + ")";
        return;
    }
    ready_ = true;
}

SdlHaptics::~SdlHaptics() {
    // SDL counts subsystem starts, so the quit below must pair with an init that succeeded. The
    // controller is closed before its subsystem goes.
    if (!ready_) return;
    if (controller_) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlHaptics::EnsureController() {
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        Log::Info("Haptics: controller removed");
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (controller_) return true;
    // Picks up controllers plugged in since the last look.
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            // Rearms the notice below, so the next time no controller is found it is logged again.
            toldMissing_ = false;
            const char* name = SDL_GameControllerName(c);
            Log::Info(std::string("Haptics: rumble on ") + (name ? name : "a controller"));
            return true;
        }
        SDL_GameControllerClose(c);
    }
    if (!toldMissing_) {
        toldMissing_ = true;
        Log::Info("Haptics: no controller that can rumble; pulses are not felt");
    }
    return false;
}

void SdlHaptics::Play(HapticKind, const Rumble& rumble) {
    if (!ready_ || !EnsureController()) return;
    auto motor = [](float v) {
        // Clamping first keeps the cast in range, and the half rounds to nearest: 0.5 gives
        // 32767.5 + 0.5 = 32768, and 1 gives 65535.
        return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 65535.f + 0.5f);
    };
    const double now = clock_();
    // A 100 ms pulse begun at 10.0 ends at 10.1. An equal one at 10.05 extends it to 10.15; at
    // 10.2 it would be a new pulse.
    const bool extends = now < lastEnd_ && rumble.low == last_.low && rumble.high == last_.high;
    if (!extends && (last_.low > 0 || last_.high > 0))
        SDL_GameControllerRumble(controller_, 0, 0, 0);
    // A negative duration becomes 0; cast to Uint32 it would wrap to a huge one.
    const int ms = std::max(0, rumble.milliseconds);
    SDL_GameControllerRumble(controller_, motor(rumble.low), motor(rumble.high),
                             static_cast<Uint32>(ms));
    last_ = rumble;
    lastEnd_ = now + ms / 1000.0;
}

std::string SdlHaptics::controllerName() {
    if (!controller_) return {};
    const char* name = SDL_GameControllerName(controller_);
    return name ? name : "";
}

}  // namespace platform::sdk
