/*
 * Looks up the camera once, in Awake, for camera() to hand out later.
 */
#include "cutting/CubeTracer.h"

#include "platform/core/GameObject.h"

namespace Gameplay::CuttingSystem {

void CubeTracer::Awake() {
    camera_ = gameObject().GetComponent<platform::Camera>();
}

}  // namespace Gameplay::CuttingSystem

BREAKIN_REGISTER_COMPONENT(Gameplay::CuttingSystem::CubeTracer)
