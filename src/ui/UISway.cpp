#include "ui/UISway.h"

#include "foundation/Settings.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::UISway)

namespace Gameplay::GUI {

void UISway::Start() {
    Settings* s = Settings::Instance.Get();
    const float time = s ? s->timeMoveTutorialArrow : 5.f;
    startPos = transform().localPosition();
    endPos = startPos + (s ? s->offsetTutorialArrow : platform::Vec3(0, -1, 0));
    // A zero-length endless loop would turn over every frame for nothing.
    if (!(time > 0)) return;
    platform::Tween::MoveLocal(&gameObject(), endPos, time).SetLoopPingPong(-1);
}

}  // namespace Gameplay::GUI
