/*
 * Moves a won prize out of its minigame with chains of tweens, while Update turns and brightens
 * the halo behind it. The halo is hidden on enable, and a fly-out shows it, which is what starts
 * the brightening. The puzzle box and piñata chains end by reporting back to their game; the vase
 * and rope ones only animate. Objects may be destroyed while a chain runs, so the callbacks hold
 * Refs and check them before going on.
 */
#include "minigames/MinigameReward.h"

#include <algorithm>

#include "minigames/BonusLevel.h"
#include "minigames/Pinata.h"
#include "minigames/RewardCatcher.h"
#include "minigames/VaseObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(MinigameReward)

using platform::Ease;
using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

template <class T>
T* InSelfOrParents(GameObject& go) {
    if (T* t = go.GetComponent<T>()) return t;
    return go.GetComponentInParent<T>();
}

void ShowHalo(MinigameReward& reward) {
    if (GameObject* bg = reward.MyBG.Get()) bg->SetActive(true);
}

}  // namespace

void MinigameReward::OnEnable() {
    // Only the halo is hidden; BGTransparency is kept, so a halo shown again goes on from the
    // brightness it had reached.
    if (GameObject* bg = MyBG.Get()) bg->SetActive(false);
}

platform::Color MinigameReward::HaloColor() const {
    // The last step in Update usually overshoots, for example 0.98 plus 0.03 gives 1.01, so the
    // value is clamped before it becomes a colour.
    const float t = std::clamp(BGTransparency, 0.0f, 1.0f);
    return platform::Color{t, t, t, 1};
}

void MinigameReward::Update() {
    GameObject* bg = MyBG.Get();
    if (!bg) return;
    // A fixed step per frame, as the halo has always turned.
    bg->transform().Rotate(Vec3(0, 0, -2 * platform::Time::timeScale()));
    // A hidden halo still turns but does not brighten, so the fade begins when it is first shown.
    if (!bg->activeInHierarchy()) return;
    // The ray list belongs to one halo object. When MyBG points to another, the list is searched
    // again and blended_ is cleared so that the new halo gets painted.
    if (raysOf_.Get() != bg) {
        raysOf_ = bg;
        rays_.clear();
        for (auto* mesh : bg->GetComponentsInChildren<platform::MeshRenderer>(true))
            rays_.emplace_back(mesh);
        blended_ = false;
    }
    // Once white it stays white: nothing to paint again.
    if (blended_ && BGTransparency >= 1) return;
    const platform::Color c = HaloColor();
    if (auto* sprite = bg->GetComponent<platform::SpriteRenderer>()) sprite->color = c;
    // A halo made of meshes (rays) takes the same blend as a tint.
    for (const auto& ray : rays_)
        if (platform::MeshRenderer* mesh = ray.Get()) mesh->SetInstanceColor(c);
    // This tests the value just painted, before the step below. With a change time of 1 and frames
    // of 0.25 s the halo is painted at 0, 0.25, 0.5, 0.75 and 1, and only then does the early
    // return take over.
    blended_ = BGTransparency >= 1;
    // A change time of zero or less would divide by zero or darken the halo, so it jumps to white
    // on the next frame instead.
    if (transparencyChangeTime > 0)
        BGTransparency += platform::Time::deltaTime() / transparencyChangeTime;
    else
        BGTransparency = 1;
}

