#include "feedback/Vibration.h"

#include "foundation/Settings.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"

using platform::sdk::HapticKind;
using platform::sdk::Haptics;

namespace {
void Pulse(HapticKind kind) {
    if (Vibration::IsOn()) Haptics::Transient(kind);
}
}  // namespace

bool Vibration::IsOn() {
    return Gameplay::Settings::VibrationStored();
}

void Vibration::OnHitCube() {
    Pulse(HapticKind::LightImpact);
}

void Vibration::OnHammer() {
    Pulse(HapticKind::HeavyImpact);
}

void Vibration::OnSaw() {
    Pulse(HapticKind::MediumImpact);
}

void Vibration::OnHitCutters() {
    Pulse(HapticKind::LightImpact);
}

void Vibration::OnHitCuttersAlarm() {
    // The switch is read once: an alarm that started pulsing finishes its three.
    if (!IsOn()) return;
    Gameplay::Settings* settings = Gameplay::Settings::Instance.Get();
    const float gap = settings ? settings->timeCutterVibration : 0.4f;
    Haptics::Transient(HapticKind::LightImpact);
    for (int i = 1; i <= 2; ++i)
        platform::Tween::DelayedCall(nullptr, gap * static_cast<float>(i),
                                     [] { Haptics::Transient(HapticKind::LightImpact); });
}

void Vibration::OnLose() {
    if (IsOn()) Haptics::Continuous(1.f, 1.f, 1.f);
}

void Vibration::OnComplete() {
    if (IsOn()) Haptics::Continuous(0.5f, 0.5f, 1.f);
}

void Vibration::OnCoinPickup() {
    // Honours the switch like every other pulse: a player who turned
    // vibration off feels none.
    Pulse(HapticKind::HeavyImpact);
}
