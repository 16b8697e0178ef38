/*
 * Runs the vase game as a chain of delayed calls and tween callbacks: build the row, play the
 * intro, shuffle, then wait for taps. Update turns a tap into Pick, which aims the hammer, and
 * Smash opens the vase once the hammer arrives. The first opening stops picking and leads to the
 * continue dialog; a rewarded ad turns picking back on through the "Vases" benefit. RewardsLeft
 * drives the ending: at zero, Update sets gameEnded and schedules GameEnd, which reports the win.
 * Callbacks hold a Ref and check it again before use, since the game may be gone by then.
 */
#include "minigames/VasesMinigame.h"

#include <fmt/format.h>

#include "foundation/DevMode.h"
#include "foundation/Player.h"
#include "meta/RewardsManager.h"
#include "minigames/BonusLevel.h"
#include "minigames/BonusLevelComplete.h"
#include "minigames/MinigameReward.h"
#include "minigames/MinigamesManager.h"
#include "minigames/VaseObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererComponent.h"
#include "platform/tween/Tween.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(VasesMinigame)
BREAKIN_REGISTER_COMPONENT(VaseObject)

using Common::Analytics::ProxyAnalytics;
using platform::Ease;
using platform::GameObject;
using platform::Ref;
using platform::Tween;
using platform::Vec3;

namespace {

// Unset references are skipped, so callers can pass optional scene objects without a check of
// their own.
void Show(const Ref<GameObject>& ref, bool on) {
    if (GameObject* go = ref.Get()) go->SetActive(on);
}

// Looks on the collider's own object first, then up its parents, so a pick collider may sit on a
// child of the vase.
VaseObject* VaseOf(const platform::RaycastHit& hit) {
    platform::Collider* c = hit.collider();
    if (!c) return nullptr;
    if (auto* v = c->gameObject().GetComponent<VaseObject>()) return v;
    return c->gameObject().GetComponentInParent<VaseObject>();
}

}  // namespace

// The benefit callback looks the game up through Instance instead of capturing this, so a second
// copy that registers it again before Start destroys it still leaves the callback pointing at the
// surviving game.
void VasesMinigame::Awake() {
    if (!Instance) Instance = this;
    AdvModule::SetBenefit("Vases", [](platform::Component*) {
        if (VasesMinigame* game = Instance.Get()) game->ContinuePicking();
    });
}

void VasesMinigame::OnDestroy() {
    // A duplicate destroyed by Start must leave here, or it would unhook the ad benefit of the
    // game that stays.
    if (Instance.Get() != this) return;
    Instance.Reset();
    AdvModule::SetBenefit("Vases", nullptr);
}

void VasesMinigame::Start() {
    if (Instance.Get() != this) {
        platform::Engine::Get().Destroy(&gameObject());
        return;
    }
    myBonusClass = gameObject().GetComponentInParent<BonusLevel>();
    if (GameObject* hammer = HammerGO.Get()) hammerRest_ = hammer->transform().localPosition();
    Show(BonusDialog, false);
    Show(PickText, false);
    GenerateVases();
    // Counted from the vases actually built, so a missing template or root gives 0 and takes the
    // exit below.
    RewardsLeft = static_cast<int32_t>(VasesList.size());
    if (VasesList.empty()) {
        // Nothing to win: leave without marking the bonus level won.
        platform::Log::Error("VasesMinigame: no rewards to put in vases; the bonus level is left");
        // Set before leaving because RewardsLeft is 0 here: without it Update would schedule
        // GameEnd and report a win.
        gameEnded = true;
        if (MinigamesManager* m = MinigamesManager::Instance.Get()) m->ExitMinigame();
        return;
    }
    if (VasesList.size() == 1) {
        // No partner to swap with: the one vase waits to be picked.
        Tween::DelayedCall(&gameObject(), 4, [self = Ref<VasesMinigame>(this)] {
            if (VasesMinigame* g = self.Get()) g->StartPicking();
        });
        return;
    }
    // The intro of vase i ends 4.5 + 0.45 * i seconds after its creation. The sixth vase (i = 5)
    // is done at 6.75 s, just inside this wait, so a longer row or slower tweens need a longer
    // delay.
    Tween::DelayedCall(&gameObject(), 7, [self = Ref<VasesMinigame>(this)] {
        if (VasesMinigame* g = self.Get()) g->ShuffleVases();
    });
}

