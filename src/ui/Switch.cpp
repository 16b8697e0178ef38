/*
 * A click changes the state at once, and the update then brings the slider and picture after it,
 * so isOn already holds the new value during the slide.
 */
#include "ui/Switch.h"

#include <algorithm>

#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::Switch)

namespace Gameplay::GUI {

void Switch::Start() {
    button_ = gameObject().GetComponent<platform::ui::Button>();
    if (transform().childCount() > 0)
        slider_ = transform().GetChild(0)->gameObject().GetComponent<platform::ui::Slider>();
    if (platform::ui::Button* b = button_.Get())
        b->AddListener([self = platform::Ref<Switch>(this)] {
            if (Switch* s = self.Get()) s->OnClick();
        });
    smoothDelta_ = platform::Time::deltaTime();
}

void Switch::OnClick() {
    if (moving_) return;
    isOn = !isOn;
    moving_ = true;
    if (platform::ui::Button* b = button_.Get()) b->interactable = false;
}

void Switch::Update() {
    // Moves a fifth of the way to the current frame time, which softens a long frame: from 0.02, a
    // 0.12 s frame gives 0.04.
    smoothDelta_ += (platform::Time::deltaTime() - smoothDelta_) * 0.2f;
    if (enableNextFrame_) {
        enableNextFrame_ = false;
        if (platform::ui::Button* b = button_.Get()) b->interactable = true;
    }
    if (!moving_) return;
    const float end = isOn ? 1.f : 0.f;
    platform::ui::Slider* slider = slider_.Get();
    if (slider) {
        const float step = 10.f * smoothDelta_;
        const float v = slider->GetValue();
        slider->SetValue(v < end ? std::min(end, v + step) : std::max(end, v - step));
    }
    // The clamp above stops at the end value itself, so an exact comparison works. Without a
    // slider the switch finishes at once.
    if (slider && slider->GetValue() != end) return;
    moving_ = false;
    if (platform::ui::Image* h = switchHandle.Get()) h->sprite = isOn ? switchOn : switchOff;
    enableNextFrame_ = true;
}

}  // namespace Gameplay::GUI
