#pragma once
// The loading cover of the game scene: "LOADING..." with the percentage
// while a bar fills over `time` s (skipped with Settings.SkipLoading), then
// half a second of real time, then it goes and the game plays. While it is
// up the game stays in loading, so nothing acts behind it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gameplay::GUI {

class FakeLoading : public platform::Component {
    BREAKIN_COMPONENT(FakeLoading)
public:
    platform::Ref<platform::ui::Image> fill;
    platform::Ref<platform::ui::Text> textLoading;
    float time = 2;
    float curTime = 0;

    static void Fields(platform::FieldTable<FakeLoading>& t) {
        t.Add("fill", &FakeLoading::fill)
            .Add("textLoading", &FakeLoading::textLoading)
            .Add("time", &FakeLoading::time);
    }

    static std::string Label(float fillShare);

    void Start() override;
    void Update() override;

private:
    platform::Sequence Run();
};

}  // namespace Gameplay::GUI
