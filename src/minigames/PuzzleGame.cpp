/*
 * Runs the puzzle: a tap slides a bar away and the ball carrying the prize is left to fall.
 * PuzzleActivator turns taps into bar moves, spawns the ball's prize and pays it; PuzzleAlarm
 * turns the ball's first touch into a delayed fail dialog. PuzzleGame ties them together through
 * Instance and puts everything back in ResetMinigame, which also runs each time the game is
 * enabled. Because that can precede the other components' Awake, starting colours and positions
 * are captured by whichever call comes first.
 */
#include "minigames/PuzzleGame.h"

#include "foundation/Player.h"
#include "level/AlarmLightSwitch.h"
#include "meta/RewardsManager.h"
#include "minigames/BonusLevelComplete.h"
#include "minigames/MinigameReward.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererComponent.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::PuzzleObstacle)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::PuzzleAlarm)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::PuzzleActivator)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::PuzzleGame)

namespace Gameplay::Minigames {

using namespace platform;
using Common::Analytics::ProxyAnalytics;

namespace {
constexpr float kBarSlide = 0.5f;
constexpr float kBlink = 1;
constexpr float kDialogDelay = 2;

// Does nothing when no alarm light is current.
void SwitchAlarmLight(bool on) {
    if (auto* light = Gameplay::Game::AlarmLightSwitch::current.Get()) light->ActiveAlarm(on);
}
}  // namespace

// ---- PuzzleObstacle ---------------------------------------------------------------

void PuzzleObstacle::CaptureColor() {
    // The game resets its bars when it is enabled, which can come before
    // their own Awake: whichever comes first takes the colour.
    if (captured_) return;
    // Stays set, since a later capture would read a colour from mid-blink as the bar's own.
    captured_ = true;
    initColor = CurrentColor();
}

void PuzzleObstacle::Awake() {
    CaptureColor();
    // A reset that came before this Awake has already started the blink.
    if (colorID == kNoTween) StartBlink();
}

// The blink is the renderer's own tint over the shared material: the bar
// stays in its material's batch and no material changes every frame.
void PuzzleObstacle::SetColor(const Color& c) {
    auto* r = gameObject().GetComponent<MeshRenderer>();
    if (!r) return;
    const Color m = r->sharedMaterial() ? r->sharedMaterial()->color() : Color::White();
    // The tint multiplies the material's colour, so the wanted value is divided by it: 0.5 wanted
    // over a base of 0.25 needs a tint of 2. A base near 0 cannot be divided by, and the wanted
    // value is used as it is.
    auto over = [](float want, float base) { return base > 1e-3f ? want / base : want; };
    r->SetInstanceColor(Color(over(c.r, m.r), over(c.g, m.g), over(c.b, m.b), over(c.a, m.a)));
}

Color PuzzleObstacle::CurrentColor() const {
    const auto* r = gameObject().GetComponent<MeshRenderer>();
    if (!r) return Color::White();
    const Color m = r->sharedMaterial() ? r->sharedMaterial()->color() : Color::White();
    const Color t = r->instanceColor();
    // The inverse of SetColor: material times tint gives the colour seen.
    return Color(m.r * t.r, m.g * t.g, m.b * t.b, m.a * t.a);
}

void PuzzleObstacle::StartBlink() {
    // Two blinks at once would both write the tint, so the old one ends first.
    Tween::Cancel(colorID);
    // The tween holds a reference that is looked up at each step, so a step after the bar is gone
    // does nothing.
    Ref<PuzzleObstacle> self(this);
    colorID = Tween::ColorTo(&gameObject(), initColor, Color(1, 1, 1, 1), kBlink,
                             [self](const Color& c) {
                                 if (PuzzleObstacle* o = self.Get()) o->SetColor(c);
                             })
                  .SetLoopPingPong(-1)
                  .id();
}

void PuzzleObstacle::MoveMe() {
    // Set at the tap and not at the end of the slide, so IsMidPlay covers the slide as well.
    open_ = true;
    // A second tap drops the running slide and starts a new one from where the bar now stands.
    Tween::Cancel(move_);
    Ref<PuzzleObstacle> self(this);
    move_ = Tween::MoveLocal(&gameObject(), MovePosition, kBarSlide)
                .SetOnComplete([self] {
                    // It keeps the colour it has now.
                    if (PuzzleObstacle* o = self.Get()) Tween::Cancel(o->colorID);
                })
                .id();
}

void PuzzleObstacle::ResetMe() {
    // The colour must be captured before SetColor below writes initColor to the bar.
    CaptureColor();
    open_ = false;
    // A slide left running would pull the bar away from InitPosition again.
    Tween::Cancel(move_);
    SetColor(initColor);
    transform().SetLocalPosition(InitPosition);
    StartBlink();
}

// ---- PuzzleAlarm ------------------------------------------------------------------

void PuzzleAlarm::ResetMe() {
    fired_ = false;
    // Marks dialog calls of earlier attempts as stale: one queued in attempt 3 finds 4 here and
    // gives up.
    ++attempt_;
    Tween::Cancel(&gameObject());
    Vec3 s = transform().localScale();
    // Restores the full depth of 2, which a touch shrinks to 1.
    transform().SetLocalScale(Vec3(s.x, s.y, 2));
}

void PuzzleAlarm::OnCollisionEnter(const Collision&) {
    // The ball bounces: only the first touch of an attempt counts.
    if (fired_) return;
    fired_ = true;
    Log::Info("Puzzle: the ball hit the alarm");
    Vec3 s = transform().localScale();
    Tween::Scale(&gameObject(), Vec3(s.x, s.y, 1), 1);
    SwitchAlarmLight(true);
    const int attempt = attempt_;
    Tween::DelayedCall(&gameObject(), kDialogDelay, [self = Ref<PuzzleAlarm>(this), attempt] {
        PuzzleAlarm* a = self.Get();
        if (!a || a->attempt_ != attempt) return;  // reset meanwhile
        if (PuzzleGame* g = PuzzleGame::Instance.Get()) g->ShowDialog();
    });
}

// ---- PuzzleActivator --------------------------------------------------------------

void PuzzleActivator::CaptureStart() {
    // The game's first reset can come before this Awake (it is enabled
    // first): whichever comes first takes the ball's place as the start.
    if (captured_) return;
    // captured_ is set only when there is a ball, so without one the next SpawnPrize tries again.
    if (GameObject* ball = RewardOrigin.Get()) {
        rewardInitPos = ball->transform().localPosition();
        captured_ = true;
    }
}

void PuzzleActivator::Awake() {
    CaptureStart();
}

void PuzzleActivator::Start() {
    myBonusClass = gameObject().GetComponentInParent<BonusLevel>();
}

void PuzzleActivator::Update() {
    if (!Input::PointerDown()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    ray = cam->ScreenPointToRay(Input::PointerPosition());
    // Only the bar layer is tested, so objects on other layers in front of a bar do not block the
    // tap.
    if (!Physics::Raycast(ray, hitInfo, 10000, LayerMask::Of(kBarLayer))) return;
    Collider* c = hitInfo.collider();
    if (auto* bar = c ? c->gameObject().GetComponent<PuzzleObstacle>() : nullptr) bar->MoveMe();
}

// Puts the ball back at its start with a fresh prize on it. Without a ball the old prize is still
// removed and nothing new is made; without a template the ball returns empty.
void PuzzleActivator::SpawnPrize() {
    CaptureStart();
    GameObject* ball = RewardOrigin.Get();
    // Removed at once, so the old prize and the new one are never both on the ball.
    if (GameObject* old = myReward.Get()) Engine::Get().DestroyImmediate(old);
    myReward = nullptr;
    if (!ball) return;
    ball->transform().SetLocalPosition(rewardInitPos);
    ball->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    if (GameObject* tmpl = Reward.Get()) {
        GameObject* copy = Engine::Get().Instantiate(*tmpl, &ball->transform());
        copy->transform().SetLocalPosition(Vec3(0));
        copy->SetActive(true);
        myReward = copy;
        if (auto* mr = copy->GetComponent<MinigameReward>())
            if (GameObject* bg = mr->MyBG.Get()) bg->SetActive(false);
        // The full size has to be read before the scale is zeroed, as it is what the tween grows
        // to.
        const Vec3 full = copy->transform().localScale();
        copy->transform().SetLocalScale(Vec3(0));
        Tween::Scale(copy, full, 1).SetEase(Ease::InCirc);
    }
    if (auto* r = ball->GetComponent<RendererComponent>()) r->SetEnabled(true);
    if (auto* c = ball->GetComponent<Collider>()) c->SetEnabled(true);
    if (auto* body = ball->GetComponent<Rigidbody>()) {
        body->SetUseGravity(true);
        // A new ball: nothing of the last attempt's fall stays with it.
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
        // A body that came to rest may be asleep and would otherwise hang at the start.
        body->WakeUp();
    }
}

MinigameReward* PuzzleActivator::CatcherReward() {
    GameObject* tmpl = Reward.Get();
    return tmpl ? tmpl->GetComponent<MinigameReward>() : nullptr;
}

void PuzzleActivator::GetReward() {
    GameObject* r = myReward.Get();
    auto* mr = r ? r->GetComponent<MinigameReward>() : nullptr;
    // With no prize copy at hand, the template supplies the same reward data.
    if (!mr) mr = CatcherReward();
    if (!mr) return;
    if (BonusLevelComplete* list = BonusLevelComplete::Instance.Get())
        list->AddReward(mr->MyImage.Get());
    Gameplay::Rewards::RewardsManager::GiveReward(mr->MyReward);
    const int level = Player::Instance().CurrentLevel();
    // rewardCount limits this event to the first reward; the skip event depends on isFail, which
    // OnRestart sets.
    if (rewardCount == 0) ProxyAnalytics::EventBonusPuzzleGetReward(level);
    if (isFail) ProxyAnalytics::EventBonusPuzzleSkipAfterFail(level);
    ++rewardCount;
}

BonusLevel* PuzzleActivator::CatcherBonusLevel() {
    // Looked up on demand because the game's first reset can ask for it before Start has run.
    if (!myBonusClass) myBonusClass = gameObject().GetComponentInParent<BonusLevel>();
    return myBonusClass.Get();
}

// False when there is no game or no alarm.
bool PuzzleActivator::IsAlarmFired() const {
    const PuzzleGame* g = PuzzleGame::Instance.Get();
    const PuzzleAlarm* a = g ? g->Alarm.Get() : nullptr;
    return a && a->Fired();
}

// ---- PuzzleGame -------------------------------------------------------------------

void PuzzleGame::Awake() {
    // Claims the place only when it is free, whereas OnEnable takes it over from another game.
    if (!Instance) Instance = this;
}

void PuzzleGame::OnDestroy() {
    // Another game may have taken the place since, and its claim must stay.
    if (Instance.Get() == this) Instance = nullptr;
}

void PuzzleGame::OnEnable() {
    Instance = this;
    ResetMinigame();
    if (PuzzleActivator* a = Activator.Get()) a->ResetReward();
}

void PuzzleGame::ResetMinigame() {
    // Each part of the attempt is reset on its own, so a missing bar, ball or alarm does not stop
    // the rest.
    ++attempt_;
    if (PuzzleObstacle* o = ObstacleUpper.Get()) o->ResetMe();
    if (PuzzleObstacle* o = ObstacleMiddle.Get()) o->ResetMe();
    PuzzleActivator* a = Activator.Get();
    if (a) {
        a->SpawnPrize();
        if (RewardCatcher* c = a->catcher.Get()) c->ResetCatch();
        // Opens a new attempt, so that ShowDialog can report a fail again.
        if (BonusLevel* b = a->CatcherBonusLevel()) b->NewAttempt();
    }
    if (PuzzleAlarm* al = Alarm.Get()) al->ResetMe();
    if (GameObject* d = DialogUI.Get()) d->SetActive(false);
    SwitchAlarmLight(false);
}

// True from the first opened bar until the ball is caught or hits the alarm. One open bar is
// enough, and a missing catcher or alarm counts as not yet reached.
bool PuzzleGame::IsMidPlay() const {
    const PuzzleObstacle* up = ObstacleUpper.Get();
    const PuzzleObstacle* mid = ObstacleMiddle.Get();
    const PuzzleActivator* a = Activator.Get();
    const RewardCatcher* c = a ? a->catcher.Get() : nullptr;
    const PuzzleAlarm* al = Alarm.Get();
    return ((up && up->IsOpen()) || (mid && mid->IsOpen())) && !(c && c->HasCaught()) &&
           !(al && al->Fired());
}

void PuzzleGame::ShowDialog() {
    PuzzleActivator* a = Activator.Get();
    BonusLevel* b = a ? a->CatcherBonusLevel() : nullptr;
    // With no bonus level found there is nothing to ask, and the dialog is shown on each call.
    if (b && !b->ReportFail()) return;  // once per attempt
    if (GameObject* d = DialogUI.Get()) d->SetActive(true);
    ProxyAnalytics::EventBonusPuzzleFail(Player::Instance().CurrentLevel());
}

void PuzzleGame::OnRestart() {
    ProxyAnalytics::EventBonusPuzzleRestart(Player::Instance().CurrentLevel());
    // Remembered so that a reward paid later is also reported as one after a fail.
    if (PuzzleActivator* a = Activator.Get()) a->isFail = true;
}

}  // namespace Gameplay::Minigames
