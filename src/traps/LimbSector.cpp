#include "traps/LimbSector.h"

#include "feedback/GameFeedback.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "traps/LimbLock.h"
#include "traps/MaterialFlash.h"

BREAKIN_REGISTER_COMPONENT(LimbSector)

void LimbSector::Fields(platform::FieldTable<LimbSector>& t) {
    t.Add("isGreen", &LimbSector::isGreen)
        .Add("BaseLockClass", &LimbSector::BaseLockClass)
        .Add("myRender", &LimbSector::myRender);
}

void LimbSector::Awake() {
    if (!myRender) myRender = gameObject().GetComponent<platform::MeshRenderer>();
    if (platform::MeshRenderer* r = myRender.Get()) initMaterial = r->sharedMaterial();
}

void LimbSector::OnTriggerStay(platform::Collider& other) {
    LimbLock* lock = BaseLockClass.Get();
    if (!lock) return;
    // Only the needle says where it points: debris falling past the dial, or
    // any other body, must not change the sector a tap is judged on.
    const platform::GameObject* needle = lock->Pointer.Get();
    for (const platform::Transform* t = &other.transform(); t; t = t->parent())
        if (needle && t == &needle->transform()) {
            lock->LastSector = this;
            return;
        }
}

void LimbSector::SetMaterial(const platform::MaterialPtr& m) {
    if (platform::MeshRenderer* r = myRender.Get()) r->SetSharedMaterial(m);
}

void LimbSector::Flash(const platform::MaterialPtr& m, float at) {
    Gameplay::Traps::FlashMaterial(gameObject(), myRender.Get(), m, initMaterial, at);
}

void LimbSector::Blink() {
    Gameplay::GameFeedback::DialTick();
    // Remembered after the lock set the disabled look, so the flash ends on it.
    if (platform::MeshRenderer* r = myRender.Get()) initMaterial = r->sharedMaterial();
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    if (s) Flash(s->SectorBlinkMaterial, 0.f);
}

void LimbSector::BlinkError() {
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    if (s)
        for (float at : {0.f, 0.2f, 0.4f})
            Flash(s->SectorErrorMaterial, at);
}
