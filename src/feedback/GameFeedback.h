#pragma once
// The one place the game's event points call for what the player hears and
// feels: each operation plays the event's sound and, where it has one, its
// haptic pulse and camera shake. Call sites make one call each, so nothing
// is wired twice.
namespace Gameplay {

class GameFeedback {
public:
    // ---- tools ----
    static void GrinderContact();  // every physics step the disc grinds its target
    static void LaserBurn();       // the beam burnt a cube
    static void HammerStrike();    // a strike knocked something out
    static void CuttersCut();      // the jaws closed on a wire

    // ---- level ----
    static void BoltOut();                           // a bolt or connector broke loose
    static void PieceFalls(int cubes);               // a piece of `cubes` cubes came loose
    static void LootTaken();                         // a loot piece was counted
    static void CoinsCounted();                      // the money label went up
    static void PoliceStarted();                     // the countdown started
    static void PoliceCountdown(float secondsLeft);  // every frame it runs: a tick per second
    static void LevelWon();
    static void LevelLost();  // "ARRESTED"

    // ---- traps, locks, boosters, interface ----
    static void LaserAlarmTouched();
    static void ElectroAlarmTouched();  // also the alarm's three pulses
    static void LockKeyPressed();       // a code-lock key blinks
    static void LockError();            // a wrong code: error blink and pulses
    static void DialTick();             // a dial-lock notch
    static void LockOpened();
    static void LockFailed();  // a lock that calls the police
    static void BoosterUsed();
    static void C4Beep();       // the charge's lamp lights up
    static void C4Explosion();  // the charge goes off: blast, heavy pulse, shake
    static void ButtonPressed();
    static void PinataHit();
    static void CoinPickup();

    // Pieces up to this many cubes sound small, up to kMediumPiece medium.
    static constexpr int kSmallPiece = 12;
    static constexpr int kMediumPiece = 80;
};

}  // namespace Gameplay
