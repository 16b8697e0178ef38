#pragma once
// An animated on/off switch: a click flips it and locks the button while the
// slider of its first child slides to the end (10 x the smoothed frame time
// per frame); then the handle shows the on or off picture, and the button is
// usable again from the next frame.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace Gameplay::GUI {

class Switch : public platform::Component {
    BREAKIN_COMPONENT(Switch)
public:
    platform::Ref<platform::ui::Image> switchHandle;
    std::shared_ptr<platform::Sprite> switchOn, switchOff;
    bool isOn = false;

    static void Fields(platform::FieldTable<Switch>& t) {
        t.Add("switchHandle", &Switch::switchHandle)
            .Add("switchOn", &Switch::switchOn)
            .Add("switchOff", &Switch::switchOff)
            .Add("isOn", &Switch::isOn);
    }

    // The click: flips and starts the slide.
    void OnClick();
    bool isMoving() const { return moving_; }

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::ui::Button> button_;
    platform::Ref<platform::ui::Slider> slider_;
    float smoothDelta_ = 0;
    bool moving_ = false;
    bool enableNextFrame_ = false;
};

}  // namespace Gameplay::GUI
