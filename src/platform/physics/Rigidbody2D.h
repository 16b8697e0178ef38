#pragma once
// Marks the 2D colliders on its object and below it as belonging to a body,
// which 2D trigger contacts need on at least one side. It simulates nothing:
// its object moves only by code and tweens (a kinematic body).
#include "platform/core/Component.h"

namespace platform {

class Rigidbody2D : public Component {
    BREAKIN_COMPONENT(Rigidbody2D)
};

}  // namespace platform
