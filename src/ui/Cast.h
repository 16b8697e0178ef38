#pragma once
// The interface rectangle an object, transform or component is or carries.
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Common::RTHelper {

class Cast {
public:
    static platform::ui::RectTransform* RT(const platform::GameObject* go) {
        return go ? go->GetComponent<platform::ui::RectTransform>() : nullptr;
    }
    static platform::ui::RectTransform* RT(const platform::Transform* t) {
        return t ? RT(&t->gameObject()) : nullptr;
    }
    static platform::ui::RectTransform* RT(const platform::Component* c) {
        return c ? RT(&c->gameObject()) : nullptr;
    }
};

}  // namespace Common::RTHelper
