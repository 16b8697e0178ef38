/*
 * Schedules two delayed calls on the owner, the first showing the flash material and the second
 * putting `restore` back.
 */
#include "traps/MaterialFlash.h"

#include "platform/tween/Tween.h"

namespace Gameplay::Traps {

void FlashMaterial(platform::GameObject& owner, platform::MeshRenderer* renderer,
                   const platform::MaterialPtr& flash, const platform::MaterialPtr& restore,
                   float at) {
    if (!renderer || !flash) return;
    // The calls run later, so they look the renderer up again and do nothing if it is gone.
    platform::Ref<platform::MeshRenderer> ref(renderer);
    platform::Tween::DelayedCall(&owner, at, [ref, flash] {
        if (platform::MeshRenderer* r = ref.Get()) r->SetSharedMaterial(flash);
    });
    platform::Tween::DelayedCall(&owner, at + 0.1f, [ref, restore] {
        if (platform::MeshRenderer* r = ref.Get()) r->SetSharedMaterial(restore);
    });
}

}  // namespace Gameplay::Traps
