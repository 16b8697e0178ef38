#pragma once
// Buys the police off with a rewarded advertisement: shown while the police
// countdown runs and an advertisement is ready, with the time left as a
// label ("10.0s" at the start of any countdown). While the advertisement
// plays the game all but stops: the ad module holds the time scale, and
// gives back what was there when the advertisement is gone, whatever became
// of it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace Gameplay::GUI {

class BribeButton : public platform::Component {
    BREAKIN_COMPONENT(BribeButton)
public:
    platform::Ref<platform::ui::Text> TimerText;
    platform::Ref<platform::GameObject> BribeGO;

    static void Fields(platform::FieldTable<BribeButton>& t) {
        t.Add("TimerText", &BribeButton::TimerText).Add("BribeGO", &BribeButton::BribeGO);
    }
    static void Methods(platform::MethodTable<BribeButton>& m) {
        m.Add("BribeClicked", &BribeButton::BribeClicked);
    }

    // "10.0s" for the share of the countdown left (1 at its start).
    static std::string Label(float timeLeftShare);
    void BribeClicked();
    bool isAdShowing() const { return adShowing_; }

    void Start() override;
    void LateUpdate() override;

private:
    bool adShowing_ = false;
};

}  // namespace Gameplay::GUI
