#pragma once
// A stage icon of the HUD; its check mark shows once the stage is done.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::GUI {

class UIToolsIcon : public platform::Component {
    BREAKIN_COMPONENT(UIToolsIcon)
public:
    platform::Ref<platform::GameObject> check;

    static void Fields(platform::FieldTable<UIToolsIcon>& t) {
        t.Add("check", &UIToolsIcon::check);
    }

    void OnComplete() {
        if (platform::GameObject* c = check.Get()) c->SetActive(true);
    }
};

}  // namespace Gameplay::GUI
