/*
 * Keeps one shared tuning object per scene and the few actions tied to it. Awake claims Instance
 * and applies the frame rate and screen sleep settings, and Start destroys the object of a copy
 * that did not get the claim. The vibration switch bypasses the object and lives in the store,
 * while Update serves the development keys through functions plugged in from elsewhere.
 */
#include "foundation/Settings.h"

#include "foundation/DevMode.h"
#include "foundation/Player.h"
#include "foundation/Store.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Settings)

namespace Gameplay {

// Pairs each per-object member with a text name, so a new tuning member needs a line here to be
// reachable through the table. InterstitialDefaultCD is static and has no pointer to member, so it
// cannot be listed this way.
void Settings::Fields(platform::FieldTable<Settings>& t) {
    t.Add("LaserHitFX", &Settings::LaserHitFX)
        .Add("speedGetLoot", &Settings::speedGetLoot)
        .Add("lootTargetOffset", &Settings::lootTargetOffset)
        .Add("speedLineFade", &Settings::speedLineFade)
        .Add("LevelLoseNextButton", &Settings::LevelLoseNextButton)
        .Add("distanceRemoveLoot", &Settings::distanceRemoveLoot)
        .Add("timeMoveLoot", &Settings::timeMoveLoot)
        .Add("timeAllLaserBlick", &Settings::timeAllLaserBlick)
        .Add("timeLaserBlick", &Settings::timeLaserBlick)
        .Add("timeStopPolice", &Settings::timeStopPolice)
        .Add("timeStopPoliceBlick", &Settings::timeStopPoliceBlick)
        .Add("timeStopPoliceSpeedblick", &Settings::timeStopPoliceSpeedblick)
        .Add("timeMoveTutorialArrow", &Settings::timeMoveTutorialArrow)
        .Add("offsetTutorialArrow", &Settings::offsetTutorialArrow)
        .Add("Star1Percent", &Settings::Star1Percent)
        .Add("Star2Percent", &Settings::Star2Percent)
        .Add("Star3Percent", &Settings::Star3Percent)
        .Add("levelIndexShowShop", &Settings::levelIndexShowShop)
        .Add("RouletteCDHours", &Settings::RouletteCDHours)
        .Add("BurntCubeMaterial", &Settings::BurntCubeMaterial)
        .Add("boosterStartPositionOffset", &Settings::boosterStartPositionOffset)
        .Add("scaleGlowTutorial", &Settings::scaleGlowTutorial)
        .Add("timeScaleGlowTutorial", &Settings::timeScaleGlowTutorial)
        .Add("SpeedCollectionRotation", &Settings::SpeedCollectionRotation)
        .Add("CollectionViewCameraOffset", &Settings::CollectionViewCameraOffset)
        .Add("TimeToolsStop", &Settings::TimeToolsStop)
        .Add("timeCutterVibration", &Settings::timeCutterVibration)
        .Add("LootContactFX", &Settings::LootContactFX)
        .Add("LootTapFX", &Settings::LootTapFX)
        .Add("LastDoorOpenedFX", &Settings::LastDoorOpenedFX)
        .Add("LimbLockBaseSpeed", &Settings::LimbLockBaseSpeed)
        .Add("LimbLockSpeedMultiplier", &Settings::LimbLockSpeedMultiplier)
        .Add("DisabledSectorMaterial", &Settings::DisabledSectorMaterial)
        .Add("SectorBlinkMaterial", &Settings::SectorBlinkMaterial)
        .Add("SectorErrorMaterial", &Settings::SectorErrorMaterial)
        .Add("ButtonBlinkMaterial", &Settings::ButtonBlinkMaterial)
        .Add("ButtonErrorMaterial", &Settings::ButtonErrorMaterial)
        .Add("BonusLevelsEveryN", &Settings::BonusLevelsEveryN)
        .Add("SkipLoading", &Settings::SkipLoading)
        .Add("NoLevelProgression", &Settings::NoLevelProgression)
        .Add("InfoDisplay", &Settings::InfoDisplay)
        .Add("CollectionRewardOffset", &Settings::CollectionRewardOffset);
}

void Settings::SetVibration(bool on) {
    Common::Store::Get().SetInt(kVibrationKey, on ? 1 : 0);
}

bool Settings::VibrationStored() {
    // An absent key reads as 1, so vibration is on again after the store is emptied. Any value
    // other than 0 counts as on.
    return Common::Store::Get().GetInt(kVibrationKey, 1) != 0;
}

void Settings::Awake() {
    // A later copy leaves here before touching Instance, the frame rate or the sleep setting. It
    // still exists until its Start, so code that wants the values in force should read them
    // through Instance.
    if (Instance) return;
    Instance = this;
    platform::Time::SetTargetFrameRate(60);
    platform::Screen::SetNeverSleep(true);
}

void Settings::Start() {
    // Destroys the whole game object, so other components placed on the same object as a surplus
    // copy go with it.
    if (Instance.Get() != this) platform::Destroy(&gameObject());
}

// One set of functions for the class, empty until something fills it in. It does not depend on a
// Settings object existing.
Settings::LevelShortcuts& Settings::levelShortcuts() {
    static LevelShortcuts shortcuts;
    return shortcuts;
}

void Settings::Update() {
    using platform::Input;
    using platform::Key;
    if (!Common::DevMode::Enabled()) return;
    const LevelShortcuts& level = levelShortcuts();
    // Each shortcut is tested before the call, so a key whose function is not plugged in does
    // nothing.
    if (Input::GetKeyDown(Key::W) && level.completeLevel) level.completeLevel();
    if (Input::GetKeyDown(Key::D) && level.catchPlayer) level.catchPlayer();
    if (Input::GetKeyDown(Key::M) && level.modeName) platform::Log::Info(level.modeName());
    // Goes through the stored balance, so the change is kept like earned money: 100 becomes 1587
    // after one press.
    if (Input::GetKeyDown(Key::A)) Player::Instance().SetMoney(Player::Instance().Money() + 1487);
}

}  // namespace Gameplay
