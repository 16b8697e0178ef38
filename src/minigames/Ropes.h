#pragma once
// One playable rope set-up (a template copied for each attempt): the
// prize, the cutters that work on it, and the hooks its zones call.
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "tools/CuttersController.h"

namespace Gameplay::Minigames {

class Ropes : public platform::Component {
    BREAKIN_COMPONENT(Ropes)
public:
    platform::Ref<platform::GameObject> prize;
    platform::Ref<Gameplay::Tools::CuttersController> cutters;
    platform::EventHook onAlarm, onWin, onPrizeTouch, onFail;

    static void Fields(platform::FieldTable<Ropes>& t) {
        t.Add("prize", &Ropes::prize)
            .Add("cutters", &Ropes::cutters)
            .Add("onAlarm", &Ropes::onAlarm)
            .Add("onWin", &Ropes::onWin)
            .Add("onPrizeTouch", &Ropes::onPrizeTouch)
            .Add("onFail", &Ropes::onFail);
    }
    static void Methods(platform::MethodTable<Ropes>& m) {
        m.Add("OnAlarm", &Ropes::OnAlarm)
            .Add("OnWin", &Ropes::OnWin)
            .Add("OnPrizeTouch", &Ropes::OnPrizeTouch)
            .Add("OnFail", &Ropes::OnFail);
    }

    void OnAlarm() { onAlarm.Invoke(); }
    void OnPrizeTouch() { onPrizeTouch.Invoke(); }
    void OnWin() { onWin.Invoke(); }
    // Sends the fall event, then the hook.
    void OnFail();
};

// A zone of a rope set-up that only the prize sets off (a swinging rope
// end or a cut segment does not): the goal, an alarm or the floor.
class RopesZone : public platform::Component {
    BREAKIN_COMPONENT(RopesZone)
public:
    enum class Kind : int32_t { Goal, Alarm, Fall };
    Kind kind = Kind::Goal;
    platform::Ref<Ropes> ropes;

    static void Fields(platform::FieldTable<RopesZone>& t) {
        t.Add("kind", &RopesZone::kind).Add("ropes", &RopesZone::ropes);
    }

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace Gameplay::Minigames

template <>
struct platform::EnumNames<Gameplay::Minigames::RopesZone::Kind> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Goal", 0}, {"Alarm", 1}, {"Fall", 2}};
    }
};