// Builds one vase per entry of RewardsList, in the same order, and queues its intro: slide in,
// lift the reward to RewardShow, then drop it to RewardInner while it shrinks to a quarter.
void VasesMinigame::GenerateVases() {
    GameObject* tmpl = Vase.Get();
    GameObject* root = ActiveRoot.Get();
    const size_t n = RewardsList.size();
    if (!tmpl || !root) {
        platform::Log::Error("VasesMinigame: the vase template or its root is missing");
        return;
    }
    if (n < 2)
        platform::Log::Error(
            fmt::format("VasesMinigame: {} reward(s); the game needs at least two to shuffle", n));
    auto& engine = platform::Engine::Get();
    for (size_t i = 0; i < n; ++i) {
        GameObject* vaseGo = engine.Instantiate(*tmpl, &root->transform());
        vaseGo->SetActive(true);
        // The row spans -1 ... +1 about the root (one vase sits in the middle).
        const float x = n > 1 ? -1 + static_cast<float>(i) * 2 / static_cast<float>(n - 1) : 0;
        Vec3 p = vaseGo->transform().localPosition();
        // Starts 5 units to the side of its final place; the slide below brings it back to x.
        // Three vases end at -1, 0 and 1.
        p.x = x + 5;
        vaseGo->transform().SetLocalPosition(p);
        VasesList.emplace_back(vaseGo);
        auto* vase = vaseGo->GetComponent<VaseObject>();
        GameObject* rewardTmpl = RewardsList[i].Get();
        // The vase is already in VasesList, so indices and the count still match RewardsList; it
        // just gets no reward and no intro.
        if (!vase || !rewardTmpl || !vase->RewardStart) continue;
        GameObject* reward = engine.Instantiate(*rewardTmpl, &vase->RewardStart->transform());
        reward->transform().SetLocalPosition(Vec3(0));
        reward->SetActive(true);
        vase->MyRewardObject = reward;

        const float fi = static_cast<float>(i);
        Ref<VaseObject> vref(vase);
        Tween::MoveLocal(vaseGo, Vec3(x, p.y, p.z), 1.5f)
            .SetEase(Ease::OutQuint)
            .SetDelay(0.5f + 0.15f * fi)
            .SetOnComplete([vref, fi] {
                VaseObject* v = vref.Get();
                GameObject* r = v ? v->MyRewardObject.Get() : nullptr;
                if (!r || !v->RewardShow) return;
                // The target is read when the slide has finished, because RewardShow moves along
                // with the vase.
                Tween::Move(r, v->RewardShow->transform().position(), 1.5f)
                    .SetEase(Ease::OutBack)
                    .SetDelay(0.15f * fi)
                    .SetOnComplete([vref, fi] {
                        VaseObject* v2 = vref.Get();
                        GameObject* r2 = v2 ? v2->MyRewardObject.Get() : nullptr;
                        if (!r2 || !v2->RewardInner) return;
                        Tween::Move(r2, v2->RewardInner->transform().position(), 0.5f)
                            .SetEase(Ease::InBack)
                            .SetDelay(0.5f + 0.15f * fi);
                        Tween::Scale(r2, Vec3(0.25f), 0.5f).SetDelay(0.5f + 0.15f * fi);
                    });
            });
    }
}

int32_t VasesMinigame::GetRNDVase() const {
    // 0 is no valid index for an empty list, so callers that index with the result must check the
    // size first.
    if (VasesList.empty()) return 0;
    return platform::Random::Range(0, static_cast<int>(VasesList.size()));
}

