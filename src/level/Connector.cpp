#include "level/Connector.h"

#include <algorithm>

#include "feedback/GameFeedback.h"
#include "foundation/GameExit.h"
#include "level/Level.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/MeshExploder.h"

namespace Gameplay::Game {

using namespace platform;

void Connector::Awake() {
    if (ActivatedObject* a = activatedObject.Get()) a->SetConnector(this);
}

void Connector::Hit(float dt, float power) {
    if (!gameObject().activeInHierarchy()) return;
    if (health > 0) {
        health -= dt * power;
        if (health > 0) return;
    }
    gameObject().SetActive(false);
}

void Connector::OnDisable() {
    // Being destroyed (a level torn down) is not a break: nothing may be
    // spawned from a scene on its way out, and the activator goes with it.
    if (IsDestroying() || gameObject().IsDestroying()) return;
    // Only the object going off is a break, not this component being disabled.
    if (gameObject().activeInHierarchy()) return;
    if (GameExit::IsQuit) return;
    Break();
}

void Connector::Break() {
    if (ActivatedObject* a = activatedObject.Get()) a->RemoveConnector(this);
    GameFeedback::BoltOut();

    Engine& engine = Engine::Get();
    // Swap out first: copies made below may switch things that call back in.
    std::vector<Ref<GameObject>> pieces;
    pieces.swap(animationObjects);
    for (const Ref<GameObject>& ref : pieces) {
        GameObject* tmpl = ref.Get();
        if (!tmpl) continue;
        const Transform& t = tmpl->transform();
        GameObject* copy = engine.Instantiate(*tmpl, t.position(), t.rotation());
        if (!copy) continue;
        copy->transform().SetLocalScale(t.lossyScale());
        if (platform::Transform* level = Level::DebrisParent(gameObject()))
            copy->transform().SetParent(level, true);
        Rigidbody* rb = copy->GetComponent<Rigidbody>();
        if (!rb) rb = copy->AddComponent<Rigidbody>();
        rb->AddForce(Vec3(0, 0, -1), ForceMode::Impulse);
        engine.Destroy(copy, kAnimationLifetime);
    }

    if (isExplode) {
        // The burst is made from this connector's own mesh where it stands,
        // rather than from a copy of its object: a copy would carry this
        // component along and register with the activated object again.
        MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
        MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>();
        if (filter && filter->sharedMesh()) {
            const Transform& t = transform();
            MeshExploder::Options options;
            options.fadeDelay = kExplodeLifetime * 0.5f;
            options.fadeTime = kExplodeLifetime * 0.5f;
            options.parent = Level::DebrisParent(gameObject());
            MeshExploder::Explode(*filter->sharedMesh(),
                                  renderer ? renderer->sharedMaterial() : nullptr, t.position(),
                                  t.rotation(), t.lossyScale(), options);
        }
    }
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::Connector)
