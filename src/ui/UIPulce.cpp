/*
 * Scales the object up and down without end once it starts; without Settings the time falls back
 * to 0, so the guard leaves the object untouched.
 */
#include "ui/UIPulce.h"

#include "foundation/Settings.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::UIPulce)

namespace Gameplay::GUI {

void UIPulce::Start() {
    Settings* s = Settings::Instance.Get();
    const float time = s ? s->timeScaleGlowTutorial : 0.f;
    const float scale = s ? s->scaleGlowTutorial : 0.f;
    if (!(time > 0)) return;  // see UISway
    platform::Tween::Scale(&gameObject(), platform::Vec3(scale), time).SetLoopPingPong(-1);
}

}  // namespace Gameplay::GUI
