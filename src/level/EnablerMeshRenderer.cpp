/*
 * Works from the enable and disable callbacks, so disabling just this component also hides the
 * renderers; unset entries are skipped.
 */
#include "level/EnablerMeshRenderer.h"

namespace Gameplay::Game {

void EnablerMeshRenderer::OnEnable() {
    SetAll(true);
}

void EnablerMeshRenderer::OnDisable() {
    SetAll(false);
}

void EnablerMeshRenderer::SetAll(bool on) {
    for (const auto& ref : items)
        if (platform::MeshRenderer* r = ref.Get()) r->SetEnabled(on);
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::EnablerMeshRenderer)
