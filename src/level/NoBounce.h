#pragma once
// Keeps a loot piece from bouncing up: every physics step a rising vertical
// velocity is cut to zero, the horizontal part kept.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
}

namespace Gameplay::Game {

class NoBounce : public platform::Component {
    BREAKIN_COMPONENT(NoBounce)
public:
    platform::Ref<platform::Rigidbody> rb;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace Gameplay::Game
