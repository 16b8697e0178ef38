#pragma once
// One key of a code lock's keypad: its digit, and the flashes that answer a
// press (a short one for a right digit, three for a wrong one).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class InputKey : public platform::Component {
    BREAKIN_COMPONENT(InputKey)
public:
    int32_t MyNumber = 0;
    platform::Ref<platform::MeshRenderer> myRender;
    platform::MaterialPtr initMaterial;

    static void Fields(platform::FieldTable<InputKey>& t) {
        t.Add("MyNumber", &InputKey::MyNumber).Add("myRender", &InputKey::myRender);
    }

    void Awake() override;
    void Blink(bool correct);
    void Blink();
    void BlinkError();

private:
    void Flash(const platform::MaterialPtr& m, float at);
};