// Works on the reward found on the colliding object, not on the one it is called on. A collision
// with no reward on it or below it changes nothing.
void MinigameReward::AnimateOutOfPuzzleBox(RewardCatcher& myPillow,
                                           const platform::Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    MinigameReward* found = other->GetComponent<MinigameReward>();
    if (!found) found = other->GetComponentInChildren<MinigameReward>(true);
    if (!found) return;
    GameObject* reward = &found->gameObject();
    ShowHalo(*found);
    // Collider and body are quieted first, so that physics does not pull against the tweens that
    // now set the position.
    if (auto* col = InSelfOrParents<platform::Collider>(*reward)) col->SetEnabled(false);
    if (auto* body = InSelfOrParents<platform::Rigidbody>(*reward)) {
        body->SetUseGravity(false);
        body->Sleep();
    }
    if (auto* r = other->GetComponent<platform::RendererComponent>()) r->SetEnabled(false);

    platform::Ref<RewardCatcher> catcher(&myPillow);
    // Each point is looked up when its leg starts, so a fly point that moves meanwhile is
    // followed. An unset point falls back to the catcher's own position.
    auto pointOf = [catcher](int i) -> Vec3 {
        RewardCatcher* c = catcher.Get();
        if (!c) return Vec3(0);
        const platform::Ref<GameObject>& p =
            i == 1 ? c->FlyPoint1 : (i == 2 ? c->FlyPoint2 : c->FlyPoint3);
        return p ? p->transform().position() : c->transform().position();
    };
    auto pay = [catcher] {
        RewardCatcher* c = catcher.Get();
        RewardCatcherSource* game = c ? c->MyMinigame.Get() : nullptr;
        if (!game) return;
        // The payout comes before OnGameWon, because the win leaves the bonus level and
        // deactivates its root.
        game->GetReward();
        if (BonusLevel* bonus = game->CatcherBonusLevel()) bonus->OnGameWon();
    };
    platform::Ref<GameObject> self(reward);
    // The legs run one after another: 1 s of delay, then 0.5, 0.5 and 1.5 s, so pay runs about 3.5
    // s after the hit.
    Tween::Move(reward, pointOf(1), 0.5f).SetDelay(1).SetOnComplete([self, pointOf, pay] {
        GameObject* r = self.Get();
        if (!r) return;
        Tween::Move(r, pointOf(2), 0.5f).SetOnComplete([self, pointOf, pay] {
            GameObject* r2 = self.Get();
            if (!r2) return;
            Tween::Move(r2, pointOf(3), 1.5f).SetOnComplete(pay);
        });
    });
}

void MinigameReward::AnimateOutOfVase(VaseObject& myVase) {
    ShowHalo(*this);
    GameObject* self = &gameObject();
    Tween::Scale(self, Vec3(1.5f), 2);
    const Vec3 show = myVase.RewardShow ? myVase.RewardShow->transform().position()
                                        : self->transform().position();
    platform::Ref<GameObject> back = myVase.RewardStart;
    platform::Ref<GameObject> me(self);
    // Growing and moving start together; the size is reached after 2 s, the show point after 3 s,
    // and then the prize takes 1.5 s to reach RewardStart.
    Tween::Move(self, show, 3).SetEase(Ease::OutBack).SetOnComplete([me, back] {
        GameObject* r = me.Get();
        GameObject* to = back.Get();
        if (r && to) Tween::Move(r, to->transform().position(), 1.5f).SetEase(Ease::InBack);
    });
}

void MinigameReward::AnimateOutOfPinata(Pinata& myPinata) {
    ShowHalo(*this);
    GameObject* origin = myPinata.RewardOrigin.Get();
    if (!origin) return;
    platform::Ref<GameObject> originRef(origin);
    // Physics keeps the origin for the first 2 s. Its collider and body go as the delayed move
    // below begins, so the two do not compete for the position.
    Tween::DelayedCall(origin, 2, [originRef] {
        GameObject* o = originRef.Get();
        if (!o) return;
        if (auto* col = o->GetComponent<platform::Collider>()) col->SetEnabled(false);
        if (auto* body = o->GetComponent<platform::Rigidbody>())
            platform::Engine::Get().Destroy(body);
    });
    Tween::Scale(&gameObject(), Vec3(1.5f), 2);
    const Vec3 show = myPinata.ShowPoint ? myPinata.ShowPoint->transform().position()
                                         : origin->transform().position();
    platform::Ref<Pinata> pinata(&myPinata);
    Tween::Move(origin, show, 3)
        .SetDelay(2)
        .SetEase(Ease::OutBack)
        .SetOnComplete([originRef, pinata, show] {
            GameObject* o = originRef.Get();
            if (!o) return;
            // The end comes about 6.5 s after the start: 2 s of delay, 3 s of movement and 1.5 s
            // at the show point.
            Tween::DelayedCall(o, 1.5f, [pinata] {
                if (Pinata* p = pinata.Get()) p->GameEnd();
            });
            // Holds it at the show point against anything that nudges it.
            Tween::Move(o, show, 300);
        });
}

void MinigameReward::AnimateOutOfRope(GameObject* prize, GameObject* curReward) {
    ShowHalo(*this);
    if (prize) {
        if (auto* body = prize->GetComponent<platform::Rigidbody>())
            platform::Engine::Get().Destroy(body);
    }
    if (GameObject* sprite = MySprite.Get()) Tween::RotateLocal(sprite, Vec3(0, -180, 0), 4);
    if (curReward) {
        const Vec3 at = curReward->transform().position();
        // The ping-pong swings between the present position and half a unit above it; a loop count
        // of -1 has no end.
        Tween::Move(curReward, at + Vec3(0, 0.5f, 0), 2)
            .SetEase(Ease::InOutSine)
            .SetLoopPingPong(-1);
    }
}