// Swaps two vases by hanging both on Origin, placed at their midpoint, and turning it half a
// circle. The completion callback calls this method again until shuffleToGo reaches -1, and that
// last call starts the picking.
void VasesMinigame::ShuffleVases() {
    GameObject* origin = Origin.Get();
    GameObject* root = ActiveRoot.Get();
    if (!origin || !root || VasesList.size() < 2) {
        if (!pickingVase && RewardsLeft > 0 && !gameEnded) StartPicking();
        return;
    }
    // Only the first call of a shuffle fills the counter; the calls from the callback find
    // isShuffling set and keep counting down.
    if (!isShuffling) {
        isShuffling = true;
        shuffleToGo = ShuffleIterations;
    }
    const int32_t a = GetRNDVase();
    int32_t b = GetRNDVase();
    // Ends only because the size check above guarantees at least two vases.
    while (b == a)
        b = GetRNDVase();
    GameObject* va = VasesList[static_cast<size_t>(a)].Get();
    GameObject* vb = VasesList[static_cast<size_t>(b)].Get();
    if (!va || !vb) return;
    // The midpoint is taken from local positions, so both vases and Origin need to share the same
    // parent space. Vases at x = -1 and 0 put Origin at -0.5, and the half turn carries each to
    // the other's place.
    origin->transform().SetLocalPosition(
        (va->transform().localPosition() + vb->transform().localPosition()) * 0.5f);
    origin->transform().SetLocalEulerAngles(Vec3(0));
    va->transform().SetParent(&origin->transform(), true);
    vb->transform().SetParent(&origin->transform(), true);
    // Kept as indices in members so the callback can find the pair again.
    pairA_ = a;
    pairB_ = b;
    if (shuffleToGo == -1) {
        // The last pair goes back under the root too, so a later shuffle
        // takes its midpoint in one frame.
        va->transform().SetParent(&root->transform(), true);
        vb->transform().SetParent(&root->transform(), true);
        isShuffling = false;
        StartPicking();
        return;
    }
    for (GameObject* v : {va, vb})
        if (auto* vo = v->GetComponent<VaseObject>(); vo && vo->MyRewardObject)
            Tween::RotateLocal(vo->MyRewardObject.Get(), Vec3(0, 180, 0), 0.001f);
    Ref<VasesMinigame> self(this);
    // The time shrinks with the counter: from 5 the turns take 0.75, 0.6, 0.45, 0.3, 0.15 and 0
    // seconds, which makes six turns for ShuffleIterations = 5.
    Tween::RotateLocal(origin, Vec3(0, 180, 0), static_cast<float>(shuffleToGo) * 0.15f)
        .SetOnComplete([self] {
            VasesMinigame* g = self.Get();
            if (!g) return;
            GameObject* o = g->Origin.Get();
            GameObject* r = g->ActiveRoot.Get();
            for (int32_t i : {g->pairA_, g->pairB_})
                if (GameObject* v = g->VasesList[static_cast<size_t>(i)].Get(); v && r)
                    v->transform().SetParent(&r->transform(), true);
            // Must follow the reparenting: turned back while the vases still hang on it, Origin
            // would carry them to their old places.
            if (o) o->transform().SetLocalEulerAngles(Vec3(0));
            --g->shuffleToGo;
            g->ShuffleVases();
        });
}

void VasesMinigame::StartPicking() {
    pickingVase = true;
    if (GameObject* text = PickText.Get()) {
        text->SetActive(true);
        // Picking can start more than once, so the old endless pulse is cancelled and the scale
        // reset before a new one begins.
        Tween::Cancel(text);
        text->transform().SetLocalScale(Vec3(1));
        Tween::Scale(text, Vec3(1.25f), 1).SetEase(Ease::InOutSine).SetLoopPingPong(-1);
    }
}

VaseObject* VasesMinigame::VaseAt(const platform::Vec2& screen) const {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return nullptr;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(cam->ScreenPointToRay(screen), hit, 10000,
                                    platform::LayerMask::Of(kVaseLayer).value))
        return nullptr;
    return VaseOf(hit);
}

void VasesMinigame::Update() {
    if (gameEnded) return;
    if (Common::DevMode::Enabled() && platform::Input::GetKeyDown(platform::Key::Q)) ShuffleVases();
    if (platform::Input::PointerDown() && pickingVase) Pick(platform::Input::PointerPosition());
    // gameEnded makes this run once. GameEnd tests ended_ instead, so it can still do its work
    // when the delay is over.
    if (RewardsLeft == 0) {
        gameEnded = true;
        Tween::DelayedCall(&gameObject(), 4.5f, [self = Ref<VasesMinigame>(this)] {
            if (VasesMinigame* g = self.Get()) g->GameEnd();
        });
    }
}

// Needs two hits along the same ray: the vase layer decides what is opened, the surface layer
// where the hammer lands.
void VasesMinigame::Pick(const platform::Vec2& screen) {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    const platform::Ray ray = cam->ScreenPointToRay(screen);
    platform::RaycastHit vaseHit;
    if (!platform::Physics::Raycast(ray, vaseHit, 10000, platform::LayerMask::Of(kVaseLayer).value))
        return;
    VaseObject* vase = VaseOf(vaseHit);
    if (!vase) return;
    // Remembered for Smash, which runs only when the hammer arrives.
    picked_ = vase;
    GameObject* pivot = HammerRotationGO.Get();
    if (pivot) {
        Tween::Cancel(hammerRotate);
        const platform::Quat q = pivot->transform().rotation();
        rotationVector = Vec3(-45, q.y, q.z);
        hammerRotate = Tween::RotateLocal(pivot, rotationVector, 0.01f).id();
    }
    platform::RaycastHit surface;
    if (!platform::Physics::Raycast(ray, surface, 10000,
                                    platform::LayerMask::Of(kSurfaceLayer).value))
        return;  // the hammer winds up and strikes nothing
    hitInfo = surface;
    GameObject* hammer = HammerGO.Get();
    Tween::Cancel(hammerMove);
    Ref<VasesMinigame> self(this);
    // Without a hammer there is no flight to wait for, so the vase opens at once.
    if (!hammer) {
        Smash();
        return;
    }
    const float d = glm::length(hammer->transform().position() - surface.point);
    hammerMove = Tween::Move(hammer, surface.point, d * platform::Time::deltaTime() * 2.5f)
                     .SetOnComplete([self] {
                         if (VasesMinigame* g = self.Get()) g->Smash();
                     })
                     .id();
}

