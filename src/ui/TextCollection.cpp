#include "ui/TextCollection.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::TextCollection)

namespace Gameplay::GUI {

void TextCollection::OnEnable() {
    // A tween left from an earlier showing would work against the new one on the same scale.
    platform::Tween::Cancel(&gameObject());
    transform().SetLocalScale(platform::Vec3(0.5f));
    platform::Tween::Scale(&gameObject(), platform::Vec3(1), timeScale);
    platform::Sequences::Start(this, Run());
}

platform::Sequence TextCollection::Run() {
    co_await platform::Seconds{timeScale};
    // The two waits add up to 2 s, by default 0.5 and 1.5.
    co_await platform::Seconds{2.f - timeScale};
    gameObject().SetActive(false);
}

}  // namespace Gameplay::GUI
