#include "level/DestroyActivator.h"

#include "foundation/GameExit.h"
#include "level/DisableListener.h"
#include "level/Level.h"
#include "platform/core/Engine.h"
#include "platform/sdk/MeshExploder.h"

namespace Gameplay::Game {

using namespace platform;

void DestroyActivator::Awake() {
    if (GameObject* v = view.Get()) Watch(*v);
    partCount = static_cast<int32_t>(parts.size()) + 1;
}

void DestroyActivator::Watch(GameObject& go) {
    DisableListener* l = go.GetComponent<DisableListener>();
    if (!l) l = go.AddComponent<DisableListener>();
    l->Init(this);
}

void DestroyActivator::OnDisable() {
    if (IsDestroying() || gameObject().IsDestroying()) return;
    if (gameObject().activeInHierarchy()) return;  // only the component disabled
    Broken();
}

void DestroyActivator::Done() {
    Broken();
}

void DestroyActivator::Broken() {
    // Once ended it stays ended: a second switch-off (the view and this
    // object going off together) must not burst or chain again.
    if (GameExit::IsQuit || isDone || activating_) return;
    activating_ = true;
    const bool ended = Activate();
    activating_ = false;
    if (ended) isDone = true;
}

bool DestroyActivator::Activate() {
    Engine& engine = Engine::Get();
    // Parts whose template is gone are passed over.
    while (!parts.empty() && !parts.front())
        parts.erase(parts.begin());

    if (parts.empty() || isForceDone) {
        for (const auto& ref : items)
            if (GameObject* go = ref.Get()) go->SetLayer(static_cast<int>(itemsLayer));
        if (GameObject* v = view.Get()) {
            MeshExploder::Options options;
            options.parent = Level::DebrisParent(*v);
            MeshExploder::Explode(*v, options);
        }
        if (BaseActivator* a = activator.Get()) a->Done();
        return true;
    }

    GameObject* tmpl = parts.front().Get();
    parts.erase(parts.begin());
    GameObject* old = view.Get();
    Transform* parent = old ? old->transform().parent() : transform().parent();
    GameObject* next = engine.Instantiate(*tmpl, parent);
    if (old) {
        const Transform& o = old->transform();
        next->transform().SetLocalPosition(o.localPosition());
        next->transform().SetLocalRotation(o.localRotation());
        next->transform().SetLocalScale(o.localScale());
        engine.Destroy(old);
    }
    view = next;
    Watch(*next);
    next->SetActive(true);
    return false;
}

bool DestroyActivator::IsDone() {
    return isDone;
}

float DestroyActivator::GetProgress() {
    if (isDone) return 1.f;
    if (partCount <= 0) return 0.f;
    return 1.f - static_cast<float>(parts.size() + 1) / static_cast<float>(partCount);
}

void DestroyActivator::ForceDone() {
    isForceDone = true;
    // Already off: no switch-off will come, so end it here.
    if (!gameObject().activeInHierarchy())
        Broken();
    else
        gameObject().SetActive(false);
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::DestroyActivator)
