/*
 * Runs the cutters' plunge and retract as chained tweens and cuts a wire when the blades touch
 * one. Activate starts a cycle and a delayed call retracts the head; the end of that retraction
 * clears isMove, which lets CuttersController accept taps again, and sets isActive, which
 * OnTriggerEnter spends on one cut.
 */
#include "tools/CuttersTool.h"

#include "feedback/GameFeedback.h"
#include "level/Connector.h"
#include "level/ConnectorActivator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "tools/ToolQueries.h"
#include "tools/ToolsManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::CuttersTool)

namespace Gameplay::Tools {

using platform::Tween;

void CuttersTool::Start() {
    MoveTween = Tween::MoveLocal(&gameObject(), kLifted, 0.5f).id();
}

void CuttersTool::Activate(platform::Vec3) {
    isMove = true;
    StopTweens();
    // A retraction still pending from an earlier cycle would otherwise pull the blades back during
    // the new plunge.
    Tween::Cancel(cycle_);
    TweenPose(GrindingRotation, 0.2f, offset, 0.25f);
    platform::Ref<CuttersTool> self = this;
    // The plunge takes 0.25 s, so the 0.35 s delay leaves the blades down for about 0.1 s.
    cycle_ = Tween::DelayedCall(&gameObject(), kPlungeHold, [self] {
                 CuttersTool* c = self.Get();
                 if (!c) return;
                 c->StopTweens();
                 const float t = ToolQueries::TimeToolsStop();
                 c->RotateTween =
                     platform::Tween::RotateLocal(&c->gameObject(), c->InitRotation, t).id();
                 c->MoveTween = Tween::MoveLocal(&c->gameObject(), c->offset + kLifted, t)
                                    .SetOnComplete([self] {
                                        if (CuttersTool* d = self.Get()) {
                                            d->isActive = true;
                                            d->isMove = false;
                                        }
                                    })
                                    .id();
             }).id();
}

void CuttersTool::OnTriggerEnter(platform::Collider& other) {
    if (!isActive || !IsTarget(other.gameObject())) return;
    if (platform::Animator* a = animator.Get()) a->SetTrigger("start");
    // Spent before the hit is dealt, so another wire touched in the same cycle is left alone.
    isActive = false;
    platform::GameObject& target = other.gameObject();
    const float power = ToolsManager::PowerOf(Tools::Cutters);
    // The step of 1 deals the full power in one blow, where the grinder passes a physics step's
    // length. A connector on the object itself goes before an activator.
    if (auto* connector = target.GetComponent<Gameplay::Game::Connector>())
        connector->Hit(1, power);
    else if (auto* activator = target.GetComponent<Gameplay::Game::ConnectorActivator>())
        activator->Hit(power);
    if (platform::ParticleSystem* ps = MyPS.Get()) ps->Play(true);
    Gameplay::GameFeedback::CuttersCut();
}

}  // namespace Gameplay::Tools