void VasesMinigame::Smash() {
    VaseObject* vase = picked_.Get();
    if (!vase || gameEnded) return;
    // Cleared so that one pick opens one vase and lowers RewardsLeft once.
    picked_.Reset();
    GameObject* root = ActiveRoot.Get();
    if (GameObject* fxTmpl = HammerFX.Get(); fxTmpl && root) {
        GameObject* fx = platform::Engine::Get().Instantiate(*fxTmpl, &root->transform());
        fx->transform().SetPosition(hitInfo.point);
        fx->SetActive(true);
        if (auto* ps = fx->GetComponent<platform::ParticleSystem>()) ps->Play();
        platform::Engine::Get().Destroy(fx, 3);
    }
    // The vase's own body and paint go; the reward inside stays.
    GameObject* reward = vase->MyRewardObject.Get();
    for (auto* r : vase->gameObject().GetComponentsInChildren<platform::RendererComponent>(true))
        if (!reward || !r->gameObject().transform().IsChildOf(&reward->transform()))
            r->SetEnabled(false);
    // The count relies on this: an open vase that still took taps would lower RewardsLeft again.
    for (auto* c : vase->gameObject().GetComponentsInChildren<platform::Collider>(true))
        if (!reward || !c->gameObject().transform().IsChildOf(&reward->transform()))
            c->SetEnabled(false);

    Show(PickText, false);
    // A vase without a reward, or whose reward has no MinigameReward, still counts as opened but
    // gives nothing.
    if (MinigameReward* mr = reward ? reward->GetComponent<MinigameReward>() : nullptr) {
        mr->AnimateOutOfVase(*vase);
        if (BonusLevelComplete* list = BonusLevelComplete::Instance.Get())
            list->AddReward(mr->MyImage.Get());
        Gameplay::Rewards::RewardsManager::GiveReward(mr->MyReward);
    }
    --RewardsLeft;
    const int level = Player::Instance().CurrentLevel();
    // RewardsLeft is already lowered, so with three rewards the first opening gives 3 - 2 = 1.
    // Later openings leave pickingVase on, so one continue unlocks all the remaining vases.
    if (OpenedCount() == 1) {
        pickingVase = false;
        Tween::DelayedCall(&gameObject(), 4.5f, [self = Ref<VasesMinigame>(this)] {
            VasesMinigame* g = self.Get();
            // With every vase open the game is ending: no offer for more.
            if (!g || g->RewardsLeft == 0 || g->ended_) return;
            // Picking may have been switched on again during the wait, for example by a shuffle
            // started with the developer key.
            g->pickingVase = false;
            Show(g->BonusDialog, true);
        });
        ProxyAnalytics::EventBonusVasesGetReward(level);
    } else {
        ProxyAnalytics::EventBonusVasesGetFullReward(level);
    }
    if (GameObject* pivot = HammerRotationGO.Get()) {
        Tween::Cancel(hammerRotate);
        hammerRotate = Tween::RotateLocal(pivot, Vec3(-10, 0, 0), 1).SetEase(Ease::OutElastic).id();
    }
    // Out of the way of the prize once the strike has landed.
    if (GameObject* hammer = HammerGO.Get()) {
        Tween::Cancel(hammerMove);
        hammerMove = Tween::MoveLocal(hammer, hammerRest_, 0.6f)
                         .SetDelay(0.5f)
                         .SetEase(Ease::InOutQuad)
                         .id();
    }
}

void VasesMinigame::RequestAD() {
    AdvModule* ads = AdvModule::Instance.Get();
    if (!ads || !ads->IsRewardedReady()) return;  // the dialog stays
    // The name must match the one registered in Awake, since that is how the ad's benefit finds
    // ContinuePicking.
    ads->ShowRewardedAd("Vases");
}

void VasesMinigame::ContinuePicking() {
    Show(BonusDialog, false);
    if (RewardsLeft > 0 && !ended_) StartPicking();
}

// Reached from the delayed call in Update and by name through the method table, so ended_ is set
// before the win is reported and a second call only hides the dialog.
void VasesMinigame::GameEnd() {
    Show(BonusDialog, false);
    if (ended_) return;
    ended_ = true;
    gameEnded = true;
    pickingVase = false;
    if (BonusLevel* bonus = myBonusClass.Get()) bonus->OnGameWon();
}
