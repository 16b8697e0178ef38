/*
 * Runs the attempts of the ropes level. StartAttempt hangs a copy of the reward on the prize,
 * subscribes to the hooks of the current Ropes and turns the cutters on after a delay. Those hooks
 * lead either to WinSequence, which pays later, or to ShowRestart, which offers a fresh set-up.
 * ended_ keeps a lost attempt from being won and winStarted_ keeps a won one from being lost,
 * while attempt_ lets a delayed call notice that its attempt is over.
 */
#include "minigames/RopesMinigame.h"

#include "foundation/Player.h"
#include "meta/RewardsManager.h"
#include "minigames/BonusLevelComplete.h"
#include "minigames/MinigameReward.h"
#include "minigames/PrizeAnimation.h"
#include "minigames/RopesRope.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::RopesMinigame)

namespace Gameplay::Minigames {

using namespace platform;
using Common::Analytics::ProxyAnalytics;

namespace {
constexpr float kCuttersDelay = 1;
constexpr float kPayDelay = 4;
}  // namespace

Ropes* RopesMinigame::CurrentRopes() const {
    GameObject* m = minigame.Get();
    return m ? m->GetComponent<Ropes>() : nullptr;
}

void RopesMinigame::OnEnable() {
    // Every entry starts from a fresh set-up: one played before (and
    // skipped) has its ropes cut already.
    isFall = false;
    // The first entry plays the set-up already assigned; a copy is made only when that one was
    // played or is missing.
    if (played_ || !minigame) {
        if (GameObject* old = minigame.Get()) Engine::Get().DestroyImmediate(old);
        CreateMinigame();
    }
    if (GameObject* d = restartDialog.Get()) d->SetActive(false);
    StartAttempt();
}

void RopesMinigame::SetCutters(bool on) {
    if (auto* c = cutters.Get()) c->SetEnabled(on);
}

bool RopesMinigame::CuttersReady() const {
    const auto* c = cutters.Get();
    return c && c->enabled() && !ended_;
}

bool RopesMinigame::IsMidPlay() const {
    const Ropes* r = CurrentRopes();
    if (!r || ended_) return false;
    for (const Rope* rope : r->gameObject().GetComponentsInChildren<Rope>())
        if (rope->IsCut()) return true;
    return false;
}

void RopesMinigame::StartAttempt() {
    // Set before the check for Ropes, so even a start that fails makes the next entry replace the
    // set-up.
    played_ = true;
    ++attempt_;
    winStarted_ = false;
    ended_ = false;
    if (BonusLevel* b = bonusLevel.Get()) b->NewAttempt();
    Ropes* ropes = CurrentRopes();
    if (!ropes) {
        Log::Error("RopesMinigame: the rope set-up has no Ropes; nothing to play");
        return;
    }
    prize = ropes->prize;
    cutters = ropes->cutters;
    // The cutters stay off until the delayed call below, so an early tap cuts nothing.
    SetCutters(false);

    GameObject* p = prize.Get();
    GameObject* tmpl = reward.Get();
    if (p && tmpl) {
        // The copy is a child of the prize and swings with it. The template stays as it is, and
        // GetReward reads from it later.
        GameObject* copy = Engine::Get().Instantiate(*tmpl, &p->transform());
        copy->transform().SetLocalPosition(Vec3(0));
        copy->SetActive(true);
        curReward = copy;
        if (auto* mr = copy->GetComponent<MinigameReward>()) {
            if (GameObject* s = mr->MySprite.Get()) {
                s->transform().SetLocalScale(Vec3(0.5f));
                s->transform().SetLocalRotation(Quat(1, 0, 0, 0));
            }
            if (GameObject* bg = mr->MyBG.Get()) {
                bg->transform().SetLocalScale(Vec3(0.25f));
                bg->transform().SetLocalRotation(Quat(1, 0, 0, 0));
            }
            // The reward's fade takes as long as the prize's animation; a length of 0 keeps the
            // reward's own time.
            if (auto* anim = p->GetComponent<PrizeAnimation>())
                if (float len = anim->GetAnimationLength(); len > 0)
                    mr->transparencyChangeTime = len;
        }
    }
    // The hooks belong to this set-up, so each new copy needs them added again. They go by method
    // name and must match the names in Methods.
    ropes->onPrizeTouch.Add(this, "ShowHalo");
    ropes->onWin.Add(this, "WinSequence");
    ropes->onFail.Add(this, "MarkFall");
    ropes->onAlarm.Add(this, "ShowRestart");

    const int attempt = attempt_;
    // The captured number ties the call to its attempt. A restart 0.5 s into attempt 1 makes
    // attempt_ 2, so the first call finds 1 != 2 and leaves the cutters off until the second call,
    // a full second after the restart.
    Tween::DelayedCall(&gameObject(), kCuttersDelay, [self = Ref<RopesMinigame>(this), attempt] {
        RopesMinigame* g = self.Get();
        if (g && g->attempt_ == attempt && !g->ended_) g->SetCutters(true);
    });
}

void RopesMinigame::ShowHalo() {
    if (GameObject* r = curReward.Get())
        if (auto* mr = r->GetComponent<MinigameReward>())
            if (GameObject* bg = mr->MyBG.Get()) bg->SetActive(true);
}

void RopesMinigame::WinSequence() {
    // ended_ is also set by an alarm or a fall, so a prize that rolls on into the goal afterwards
    // wins nothing.
    if (winStarted_ || ended_) return;
    winStarted_ = true;
    ended_ = true;
    SetCutters(false);
    Log::Info("Ropes: the prize reached its goal");
    GameObject* r = curReward.Get();
    if (auto* mr = r ? r->GetComponent<MinigameReward>() : nullptr)
        mr->AnimateOutOfRope(prize.Get(), r);
    const int attempt = attempt_;
    // Payment waits for the reward's animation. A new attempt begun within these 4 seconds changes
    // attempt_, and the old payment is dropped.
    Tween::DelayedCall(&gameObject(), kPayDelay, [self = Ref<RopesMinigame>(this), attempt] {
        RopesMinigame* g = self.Get();
        if (!g || g->attempt_ != attempt) return;
        g->GetReward();
        if (BonusLevel* b = g->bonusLevel.Get()) b->OnGameWon();
    });
}

void RopesMinigame::GetReward() {
    GameObject* tmpl = reward.Get();
    auto* mr = tmpl ? tmpl->GetComponent<MinigameReward>() : nullptr;
    if (!mr) return;
    if (BonusLevelComplete* list = BonusLevelComplete::Instance.Get())
        list->AddReward(mr->MyImage.Get());
    Gameplay::Rewards::RewardsManager::GiveReward(mr->MyReward);
    ProxyAnalytics::EventBonusRopesGetReward(Player::Instance().CurrentLevel());
}

void RopesMinigame::MarkFall() {
    // A prize that drops on past the goal must not turn the win into a loss.
    if (winStarted_) return;  // the goal came first
    isFall = true;
    ShowRestart();
}

void RopesMinigame::ShowRestart() {
    if (winStarted_) return;
    // Set before the dialog is offered, so the delayed call can't turn the cutters back on behind
    // it.
    ended_ = true;
    SetCutters(false);
    BonusLevel* b = bonusLevel.Get();
    if (b && !b->ReportFail()) return;  // once per attempt
    Log::Info("Ropes: the attempt is lost, restart offered");
    if (GameObject* d = restartDialog.Get()) d->SetActive(true);
}

void RopesMinigame::CreateMinigame() {
    GameObject* tmpl = minigameTemplate.Get();
    if (!tmpl) {
        Log::Error("RopesMinigame: no set-up template");
        return;
    }
    // Where the first set-up stands: under this object.
    GameObject* copy = Engine::Get().Instantiate(*tmpl, &transform());
    // Taking over the template's local position puts each copy in the same place under this
    // object.
    copy->transform().SetLocalPosition(tmpl->transform().localPosition());
    copy->SetActive(true);
    minigame = copy;
}

void RopesMinigame::Restart() {
    // Removed at once, so the old ropes and prize are gone before the new copy appears.
    if (GameObject* old = minigame.Get()) Engine::Get().DestroyImmediate(old);
    CreateMinigame();
    StartAttempt();
    if (GameObject* d = restartDialog.Get()) d->SetActive(false);
    ProxyAnalytics::EventBonusRopesRestart(Player::Instance().CurrentLevel());
}

}  // namespace Gameplay::Minigames
