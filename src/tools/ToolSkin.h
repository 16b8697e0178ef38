#pragma once
// The look of a tool that its level may change. A level hands its skin its
// materials and effect; the look of a tool comes from the skin the player
// chose (SkinManager), and levels change power only, so Init keeps the tool
// as it is.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Gameplay::Tools {

class ToolSkin : public platform::Component {
    BREAKIN_COMPONENT(ToolSkin)
public:
    platform::Ref<platform::MeshRenderer> meshRenderer;  // scene-set
    platform::Ref<platform::GameObject> effect;          // scene-set

    static void Fields(platform::FieldTable<ToolSkin>& t) { SkinFields(t); }

    virtual void Init(const std::vector<platform::MaterialPtr>& materials,
                      platform::GameObject* effectTemplate);

protected:
    template <class T>
    static void SkinFields(platform::FieldTable<T>& t) {
        t.Add("meshRenderer", &ToolSkin::meshRenderer).Add("effect", &ToolSkin::effect);
    }
};

}  // namespace Gameplay::Tools
