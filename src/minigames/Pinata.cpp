/*
 * Turns hammer contacts into lost parts, then a burst, then a paid reward. A contact on
 * damageLayer reaches Hit, which detaches one PinataPart or, once IsBroken holds, calls Burst.
 * Burst frees RewardOrigin with the prize copy on it, starts the prize's own animation and sets
 * isGameEnded, after which Hit ignores contacts and Update turns the origin. GameEnd pays and
 * reports the win. PinataSettings has to place the prize before the burst, or there is none to
 * show or pay.
 */
#include "minigames/Pinata.h"

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "feedback/GameFeedback.h"
#include "foundation/Player.h"
#include "meta/RewardsManager.h"
#include "minigames/BonusLevel.h"
#include "minigames/BonusLevelComplete.h"
#include "minigames/MinigameReward.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Pinata)
BREAKIN_REGISTER_COMPONENT(PinataPart)
BREAKIN_REGISTER_COMPONENT(PinataSettings)
BREAKIN_REGISTER_COMPONENT(HammerToolPinata)

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

// Only direct children count, in child order, which is what settles ties in WeakestPartFor. The
// list is a snapshot, so callers may detach parts while they walk it.
std::vector<PinataPart*> AttachedParts(const GameObject& body) {
    std::vector<PinataPart*> parts;
    for (platform::Transform* child : body.transform().children())
        if (auto* part = child->gameObject().GetComponent<PinataPart>();
            part && !child->gameObject().IsDestroying())
            parts.push_back(part);
    return parts;
}

void PlayEffect(GameObject* go) {
    if (!go) return;
    // The copy may come from an inactive template, so it is switched on before its particles play.
    go->SetActive(true);
    if (auto* ps = go->GetComponent<platform::ParticleSystem>()) ps->Play(true);
}

}  // namespace

// ---- parts ----

void PinataPart::Start() {
    if (!partCollider) partCollider = gameObject().GetComponent<platform::Collider>();
    // Attached, the part is the piñata's: the body's own collider takes the hits.
    if (auto* c = partCollider.Get(); c && !brokenOff_) c->SetEnabled(false);
}

void PinataPart::BreakOff() {
    if (brokenOff_) return;
    // Start reads this too, so a part knocked off before its Start keeps its collider on.
    brokenOff_ = true;
    if (!partCollider) partCollider = gameObject().GetComponent<platform::Collider>();
    if (auto* c = partCollider.Get()) c->SetEnabled(true);
    // Detached first, so the new body is not part of the piñata's.
    gameObject().transform().SetParent(nullptr, true);
    auto* body = gameObject().GetComponent<platform::Rigidbody>();
    if (!body) body = gameObject().AddComponent<platform::Rigidbody>();
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    body->AddForce(Vec3(0, 0, -2), platform::ForceMode::Impulse);
    platform::Engine::Get().Destroy(&gameObject(), TIME_TO_DESTROY);
}

// ---- settings ----

void PinataSettings::Start() {
    Pinata* pinata = MinigameBase.Get();
    if (!pinata) return;
    pinata->PlaceReward(Reward.Get());
    pinata->HitTextSetActive(true);
}

// ---- hammer ----

void HammerToolPinata::OnCollisionEnter(const platform::Collision&) {
    Gameplay::GameFeedback::PinataHit();
}

// ---- the piñata ----

void Pinata::PlaceReward(GameObject* reward) {
    GameObject* origin = RewardOrigin.Get();
    if (!reward || !origin) return;
    GameObject* copy = platform::Engine::Get().Instantiate(*reward, &origin->transform());
    copy->transform().SetLocalPosition(Vec3(0));
    copy->SetActive(true);
    // Kept for Burst, which animates this copy, and for GameEnd, which pays from it.
    myReward = copy;
}

void Pinata::HitTextSetActive(bool isActive) {
    GameObject* text = HitText.Get();
    if (!text) return;
    text->SetActive(isActive);
    if (!isActive) Tween::Cancel(text);
    Tween::Scale(text, Vec3(1.25f), 0.25f).SetEase(platform::Ease::InOutSine).SetLoopPingPong(-1);
}

int Pinata::PartsLeft() const {
    return static_cast<int>(AttachedParts(gameObject()).size());
}

// Compares each strength with the first part's: 2, 2, 2 counts as broken with three parts still
// on, 1, 2 does not. With no parts the loop body never runs, so front() is not touched and the
// answer is true.
bool Pinata::IsBroken() const {
    const auto parts = AttachedParts(gameObject());
    for (const PinataPart* p : parts)
        if (p->breakDamage != parts.front()->breakDamage) return false;
    return true;
}

