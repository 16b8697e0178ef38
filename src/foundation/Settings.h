#pragma once
// The scene-wide tuning record: timings, speeds, thresholds, effect templates
// and materials of the whole game, plus switches for development builds. One
// per game scene; the first one made is Instance, a later copy removes itself
// when it starts.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace Gameplay {

class Settings : public platform::Component {
    BREAKIN_COMPONENT(Settings)
public:
    static inline platform::Ref<Settings> Instance;
    // Interstitial cooldown in seconds; a positive remote value replaces it.
    static inline float InterstitialDefaultCD = 10;

    platform::Ref<platform::GameObject> LaserHitFX;
    float speedGetLoot = 15;
    platform::Vec3 lootTargetOffset{0, -1, 0};
    float speedLineFade = 0.5f;
    int LevelLoseNextButton = 3;
    float distanceRemoveLoot = 0.2f;
    float timeMoveLoot = 2;
    float timeAllLaserBlick = 2;
    float timeLaserBlick = 0.3f;
    float timeStopPolice = 5;
    float timeStopPoliceBlick = 2;
    float timeStopPoliceSpeedblick = 0.3f;
    float timeMoveTutorialArrow = 5;
    platform::Vec3 offsetTutorialArrow{0, -1, 0};
    float Star1Percent = 50;
    float Star2Percent = 99;
    float Star3Percent = 100;
    int levelIndexShowShop = 3;
    float RouletteCDHours = 8;
    platform::MaterialPtr BurntCubeMaterial;
    platform::Vec3 boosterStartPositionOffset{0, -1, 0};
    float scaleGlowTutorial = 0;
    float timeScaleGlowTutorial = 0;
    float SpeedCollectionRotation = 360;
    float CollectionViewCameraOffset = 2;
    float TimeToolsStop = 0.5f;
    float timeCutterVibration = 0.4f;
    platform::Ref<platform::GameObject> LootContactFX;
    platform::Ref<platform::GameObject> LootTapFX;
    platform::Ref<platform::GameObject> LastDoorOpenedFX;
    float LimbLockBaseSpeed = 10;
    float LimbLockSpeedMultiplier = 1.5f;
    platform::MaterialPtr DisabledSectorMaterial;
    platform::MaterialPtr SectorBlinkMaterial;
    platform::MaterialPtr SectorErrorMaterial;
    platform::MaterialPtr ButtonBlinkMaterial;
    platform::MaterialPtr ButtonErrorMaterial;
    int BonusLevelsEveryN = 5;
    bool SkipLoading = false;
    bool NoLevelProgression = false;
    bool InfoDisplay = true;
    float CollectionRewardOffset = -50;

    // Haptic feedback on or off: the player's choice, kept in the store so it
    // survives restarts (on until the player turns it off).
    static constexpr const char* kVibrationKey = "vibration";
    bool Vibration() const { return VibrationStored(); }
    void SetVibration(bool on);
    // The same switch without a Settings object (class-wide callers).
    static bool VibrationStored();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Fields(platform::FieldTable<Settings>& t);

    // What the W, D and M development shortcuts do: the level flow sits
    // above this layer and plugs them in when its game manager wakes.
    struct LevelShortcuts {
        std::function<void()> completeLevel;    // W
        std::function<void()> catchPlayer;      // D
        std::function<std::string()> modeName;  // M: written to the log
    };
    static LevelShortcuts& levelShortcuts();
};

}  // namespace Gameplay
