#pragma once
// A tool look with a second renderer (the cutters' two handles).
#include "tools/ToolSkin.h"

namespace Gameplay::Tools {

class ToolSkinEx : public ToolSkin {
    BREAKIN_COMPONENT(ToolSkinEx)
public:
    platform::Ref<platform::MeshRenderer> meshRenderer2;  // scene-set

    static void Fields(platform::FieldTable<ToolSkinEx>& t) {
        SkinFields(t);
        t.Add("meshRenderer2", &ToolSkinEx::meshRenderer2);
    }

    void Init(const std::vector<platform::MaterialPtr>& materials,
              platform::GameObject* effectTemplate) override;
};

}  // namespace Gameplay::Tools
