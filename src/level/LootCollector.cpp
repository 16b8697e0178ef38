/*
 * Turns a press during the loot phase into at most one taken piece. Init has to bind the level and
 * build the mask first, since Update does nothing without a level. Update then gathers the hits
 * along the pointer's ray, picks the nearest piece not yet tapped and hands it to Loot::Get, which
 * does the counting.
 */
#include "level/LootCollector.h"

#include <algorithm>
#include <vector>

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
    // The nearest piece not taken yet: a piece already flying to the camera
    // passes in front of the others and must not swallow their taps.
    std::vector<platform::RaycastHit> hits = platform::PhysicsWorld::Current().RaycastAll(
        ray.origin, ray.direction, std::numeric_limits<float>::infinity(), mask, true);
    // The loop below stops at its first match, so the hits must run from near to far.
    std::sort(hits.begin(), hits.end(),
              [](const platform::RaycastHit& a, const platform::RaycastHit& b) {
                  return a.distance < b.distance;
              });
    Loot* loot = nullptr;
    platform::RaycastHit hit;
    for (const platform::RaycastHit& h : hits) {
        platform::Collider* collider = h.collider();
        // The collider may sit on a child of the piece, hence the search up through the parents.
        Loot* l = collider ? collider->gameObject().GetComponentInParent<Loot>() : nullptr;
        // Only tapped pieces are skipped; one whose loose countdown is running can still be taken.
        if (l && !l->IsMove()) {
            loot = l;
            hit = h;
            break;
        }
    }
    if (!loot) return;
    Settings* settings = Settings::Instance.Get();
    if (platform::GameObject* fx = settings ? settings->LootTapFX.Get() : nullptr)
        platform::Engine::Get().Instantiate(*fx, hit.point, platform::Quat(1, 0, 0, 0),
                                            &lvl->transform());
    loot->Get();
}

}  // namespace Gameplay::Game
