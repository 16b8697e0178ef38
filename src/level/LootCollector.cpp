#include "level/LootCollector.h"

#include <limits>

#include "foundation/Settings.h"
#include "level/Level.h"
#include "level/Loot.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::LootCollector)

namespace Gameplay::Game {

void LootCollector::Init(Level* boundLevel) {
    level = boundLevel;
    mask = platform::LayerMask::GetMask({"Loot"});
}

void LootCollector::Update() {
    Level* lvl = level.Get();
    if (!lvl || !lvl->IsRewardAvailable() || lvl->IsDone()) return;
    if (!platform::Input::PointerDown()) return;
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    const platform::Ray ray = cam->ScreenPointToRay(platform::Input::PointerPosition());
    platform::RaycastHit hit;
    if (!platform::PhysicsWorld::Current().Raycast(
            ray.origin, ray.direction, hit, std::numeric_limits<float>::infinity(), mask, true))
        return;
    platform::Collider* collider = hit.collider();
    Loot* loot = collider ? collider->gameObject().GetComponentInParent<Loot>() : nullptr;
    if (!loot || loot->IsMove()) return;
    Settings* settings = Settings::Instance.Get();
    if (platform::GameObject* fx = settings ? settings->LootTapFX.Get() : nullptr)
        platform::Engine::Get().Instantiate(*fx, hit.point, platform::Quat(1, 0, 0, 0),
                                            &lvl->transform());
    loot->Get();
}

}  // namespace Gameplay::Game
