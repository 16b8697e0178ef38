#pragma once
// The hurry-up text of a starting police countdown: three pulses to 1.5
// times its size, `timeScale` s each way, then it hides.
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace Gameplay::GUI {

class TextHurry : public platform::Component {
    BREAKIN_COMPONENT(TextHurry)
public:
    float timeScale = 0.3f;

    static void Fields(platform::FieldTable<TextHurry>& t) {
        t.Add("timeScale", &TextHurry::timeScale);
    }

    void OnEnable() override;

private:
    platform::Sequence Run();
};

}  // namespace Gameplay::GUI
