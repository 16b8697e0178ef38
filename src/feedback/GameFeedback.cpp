/*
 * Turns each game event into calls to GameSound, Vibration and CameraShake. Most events map
 * straight to a sound with fixed volume and pitch, and GameSound drops them while it isn't
 * running. Burns and the police countdown come too often for that, so they remember their last
 * sound in the two variables below, which are shared by the whole game.
 */
#include "feedback/GameFeedback.h"

#include <algorithm>
#include <cmath>

#include "feedback/CameraShake.h"
#include "feedback/GameSound.h"
#include "feedback/Vibration.h"
#include "platform/core/Time.h"

namespace Gameplay {

namespace {

// Sounds that can come many times a frame (a laser sweep burns a row of
// cubes) play at most once per this many seconds.
constexpr float kBurnGap = 0.07f;
// Below 0 means that no burn has sounded yet.
double lastBurn = -1;
int lastTickSecond = -1;

}  // namespace

void GameFeedback::GrinderContact() {
    Vibration::OnSaw();
    // One step of contact is a light load; several touching targets add up.
    GameSound::Contact(Sfx::Grinder, 0.35f);
}

void GameFeedback::LaserBurn() {
    Vibration::OnHitCube();
    GameSound::Contact(Sfx::LaserHum, 0.6f);
    const double now = platform::Time::unscaledTime();
    // Burns at 1.00, 1.05 and 1.08 seconds sound at the first and third. The last test covers a
    // clock that has started over, which would otherwise mute burns until it caught up with the
    // old time.
    if (lastBurn < 0 || now - lastBurn >= kBurnGap || now < lastBurn) {
        lastBurn = now;
        GameSound::Play(Sfx::LaserBurn, 0.8f);
    }
}

void GameFeedback::HammerStrike() {
    Vibration::OnHammer();
    if (CameraShake* shake = CameraShake::Instance.Get()) shake->Shake();
    GameSound::Play(Sfx::HammerStrike);
}

void GameFeedback::CuttersCut() {
    Vibration::OnHitCutters();
    GameSound::Play(Sfx::CuttersSnip);
}

void GameFeedback::BoltOut() {
    GameSound::Play(Sfx::BoltOut);
}

void GameFeedback::PieceFalls(int cubes) {
    if (cubes <= 0) return;
    // Both limits are inclusive: 12 cubes sound small, 13 and 80 medium, 81 large.
    const Sfx sfx = cubes <= kSmallPiece    ? Sfx::FallSmall
                    : cubes <= kMediumPiece ? Sfx::FallMedium
                                            : Sfx::FallLarge;
    GameSound::Play(sfx, 0.8f);
}

void GameFeedback::LootTaken() {
    GameSound::Play(Sfx::LootPickup);
}

void GameFeedback::CoinsCounted() {
    GameSound::Play(Sfx::Coins, 0.7f);
}

void GameFeedback::PoliceStarted() {
    lastTickSecond = -1;
    GameSound::Play(Sfx::PoliceSiren);
}

void GameFeedback::PoliceCountdown(float secondsLeft) {
    if (secondsLeft <= 0) return;
    // Rounding up makes the value change just as a whole second is reached: 9.2 gives 10, 9.0
    // gives 9 and ticks. A frame that skips several seconds ticks once.
    const int second = static_cast<int>(std::ceil(secondsLeft));
    if (second == lastTickSecond) return;
    const bool first = lastTickSecond < 0;
    lastTickSecond = second;
    // The tick marks each whole second passing, not the start (the siren has it).
    if (!first)
        GameSound::Play(Sfx::PoliceTick, second <= 3 ? 1.f : 0.6f, second <= 3 ? 1.25f : 1.f);
}

void GameFeedback::LevelWon() {
    // Forgets the old countdown, so the first call of the next one stays silent again.
    lastTickSecond = -1;
    GameSound::Play(Sfx::Win);
}

void GameFeedback::LevelLost() {
    lastTickSecond = -1;
    GameSound::Play(Sfx::Arrested);
}

void GameFeedback::LaserAlarmTouched() {
    GameSound::Play(Sfx::Alarm);
}

void GameFeedback::ElectroAlarmTouched() {
    Vibration::OnHitCuttersAlarm();
    GameSound::Play(Sfx::ElectroZap);
}

void GameFeedback::LockKeyPressed() {
    Vibration::OnHitCutters();
    GameSound::Play(Sfx::KeyBeep);
}

void GameFeedback::LockError() {
    Vibration::OnHitCuttersAlarm();
    GameSound::Play(Sfx::LockFail);
}

void GameFeedback::DialTick() {
    GameSound::Play(Sfx::DialTick, 0.8f);
}

void GameFeedback::LockOpened() {
    GameSound::Play(Sfx::LockSuccess);
}

void GameFeedback::LockFailed() {
    GameSound::Play(Sfx::LockFail);
}

void GameFeedback::BoosterUsed() {
    GameSound::Play(Sfx::Booster);
}

void GameFeedback::C4Beep() {
    GameSound::Play(Sfx::C4Beep, 0.7f);
}

void GameFeedback::C4Explosion() {
    Vibration::OnHammer();
    // Shares the hammer's shake, and a blast during a shake restarts it at full length. A scene
    // without a CameraShake still gets the pulse and the sound.
    if (CameraShake* shake = CameraShake::Instance.Get()) shake->Shake();
    GameSound::Play(Sfx::C4Explosion);
}

void GameFeedback::ButtonPressed() {
    GameSound::Play(Sfx::Button, 0.8f);
}

void GameFeedback::PinataHit() {
    Vibration::OnHammer();
    // Reuses the hammer's clip, a little quieter and higher, and leaves the camera still.
    GameSound::Play(Sfx::HammerStrike, 0.9f, 1.2f);
}

void GameFeedback::CoinPickup() {
    Vibration::OnCoinPickup();
    GameSound::Play(Sfx::Coins);
}

}  // namespace Gameplay
