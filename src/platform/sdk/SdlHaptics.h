#pragma once
// Haptics on SDL's game-controller rumble. Controllers come and go: the
// first attached one that can rumble is opened when a pulse needs it, and a
// controller that was pulled out is dropped and looked for again.
//
// A pulse equal to the one still running (by the engine's real-time clock)
// extends it: the grinder asks every physics step and feels like one hum. Any
// other pulse stops the motors first, so the device starts it afresh even
// when it repeats the last one (SDL passes a rumble equal to the running one
// on as a mere change of its end).
#include <functional>
#include <string>

#include "platform/sdk/Haptics.h"

struct _SDL_GameController;

namespace platform::sdk {

class SdlHaptics : public HapticsBackend {
public:
    // `clock`: seconds of real time; the engine's when not given.
    explicit SdlHaptics(std::function<double()> clock = {});
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // False when SDL's controller support could not start (then every pulse
    // is dropped).
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    void Play(HapticKind kind, const Rumble& rumble) override;
    // The name of the controller in use, empty when none.
    std::string controllerName();

private:
    bool EnsureController();

    _SDL_GameController* controller_ = nullptr;
    bool ready_ = false;
    bool toldMissing_ = false;
    std::function<double()> clock_;
    Rumble last_;
    double lastEnd_ = -1;
    std::string error_;
};

}  // namespace platform::sdk
