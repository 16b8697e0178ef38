#pragma once
// One sector of a dial lock: the needle's trigger staying in it makes it the
// lock's last sector. A green sector may be hit once; a used or red one
// fails the lock.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class LimbLock;

class LimbSector : public platform::Component {
    BREAKIN_COMPONENT(LimbSector)
public:
    bool isGreen = true;
    platform::Ref<LimbLock> BaseLockClass;
    platform::Ref<platform::MeshRenderer> myRender;
    platform::MaterialPtr initMaterial;

    static void Fields(platform::FieldTable<LimbSector>& t);

    void Awake() override;
    void OnTriggerStay(platform::Collider& other) override;
    void Blink();
    void BlinkError();
    // Shows m now and keeps it (a used sector's disabled look).
    void SetMaterial(const platform::MaterialPtr& m);

private:
    void Flash(const platform::MaterialPtr& m, float at);
};
