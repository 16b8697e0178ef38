#pragma once
// The hammer head of one hammer skin. It knocks out (deactivates) whatever
// on its target layer it runs into, one object per strike: its collider is
// off for 0.25 s after each hit. Each hammer level has its own, larger,
// striking collider; levels past the list use the last one.
//
// Contacts need a non-kinematic body on the other side: the head itself is
// a kinematic body that the tool holder carries.
#include <vector>

#include "level/DestructibleType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace Gameplay::Tools {

class HammerTool : public platform::Component {
    BREAKIN_COMPONENT(HammerTool)
public:
    static constexpr float kRearmTime = 0.25f;
    // How long a copy of the stage's hit effect stays.
    static constexpr float kHitEffectLife = 3.f;

    // ---- scene-set ----
    Gameplay::Game::DestructibleType MyDestructionType = Gameplay::Game::DestructibleType::Cube;
    std::vector<platform::Ref<platform::Collider>> colliders;  // one per level, in level order
    platform::Ref<platform::ParticleSystem> JetEffect;         // played when a strike starts

    platform::Ref<platform::Collider> myCollider;  // the collider in use

    static void Fields(platform::FieldTable<HammerTool>& t) {
        t.Add("MyDestructionType", &HammerTool::MyDestructionType)
            .Add("colliders", &HammerTool::colliders)
            .Add("JetEffect", &HammerTool::JetEffect);
    }

    // Keeps only the level's collider on (the last one past the list).
    void UpdateCollider(int level);
    void Effect();

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace Gameplay::Tools
