/*
 * Hides the four outcome effects in one call, skipping unset references, and guards the shared
 * Instance: claimed in Awake if free, checked in Start, and released in OnDestroy only by the copy
 * that holds it.
 */
#include "ui/LevelEndFXPlayer.h"

#include "platform/core/Engine.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::LevelEndFXPlayer)

namespace Gameplay::GUI {

void LevelEndFXPlayer::Awake() {
    if (!Instance) Instance = this;
}

void LevelEndFXPlayer::Start() {
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void LevelEndFXPlayer::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void LevelEndFXPlayer::Turnoff() {
    for (auto* fx : {&Failed, &OneStar, &TwoStars, &ThreeStars})
        if (platform::GameObject* go = fx->Get()) go->SetActive(false);
}

}  // namespace Gameplay::GUI
