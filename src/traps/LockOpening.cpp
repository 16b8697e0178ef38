#include "traps/LockOpening.h"

#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace Gameplay::Traps {

namespace {
void Drop(platform::GameObject& go) {
    auto* rb = go.GetComponent<platform::Rigidbody>();
    if (!rb) rb = go.AddComponent<platform::Rigidbody>();
    rb->SetIsKinematic(false);
    rb->WakeUp();
    rb->AddForce(platform::Vec3(0, 0, Game::ActivatedObject::kDropImpulseZ),
                 platform::ForceMode::Impulse);
}
}  // namespace

void LockOpening::Open(platform::GameObject& lock,
                       const std::vector<platform::Ref<platform::GameObject>>& dropObjects,
                       Game::ActivatedObject* activatedObject, bool& dropped) {
    if (activatedObject) activatedObject->Done();
    if (dropped) return;
    dropped = true;
    Drop(lock);
    for (const auto& ref : dropObjects)
        if (platform::GameObject* go = ref.Get()) Drop(*go);
}

bool LockOpening::IsPlaying() {
    GameManager* gm = GameManager::Instance.Get();
    return !gm || gm->IsPlaying();
}

platform::Sequence LockOpening::PlayingSeconds(float seconds) {
    // Frame times summed in floats fall a hair short of a round figure; a
    // wait must not run a frame long for it.
    float left = seconds;
    while (left > 1e-4f) {
        co_await platform::NextFrame{};
        if (IsPlaying()) left -= platform::Time::deltaTime();
    }
}

}  // namespace Gameplay::Traps
