#pragma once
// Shows a set of mesh renderers while its object is on and hides them while
// it is off (the renderers may sit on other objects).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace Gameplay::Game {

class EnablerMeshRenderer : public platform::Component {
    BREAKIN_COMPONENT(EnablerMeshRenderer)
public:
    std::vector<platform::Ref<platform::MeshRenderer>> items;

    static void Fields(platform::FieldTable<EnablerMeshRenderer>& t) {
        t.Add("items", &EnablerMeshRenderer::items);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAll(bool on);
};

}  // namespace Gameplay::Game
