#include "traps/InputKey.h"

#include "feedback/GameFeedback.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(InputKey)

void InputKey::Awake() {
    if (!myRender) myRender = gameObject().GetComponent<platform::MeshRenderer>();
    if (platform::MeshRenderer* r = myRender.Get()) initMaterial = r->sharedMaterial();
}

void InputKey::Flash(const platform::MaterialPtr& m, float at) {
    platform::MeshRenderer* r = myRender.Get();
    if (!r || !m) return;
    platform::Ref<platform::MeshRenderer> ref(r);
    platform::MaterialPtr restore = initMaterial;
    platform::Tween::DelayedCall(&gameObject(), at, [ref, m] {
        if (platform::MeshRenderer* rr = ref.Get()) rr->SetSharedMaterial(m);
    });
    platform::Tween::DelayedCall(&gameObject(), at + 0.1f, [ref, restore] {
        if (platform::MeshRenderer* rr = ref.Get()) rr->SetSharedMaterial(restore);
    });
}

void InputKey::Blink() {
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    if (s) Flash(s->ButtonBlinkMaterial, 0.f);
    Gameplay::GameFeedback::LockKeyPressed();
}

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
