/*
 * Registers a light with the shared RenderWorld by plain pointer while it is enabled, and reads
 * its direction from the transform.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

BREAKIN_REGISTER_COMPONENT(platform::Light)

namespace platform {

Vec3 Light::direction() const {
    return transform().forward();
}
void Light::OnEnable() {
    RenderWorld::Get().AddLight(this);
}
void Light::OnDisable() {
    RenderWorld::Get().RemoveLight(this);
}

}  // namespace platform
