/*
 * Answers a key press by swapping the key's material for a moment through FlashMaterial. Awake
 * remembers the normal material, so it has to run before the first flash.
 */
#include "traps/InputKey.h"

#include "feedback/GameFeedback.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "traps/MaterialFlash.h"

BREAKIN_REGISTER_COMPONENT(InputKey)

void InputKey::Awake() {
    if (!myRender) myRender = gameObject().GetComponent<platform::MeshRenderer>();
    if (platform::MeshRenderer* r = myRender.Get()) initMaterial = r->sharedMaterial();
}

void InputKey::Flash(const platform::MaterialPtr& m, float at) {
    Gameplay::Traps::FlashMaterial(gameObject(), myRender.Get(), m, initMaterial, at);
}

void InputKey::Blink() {
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    if (s) Flash(s->ButtonBlinkMaterial, 0.f);
    Gameplay::GameFeedback::LockKeyPressed();
}

// Each flash lasts 0.1 s and they start 0.2 s apart, so the error look shows at 0-0.1, 0.2-0.3 and
// 0.4-0.5 s. Without Settings only the feedback call is made.
void InputKey::BlinkError() {
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    if (s)
        for (float at : {0.f, 0.2f, 0.4f})
            Flash(s->ButtonErrorMaterial, at);
    Gameplay::GameFeedback::LockError();
}

void InputKey::Blink(bool correct) {
    if (correct)
        Blink();
    else
        BlinkError();
}
