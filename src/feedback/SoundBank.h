#pragma once
// Every sound of the game, synthesised in memory when sound starts: nothing
// is read from disk, and the same code makes the same samples every time.
#include <array>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Gameplay {

enum class Sfx {
    Grinder,       // loop: the disc under load
    LaserHum,      // loop: the beam on a target
    LaserBurn,     // crackle of a burnt cube
    HammerStrike,  // thud and ring of a strike
    CuttersSnip,   // the jaws closing on a wire
    FallSmall,     // a few cubes drop
    FallMedium,
    FallLarge,  // a big piece crashes down
    BoltOut,    // a bolt or anchor pops loose
    LootPickup,
    Coins,        // money counted
    Alarm,        // an alarm beam touched
    ElectroZap,   // an electric fence touched
    PoliceSiren,  // the countdown starts
    PoliceTick,   // one second of the countdown
    KeyBeep,      // a code-lock key
    DialTick,     // a dial lock notch
    LockSuccess,
    LockFail,
    Booster,
    Button,
    Win,
    Arrested,
    Background,   // loop: the quiet room tone under everything
    C4Beep,       // the charge's lamp blinks
    C4Explosion,  // the charge goes off
    Count
};

std::string_view SfxName(Sfx sfx);

class SoundBank {
public:
    SoundBank();  // synthesises every clip
    const platform::audio::ClipPtr& clip(Sfx sfx) const { return clips_[static_cast<size_t>(sfx)]; }

private:
    std::array<platform::audio::ClipPtr, static_cast<size_t>(Sfx::Count)> clips_;
};

}  // namespace Gameplay
