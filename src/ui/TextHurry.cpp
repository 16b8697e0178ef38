/*
 * Pulses the text three times on each enable and then hides it, after 6 x timeScale seconds in
 * all.
 */
#include "ui/TextHurry.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::TextHurry)

namespace Gameplay::GUI {

void TextHurry::OnEnable() {
    // An earlier showing may have ended in mid-pulse, so its tween is dropped before the scale
    // goes back to 1.
    platform::Tween::Cancel(&gameObject());
    transform().SetLocalScale(platform::Vec3(1));
    platform::Sequences::Start(this, Run());
}

platform::Sequence TextHurry::Run() {
    for (int i = 0; i < 3; ++i) {
        platform::Tween::Scale(&gameObject(), platform::Vec3(1.5f), timeScale);
        co_await platform::Seconds{timeScale};
        platform::Tween::Scale(&gameObject(), platform::Vec3(1), timeScale);
        co_await platform::Seconds{timeScale};
    }
    gameObject().SetActive(false);
}

}  // namespace Gameplay::GUI
