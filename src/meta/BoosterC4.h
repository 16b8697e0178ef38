#pragma once
// The flying C4 charge: made by the booster at the camera, it flies to the
// stage's charge point, blinks its lamp ever faster, explodes `timeBlink`
// seconds after arrival and opens the stage it was launched at (only that
// one: a stage finished meanwhile, or a level left behind, opens nothing).
// It goes without exploding once the level-complete screen shows.
#include "level/BaseActivator.h"
#include "level/Level.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Boosters {

class BoosterC4 : public platform::Component {
    BREAKIN_COMPONENT(BoosterC4)
public:
    float speed = 2;      // world units per second
    float timeBlink = 2;  // arrival to explosion
    platform::Ref<platform::GameObject> explosionEffect;
    float timeAfterExplosion = 2;  // explosion to removal
    platform::Ref<platform::GameObject> lamp;
    float timeSpeedBlink = 0.4f;   // current gap between lamp toggles
    float timeAccelBlink = 0.04f;  // each gap this much shorter than the last
    float curTimeBlink = 0;
    bool isBlink = false;
    bool isMove = true;
    bool isShowLamp = true;
    platform::Ref<platform::GameObject> target;

    static void Fields(platform::FieldTable<BoosterC4>& t) {
        t.Add("speed", &BoosterC4::speed)
            .Add("timeBlink", &BoosterC4::timeBlink)
            .Add("explosionEffect", &BoosterC4::explosionEffect)
            .Add("timeAfterExplosion", &BoosterC4::timeAfterExplosion)
            .Add("lamp", &BoosterC4::lamp)
            .Add("timeSpeedBlink", &BoosterC4::timeSpeedBlink)
            .Add("timeAccelBlink", &BoosterC4::timeAccelBlink);
    }

    // Lamp toggles below this gap stay at it: the lamp keeps blinking
    // visibly however long the wait is set.
    static constexpr float kShortestBlink = 0.04f;
    static constexpr float kArriveDistance = 0.05f;
    static constexpr float kTiltDegrees = 155;

    bool IsExploded() const { return exploded_; }

    void Awake() override;
    void Update() override;

private:
    void ToggleLamp();
    void Explode();
    bool LevelCompleteShown() const;

    // The stage the charge was launched at.
    platform::Ref<Game::Level> level_;
    platform::Ref<Game::BaseActivator> stage_;
    int stageIndex_ = -1;
    bool exploded_ = false;
};

}  // namespace Gameplay::Boosters
