/*
 * Starts one endless tween towards the starting scale times 1.25, so a bubble at 0.8 swings to 1.
 */
#include "ui/PulceBooble.h"

#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::PulceBooble)

namespace Gameplay::GUI {

void PulceBooble::Start() {
    platform::Tween::Scale(&gameObject(), transform().localScale() * 1.25f, 0.25f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoopPingPong(-1);
}

}  // namespace Gameplay::GUI
