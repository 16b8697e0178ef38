/*
 * Turns haptic requests into two-motor rumbles and hands them to the one installed back end.
 * Transient takes its strengths from a fixed table, Continuous computes them, and both end in
 * Play. The installed pointer is kept non-null, which lets Backend dereference it unchecked.
 */
#include "platform/sdk/Haptics.h"

#include <algorithm>

namespace platform::sdk {

namespace {
std::unique_ptr<HapticsBackend>& Installed() {
    static std::unique_ptr<HapticsBackend> backend = std::make_unique<NullHaptics>();
    return backend;
}
}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return "light";
        case HapticKind::MediumImpact:
            return "medium";
        case HapticKind::HeavyImpact:
            return "heavy";
        case HapticKind::Continuous:
            return "continuous";
    }
    return "?";
}

Rumble TransientRumble(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return {0.20f, 0.45f, 25};
        case HapticKind::MediumImpact:
            return {0.45f, 0.70f, 35};
        case HapticKind::HeavyImpact:
            return {0.85f, 1.00f, 55};
        // Has no fixed strength, so it falls through to a zero rumble of zero length.
        case HapticKind::Continuous:
            break;
    }
    return {};
}

// Adding 0.5 before the cast rounds to the nearest millisecond. Intensity 0.8, sharpness 0.5 and
// 0.2 s give low 0.8 * 0.75 = 0.6, high 0.4 and 200 ms.
Rumble ContinuousRumble(float intensity, float sharpness, float seconds) {
    const float i = std::clamp(intensity, 0.f, 1.f);
    const float s = std::clamp(sharpness, 0.f, 1.f);
    return {i * (1.f - s / 2.f), i * s, static_cast<int>(std::max(0.f, seconds) * 1000.f + 0.5f)};
}

void Haptics::Transient(HapticKind kind) {
    Backend().Play(kind, TransientRumble(kind));
}

void Haptics::Continuous(float intensity, float sharpness, float seconds) {
    Backend().Play(HapticKind::Continuous, ContinuousRumble(intensity, sharpness, seconds));
}

// The previous back end is destroyed here, so a reference obtained from Backend earlier must not
// be used afterwards.
void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<NullHaptics>();
}

HapticsBackend& Haptics::Backend() {
    return *Installed();
}

}  // namespace platform::sdk
