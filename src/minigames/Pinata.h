#pragma once
// The piñata game. A piñata of breakable parts hangs in the scene and the
// player swings a hammer at it. A hard enough hit knocks off the part that
// is weakest where it lands (nearness times strength); once only parts of
// one strength are left, the next hit bursts it: confetti, and the reward
// hidden inside rises to the show point and is paid.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

class BonusLevel;
class PinataPart;

class Pinata : public platform::Component {
    BREAKIN_COMPONENT(Pinata)
public:
    int32_t damageLayer = 23;
    platform::EventHook onBreakOff;
    platform::Ref<platform::GameObject> breakEffect;
    float breakThreshold = 0.5f;
    platform::Ref<platform::GameObject> HitFX;
    platform::Ref<platform::GameObject> HitText;
    platform::Ref<platform::GameObject> RewardOrigin;
    platform::Ref<platform::GameObject> myReward;
    bool isGameEnded = false;
    bool isGotReward = false;
    platform::Ref<platform::GameObject> ShowPoint;
    platform::Ref<BonusLevel> myBonusClass;
    platform::Ref<platform::GameObject> ConfettiLeft, ConfettiRight;

    static void Fields(platform::FieldTable<Pinata>& t) {
        t.Add("damageLayer", &Pinata::damageLayer)
            .Add("onBreakOff", &Pinata::onBreakOff)
            .Add("breakEffect", &Pinata::breakEffect)
            .Add("breakThreshold", &Pinata::breakThreshold)
            .Add("HitFX", &Pinata::HitFX)
            .Add("HitText", &Pinata::HitText)
            .Add("RewardOrigin", &Pinata::RewardOrigin)
            .Add("ShowPoint", &Pinata::ShowPoint)
            .Add("myBonusClass", &Pinata::myBonusClass)
            .Add("ConfettiLeft", &Pinata::ConfettiLeft)
            .Add("ConfettiRight", &Pinata::ConfettiRight);
    }
    static void Methods(platform::MethodTable<Pinata>& m) { m.Add("GameEnd", &Pinata::GameEnd); }

    void PlaceReward(platform::GameObject* reward);
    void HitTextSetActive(bool isActive);
    void GameEnd();

    // All parts left share one strength (also none or one left).
    bool IsBroken() const;
    // The part a hit at `point` knocks off: smallest distance x strength,
    // the earlier child on a tie; null when there is none.
    PinataPart* WeakestPartFor(const platform::Vec3& point) const;
    int PartsLeft() const;
    // A hit from the damage layer at `point` with impulse magnitude
    // `impulse` (what a contact does).
    void Hit(int layer, const platform::Vec3& point, float impulse);

    void OnCollisionEnter(const platform::Collision& collision) override;
    void Update() override;

private:
    void Burst();
    void BreakOffAll();
    bool paidWon_ = false;
};

class PinataPart : public platform::Component {
    BREAKIN_COMPONENT(PinataPart)
public:
    static constexpr float TIME_TO_DESTROY = 100;

    platform::Ref<platform::Collider> partCollider;
    int32_t breakDamage = 1;

    static void Fields(platform::FieldTable<PinataPart>& t) {
        t.Add("partCollider", &PinataPart::partCollider)
            .Add("breakDamage", &PinataPart::breakDamage);
    }

    void BreakOff();
    bool IsBrokenOff() const { return brokenOff_; }

    void Start() override;

private:
    bool brokenOff_ = false;
};

// Puts the reward inside the piñata and shows the hit prompt at start.
class PinataSettings : public platform::Component {
    BREAKIN_COMPONENT(PinataSettings)
public:
    platform::Ref<platform::GameObject> Reward;
    platform::Ref<Pinata> MinigameBase;

    static void Fields(platform::FieldTable<PinataSettings>& t) {
        t.Add("Reward", &PinataSettings::Reward).Add("MinigameBase", &PinataSettings::MinigameBase);
    }

    void Start() override;
};

// On the hammer of this game: a thud and a pulse on every contact.
class HammerToolPinata : public platform::Component {
    BREAKIN_COMPONENT(HammerToolPinata)
public:
    void OnCollisionEnter(const platform::Collision& collision) override;
};
