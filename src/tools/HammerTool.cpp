/*
 * Knocks out the target a hammer runs into and then rests its collider so that one blow takes one
 * object. UpdateCollider picks the striking collider for a level, and Start supplies the object's
 * own if none was picked. OnCollisionEnter passes on the strike point, deactivates the target,
 * plays the stage's effect and schedules the collider's return.
 */
#include "tools/HammerTool.h"

#include <algorithm>

#include "feedback/GameFeedback.h"
#include "level/DestroyActivator.h"
#include "level/DisableListener.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"  // reads Collider and Rigidbody inline
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "tools/ToolQueries.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::HammerTool)

namespace Gameplay::Tools {

using platform::GameObject;

void HammerTool::Start() {
    // A level's collider may already have been chosen (the tools manager
    // can start first); only an unset one falls back to the own collider.
    if (!myCollider) myCollider = gameObject().GetComponent<platform::Collider>();
}

// With three colliders, level 5 is clamped to index 2 and a negative level to 0. An empty list
// leaves myCollider as it is, so the fallback from Start stays in use.
void HammerTool::UpdateCollider(int level) {
    if (colliders.empty()) return;
    const int last = static_cast<int>(colliders.size()) - 1;
    const size_t chosen = static_cast<size_t>(std::clamp(level, 0, last));
    for (size_t i = 0; i < colliders.size(); ++i)
        if (platform::Collider* c = colliders[i].Get()) c->SetEnabled(i == chosen);
    myCollider = colliders[chosen];
}

void HammerTool::Effect() {
    if (platform::ParticleSystem* jet = JetEffect.Get()) jet->Play(true);
}

void HammerTool::OnCollisionEnter(const platform::Collision& collision) {
    platform::Collider* other = collision.collider();
    if (!other) return;
    GameObject& target = other->gameObject();
    if (!ToolQueries::IsTarget(target, MyDestructionType)) return;
    platform::Collider* mine = myCollider.Get();
    // Two objects touched in the same step: the first one takes the strike.
    if (mine && !mine->enabled()) return;

    const platform::Vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point
                                                           : target.transform().position();
    // A breakable shown in parts opens where the blow fell.
    if (auto* listener = target.GetComponent<Gameplay::Game::DisableListener>())
        if (auto* parts =
                dynamic_cast<Gameplay::Game::DestroyActivator*>(listener->activator.Get()))
            parts->NoteStrike(at);
    // Follows NoteStrike, so the strike point is already handed over when the object goes
    // inactive.
    target.SetActive(false);
    if (Gameplay::Game::LevelLayer* stage = ToolQueries::CurrentLayer())
        if (platform::ParticleSystem* fx = stage->toolHitEffect.Get()) {
            auto& engine = platform::Engine::Get();
            // Each strike plays its own copy, so a second blow within the 3 s does not restart or
            // move the first one's effect. The quaternion is the identity, with w first.
            GameObject* copy = engine.Instantiate(fx->gameObject(), at, platform::Quat(1, 0, 0, 0));
            copy->SetActive(true);
            if (auto* ps = copy->GetComponent<platform::ParticleSystem>()) ps->Play(true);
            engine.Destroy(copy, kHitEffectLife);
        }
    Gameplay::GameFeedback::HammerStrike();

    if (mine) {
        mine->SetEnabled(false);
        platform::Ref<HammerTool> self = this;
        platform::Tween::DelayedCall(&gameObject(), kRearmTime, [self] {
            // Looks up myCollider when the pause ends, not the collider that was switched off. If
            // UpdateCollider changed levels meanwhile, the new collider is enabled and the old one
            // stays off.
            if (HammerTool* h = self.Get())
                if (platform::Collider* c = h->myCollider.Get()) c->SetEnabled(true);
        });
    }
}

}  // namespace Gameplay::Tools
