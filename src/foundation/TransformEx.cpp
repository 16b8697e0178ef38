/*
 * Requests destruction of each child's object; as this takes effect only at the frame's end, the
 * list stays intact while walked.
 */
#include "foundation/TransformEx.h"

#include "platform/core/Engine.h"

namespace Common {

platform::Transform& TransformEx::Clear(platform::Transform& transform) {
    for (platform::Transform* child : transform.children())
        platform::Destroy(&child->gameObject());
    return transform;
}

}  // namespace Common
