#pragma once
// Clips everything below it, drawing and pointer hits alike, to its own
// rectangle (axis-aligned in window pixels). Nested masks intersect.
#include "platform/core/GameObject.h"

namespace platform::ui {

class RectMask2D : public Component {
    BREAKIN_COMPONENT(RectMask2D)
};

}  // namespace platform::ui
