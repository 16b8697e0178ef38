#include "level/Loot.h"

#include <glm/geometric.hpp>

#include "feedback/GameFeedback.h"
#include "foundation/Settings.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "level/ScoreHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererComponent.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::Loot)

namespace Gameplay::Game {

namespace {

platform::Vec3 RandomSpread(float r) {
    using platform::Random;
    return {Random::Range(-r, r), Random::Range(-r, r), Random::Range(-r, r)};
}

platform::GameObject* MainCameraObject() {
    platform::Camera* cam = platform::Camera::main();
    return cam ? &cam->gameObject() : nullptr;
}

}  // namespace

void Loot::Start() {
    rb = gameObject().GetComponent<platform::Rigidbody>();
    // The piece's body is drawn by a mesh renderer; its glitter does not count.
    rend = gameObject().GetComponent<platform::MeshRenderer>();
    if (!rend) rend = gameObject().GetComponentInChildren<platform::MeshRenderer>(true);
    target = MainCameraObject();
    startPos = transform().position();
    // A soft dark patch where the piece lies, so it sits on the shelf.
    if (!gameObject().GetComponent<platform::ContactShadow>())
        gameObject().AddComponent<platform::ContactShadow>();
    level_ = gameObject().GetComponentInParent<Level>();
    particleSystems.clear();
    for (platform::ParticleSystem* ps :
         gameObject().GetComponentsInChildren<platform::ParticleSystem>(true)) {
        ps->Stop(false, true);
        particleSystems.emplace_back(ps);
    }
}

Level* Loot::OwnLevel() const {
    if (Level* own = level_.Get()) return own;
    LevelManager* lm = LevelManager::instance.Get();
    return lm ? lm->GetCurLevel() : nullptr;
}

void Loot::Activate() {
    for (auto& ref : particleSystems)
        if (platform::ParticleSystem* ps = ref.Get()) ps->Play(false);
}

void Loot::Remove() {
    if (removed_) return;
    removed_ = true;
    platform::Destroy(&gameObject());
}

void Loot::FixedUpdate() {
    if (removed_) return;
    Level* level = OwnLevel();
    if (!level || !level->IsRewardAvailable()) return;
    Settings* settings = Settings::Instance.Get();
    const float dt = platform::Time::fixedDeltaTime();
    const platform::Vec3 pos = transform().position();

    if (!isMove) {
        const float distanceRemove = settings ? settings->distanceRemoveLoot : 0.2f;
        if (!isMoveLoot && glm::distance(pos, startPos) > distanceRemove) {
            isMoveLoot = true;
            timeMoveLoot = settings ? settings->timeMoveLoot : 2.f;
        }
        if (isMoveLoot) {
            timeMoveLoot -= dt;
            if (timeMoveLoot <= 0) {
                GetScore();
                Remove();
                return;
            }
        }
    }

    platform::RendererComponent* r = rend.Get();
    if (r && !r->isVisible()) {
        // A tapped piece was counted when it was tapped.
        if (!isMove) GetScore();
        Remove();
        return;
    }

    if (isMove) {
        platform::GameObject* goal = target.Get();
        if (!goal) goal = MainCameraObject();
        if (!goal) {
            Remove();
            return;
        }
        const platform::Vec3 offset =
            settings ? settings->lootTargetOffset : platform::Vec3(0, -1, 0);
        const platform::Vec3 to = goal->transform().position() + offset;
        if (glm::distance(pos, to) < 0.5f) {
            Remove();
            return;
        }
        // Units per second: scaled by the step as well, the piece crawled
        // and still hung in the view when the end card came.
        const float speed = settings ? settings->speedGetLoot : 15.f;
        if (platform::Rigidbody* body = rb.Get())
            body->SetVelocity(glm::normalize(to - pos) * speed);
    }
}

void Loot::Get() {
    isMove = true;
    if (platform::Rigidbody* body = rb.Get()) {
        body->SetCenterOfMass(RandomSpread(0.2f));
        body->SetAngularVelocity(RandomSpread(0.2f));
    }
    GetScore();
}

void Loot::GetScore() {
    if (counted_) return;
    counted_ = true;
    // Out of the reward area (that is how the level sees it as taken), but
    // still under the level, so a piece in flight goes with the level when
    // the next one is built.
    Level* level = OwnLevel();
    transform().SetParent(level ? &level->transform() : nullptr);
    GameFeedback::LootTaken();
    auto& links = LevelFlowLinks::Get();
    if (isGold && links.addGold) links.addGold();
    if (isCollection) {
        if (links.showCollectionText) links.showCollectionText();
        if (links.getCollectionItem) links.getCollectionItem(collectionId);
        return;
    }
    if (ScoreHolder* holder = ScoreHolder::Instance.Get()) {
        const float factor = links.lairFactor ? links.lairFactor() : 1.f;
        holder->RunScore(transform().position(), static_cast<int>(money * factor),
                         platform::Camera::main());
    }
}

void Loot::OnCollisionEnter(const platform::Collision& collision) {
    const int lootLayer = platform::Layers::NameToLayer("Loot");
    platform::GameObject* other = collision.gameObject();
    if (!other || other->layer() != lootLayer || collision.contacts.empty()) return;
    Settings* settings = Settings::Instance.Get();
    platform::GameObject* fx = settings ? settings->LootContactFX.Get() : nullptr;
    if (!fx) return;
    // Under the level, so stray effects go when the level is replaced.
    Level* level = OwnLevel();
    platform::Engine::Get().Instantiate(*fx, collision.contacts.front().point,
                                        platform::Quat(1, 0, 0, 0),
                                        level ? &level->transform() : nullptr);
}

}  // namespace Gameplay::Game
