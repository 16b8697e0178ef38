#pragma once
// The frame-rate label: the smoothed rate's colour follows every frame (red
// under 10, yellow between 10 and 25, white above 25), the number shown
// changes once a second, first after 3 s.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Text.h"

namespace Gameplay::UI {

class FPSCounter : public platform::Component {
    BREAKIN_COMPONENT(FPSCounter)
public:
    static constexpr platform::Color kYellow{1, 235 / 255.f, 4 / 255.f, 1};

    platform::Ref<platform::ui::Text> TextField;
    float deltaTime = 0;
    float FPS = 0;
    std::string FPStext;
    float minFPS = 60;

    static void Fields(platform::FieldTable<FPSCounter>& t) {
        t.Add("TextField", &FPSCounter::TextField);
    }

    void UpdateFPS();
    // One frame of the smoothing and colour rule, for a frame of `dt` seconds.
    void Step(float dt);

    void Start() override;
    void Update() override;

private:
    platform::Sequence Refresh();
};

}  // namespace Gameplay::UI
