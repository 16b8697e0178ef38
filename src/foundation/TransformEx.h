#pragma once
// Transform helpers.
#include "platform/core/GameObject.h"

namespace Common {

class TransformEx {
public:
    // Destroys the scene object of every direct child (at the end of the
    // frame); returns the transform.
    static platform::Transform& Clear(platform::Transform& transform);
};

}  // namespace Common
