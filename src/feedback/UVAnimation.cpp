/*
 * Adds to a texture offset at most once per updateDelay and writes it to the renderer's material.
 * The offset keeps growing while no renderer is set.
 */
#include "feedback/UVAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(UVAnimation)

void UVAnimation::Update() {
    const float now = platform::Time::time();
    if (now <= nextUpdateTime) return;
    // Counted from now, not from the missed deadline, so a long frame causes one step and no burst
    // of catching up.
    nextUpdateTime = now + updateDelay;
    _uvOffset += _offset * platform::Time::deltaTime();
    platform::RendererComponent* r = Renderer.Get();
    if (!r) return;
    if (materialIndex != 0) {
        // Logged once per component, not on every step.
        if (!warned_)
            platform::Log::Warning(
                "UVAnimation on " + gameObject().name() + ": material " +
                std::to_string(materialIndex) +
                " does not exist (a renderer has one material); nothing scrolls");
        warned_ = true;
        return;
    }
    // The renderer's own copy: a shared material would scroll every object using it.
    if (const platform::MaterialPtr& m = r->material()) m->mainTextureOffset = _uvOffset;
}
