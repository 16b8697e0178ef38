#pragma once
// Haptic pulses: transient impacts of three strengths and continuous
// effects, played on whatever back end is installed. The back end is SDL's
// game-controller rumble (SdlHaptics), a recorder for tests, or the null one
// (nothing to feel), which is also what runs before anything is installed.
//
// A pulse becomes a rumble of the controller's two motors for a while:
//   light   0.20 / 0.45  25 ms
//   medium  0.45 / 0.70  35 ms
//   heavy   0.85 / 1.00  55 ms
//   continuous of intensity i, sharpness s, d seconds:
//           i * (1 - s / 2) / i * s  for d * 1000 ms
// (the low motor is the heavy, dull one; sharpness moves the feel to the
// light, high one). A new rumble replaces the one running, so pulses asked
// for every physics step extend one rumble instead of queueing.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::sdk {

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, Continuous };

std::string_view HapticKindName(HapticKind kind);

struct Rumble {
    float low = 0, high = 0;  // motor strengths, 0..1
    int milliseconds = 0;
};

Rumble TransientRumble(HapticKind kind);
Rumble ContinuousRumble(float intensity, float sharpness, float seconds);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticKind kind, const Rumble& rumble) = 0;
};

class Haptics {
public:
    static void Transient(HapticKind kind);
    static void Continuous(float intensity, float sharpness, float seconds);

    // Takes the back end; null puts the silent one back.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend& Backend();
};

// Nothing to feel: no controller, a headless run.
class NullHaptics : public HapticsBackend {
public:
    void Play(HapticKind, const Rumble&) override {}
};

// Keeps every pulse with the time it was asked for, for tests and logs.
class HapticsRecorder : public HapticsBackend {
public:
    struct Pulse {
        double time;  // from the clock given, seconds
        HapticKind kind;
        Rumble rumble;
    };
    explicit HapticsRecorder(std::function<double()> clock) : clock_(std::move(clock)) {}
    void Play(HapticKind kind, const Rumble& rumble) override {
        pulses.push_back({clock_ ? clock_() : 0.0, kind, rumble});
    }
    std::vector<Pulse> pulses;

private:
    std::function<double()> clock_;
};

}  // namespace platform::sdk
