#pragma once
// Keeps a reference to the camera on its own object; nothing more.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace Gameplay::CuttingSystem {

class CubeTracer : public platform::Component {
    BREAKIN_COMPONENT(CubeTracer)
public:
    void Awake() override;
    platform::Camera* camera() const { return camera_.Get(); }

private:
    platform::Ref<platform::Camera> camera_;
};

}  // namespace Gameplay::CuttingSystem
