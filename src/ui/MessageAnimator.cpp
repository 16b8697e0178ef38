/*
 * Shows a message by scaling its object up from zero and back down with two chained tweens. Awake
 * claims Instance if it is free and hides the object, Start destroys a later copy, and Play
 * restarts the cycle.
 */
#include "ui/MessageAnimator.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::MessageAnimator)

namespace Gameplay::GUI {

void MessageAnimator::Awake() {
    if (!Instance) Instance = this;
    transform().SetLocalScale(platform::Vec3(0));
}

void MessageAnimator::Start() {
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void MessageAnimator::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void MessageAnimator::Play(const std::string& text, float delay) {
    // A new message replaces one still on screen, shrink included.
    platform::Tween::Cancel(&gameObject());
    if (platform::ui::Text* t = TextObject.Get()) t->SetText(text);
    // Back to zero first, or the new text would show at the old scale during the delay.
    transform().SetLocalScale(platform::Vec3(0));
    platform::GameObject* go = &gameObject();
    platform::Ref<platform::GameObject> ref(go);
    // scaleID names the growing tween only. The shrink starts when that one completes, which is
    // why Play cancels by object and not by id.
    scaleID = platform::Tween::Scale(go, platform::Vec3(1), 0.45f)
                  .SetDelay(delay)
                  .SetEase(platform::Ease::InOutQuart)
                  .SetOnComplete([ref] {
                      if (platform::GameObject* g = ref.Get())
                          platform::Tween::Scale(g, platform::Vec3(0), 0.45f)
                              .SetEase(platform::Ease::InOutQuart);
                  })
                  .id();
}

}  // namespace Gameplay::GUI
