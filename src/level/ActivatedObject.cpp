#include "level/ActivatedObject.h"

#include <algorithm>

#include "level/Connector.h"
#include "level/Level.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace Gameplay::Game {

using namespace platform;

void ActivatedObject::SetConnector(Connector* connector) {
    if (!connector) return;
    Ref<Connector> ref(connector);
    if (std::find(connectors.begin(), connectors.end(), ref) == connectors.end())
        connectors.push_back(ref);
    countConnectors = static_cast<int32_t>(connectors.size());
}

float ActivatedObject::CompleteShare() const {
    if (countConnectors <= 0) return 0.f;
    return (1.f - static_cast<float>(connectors.size()) / static_cast<float>(countConnectors)) *
           100.f;
}

void ActivatedObject::RemoveConnector(Connector* connector) {
    auto it = std::find(connectors.begin(), connectors.end(), Ref<Connector>(connector));
    if (it == connectors.end()) return;
    connectors.erase(it);
    if (CompleteShare() < static_cast<float>(percentComplete)) return;
    // Not owned by the object: a release due after the object is gone must
    // still be told about (and do nothing else).
    Ref<ActivatedObject> self(this);
    Tween::DelayedCall(nullptr, timeDelay, [self] {
        if (ActivatedObject* a = self.Get())
            a->Activate();
        else
            Log::Error("ActivatedObject: release skipped, the object no longer exists");
    });
}

bool ActivatedObject::IsDone() {
    return isDone;
}

float ActivatedObject::GetProgress() {
    if (countConnectors <= 0) return isDone ? 1.f : 0.f;
    if (percentComplete <= 0) return 1.f;
    return (1.f - static_cast<float>(connectors.size()) / static_cast<float>(countConnectors)) /
           (static_cast<float>(percentComplete) / 100.f);
}

void ActivatedObject::ForceDone() {
    timeDelay = 0;
    isDestroyHide = true;
    // Every hit either breaks a connector (which removes itself) or, for one
    // that stays registered when hit (a rope, one already switched off), is
    // followed by removing it here, so the loop always ends.
    while (!connectors.empty()) {
        Ref<Connector> ref = connectors.front();
        if (Connector* c = ref.Get()) c->Hit(100.f, 1000.f);
        if (!connectors.empty() && connectors.front() == ref) {
            if (Connector* c = ref.Get())
                RemoveConnector(c);
            else
                connectors.erase(connectors.begin());
        }
    }
    // Also covers an object that never had connectors or whose threshold is
    // above 100 %: forcing must finish it.
    Ref<ActivatedObject> self(this);
    Tween::DelayedCall(nullptr, 0.f, [self] {
        if (ActivatedObject* a = self.Get())
            a->Activate();
        else
            Log::Error("ActivatedObject: release skipped, the object no longer exists");
    });
}

void ActivatedObject::Activate() {
    if (isDone) return;
    Level* level = Engine::Get().FindObjectOfType<Level>();
    if (level && level->IsCameraAdditionalPos()) {
        Ref<ActivatedObject> self(this);
        level->CurLayerCameraMoveAdditional([self] {
            if (ActivatedObject* a = self.Get())
                a->Release();
            else
                Log::Error("ActivatedObject: release skipped, the object no longer exists");
        });
        return;
    }
    Release();
}

void ActivatedObject::MoveItemsToLayer() {
    for (const auto& ref : items)
        if (GameObject* go = ref.Get()) go->SetLayer(static_cast<int>(itemsLayer));
}

void ActivatedObject::DisableObjects() {
    for (const auto& ref : disableObjects)
        if (GameObject* go = ref.Get()) go->SetActive(false);
}

void ActivatedObject::Release() {
    if (isDone) return;
    isDone = true;
    MoveItemsToLayer();

    std::vector<GameObject*> falling{&gameObject()};
    for (const auto& ref : dropObjects)
        if (GameObject* go = ref.Get()) falling.push_back(go);
    for (GameObject* go : falling) {
        if (isDestroyHide) {
            go->SetActive(false);
            continue;
        }
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        if (!rb) rb = go->AddComponent<Rigidbody>();
        // A body that was held kinematic until now must fall as well.
        rb->SetIsKinematic(false);
        rb->AddForce(Vec3(0, 0, kDropImpulseZ), ForceMode::Impulse);
    }
    DisableObjects();
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::ActivatedObject)