PinataPart* Pinata::WeakestPartFor(const Vec3& point) const {
    PinataPart* best = nullptr;
    float bestValue = std::numeric_limits<float>::infinity();
    for (PinataPart* p : AttachedParts(gameObject())) {
        // The lowest value wins: a part 2 away with strength 1 scores 2, one 0.5 away with
        // strength 3 scores 1.5 and is chosen.
        const float v =
            glm::distance(point, p->transform().position()) * static_cast<float>(p->breakDamage);
        if (v < bestValue) {  // strictly less: the earlier child keeps a tie
            bestValue = v;
            best = p;
        }
    }
    return best;
}

void Pinata::OnCollisionEnter(const platform::Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    // With no contact points, the piñata's own position stands in for the place of the hit.
    const Vec3 point =
        collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    // The touching collider can sit on a child of the body with a layer of its own, so its layer
    // takes precedence.
    int layer = other->layer();
    if (platform::Collider* c = collision.collider()) layer = c->gameObject().layer();
    Hit(layer, point, glm::length(collision.impulse));
}

void Pinata::Hit(int layer, const Vec3& point, float impulse) {
    if (layer != damageLayer) return;
    // A burst piñata has nothing left to burst: a second burst would pay
    // and report the reward again.
    if (isGameEnded) return;
    // Tested before the impulse, so the bursting blow may be of any strength.
    if (IsBroken()) {
        Burst();
        return;
    }
    // The impulse has to exceed the threshold: at the default 0.5, a hit of exactly 0.5 does
    // nothing.
    if (impulse <= breakThreshold) return;
    PinataPart* part = WeakestPartFor(point);
    if (GameObject* fxTmpl = HitFX.Get()) {
        GameObject* fx =
            platform::Engine::Get().Instantiate(*fxTmpl, point, platform::Quat(1, 0, 0, 0));
        PlayEffect(fx);
        platform::Engine::Get().Destroy(fx, 3);
    }
    if (part) part->BreakOff();
}

void Pinata::BreakOffAll() {
    for (PinataPart* p : AttachedParts(gameObject()))
        p->BreakOff();
    // Raised for the burst as a whole; a part knocked off singly by Hit does not raise it.
    onBreakOff.Invoke();
}

void Pinata::Burst() {
    BreakOffAll();
    if (GameObject* fxTmpl = breakEffect.Get()) {
        GameObject* fx = platform::Engine::Get().Instantiate(*fxTmpl, transform().position(),
                                                             platform::Quat(1, 0, 0, 0));
        PlayEffect(fx);
        platform::Engine::Get().Destroy(fx, 5);
    }
    HitTextSetActive(false);
    if (GameObject* origin = RewardOrigin.Get()) {
        // The reward leaves the piñata's body to rise on its own.
        origin->transform().SetParent(transform().parent(), true);
        // Upright, whatever the swinging body's turn: it then tips over to
        // (90, 0, 0) without crossing an angle's wrap.
        origin->transform().SetRotation(platform::Quat(1, 0, 0, 0));
        auto* body = origin->GetComponent<platform::Rigidbody>();
        if (!body) body = origin->AddComponent<platform::Rigidbody>();
        // Without gravity the freed origin does not fall while the prize rises and Update turns
        // it.
        body->SetUseGravity(false);
        if (auto* c = origin->GetComponent<platform::Collider>()) c->SetEnabled(true);
    }
    if (GameObject* reward = myReward.Get())
        if (auto* mr = reward->GetComponent<MinigameReward>()) mr->AnimateOutOfPinata(*this);
    PlayEffect(ConfettiLeft.Get());
    PlayEffect(ConfettiRight.Get());
    isGameEnded = true;
    Common::Analytics::ProxyAnalytics::EventBonusPinataGetReward(Player::Instance().CurrentLevel());
}

void Pinata::Update() {
    if (!isGameEnded) return;
    GameObject* origin = RewardOrigin.Get();
    if (!origin) return;
    // Each frame closes a deltaTime share of the remaining angle: at 0.02, an x of 0 goes to 1.8,
    // then to about 3.56. The clamp keeps a long frame from overshooting the target.
    const float f = std::clamp(platform::Time::deltaTime(), 0.0f, 1.0f);
    const Vec3 e = origin->transform().eulerAngles();
    origin->transform().SetEulerAngles(e + (Vec3(90, 0, 0) - e) * f);
}

void Pinata::GameEnd() {
    if (!isGotReward) {
        // Set even when no reward is found, so a repeated call cannot pay twice.
        isGotReward = true;
        if (GameObject* reward = myReward.Get()) {
            if (auto* mr = reward->GetComponent<MinigameReward>()) {
                if (BonusLevelComplete* list = BonusLevelComplete::Instance.Get())
                    list->AddReward(mr->MyImage.Get());
                Gameplay::Rewards::RewardsManager::GiveReward(mr->MyReward);
            }
        }
    }
    if (BonusLevel* bonus = myBonusClass.Get()) bonus->OnGameWon();
}
