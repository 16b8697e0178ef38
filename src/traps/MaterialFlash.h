#pragma once
// A lock's key or sector lights up in another material for a tenth of a
// second, then shows `restore` again.
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace Gameplay::Traps {

void FlashMaterial(platform::GameObject& owner, platform::MeshRenderer* renderer,
                   const platform::MaterialPtr& flash, const platform::MaterialPtr& restore,
                   float at);

}  // namespace Gameplay::Traps
