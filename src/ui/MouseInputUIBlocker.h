#pragma once
// Tells the dial lock that the pointer is over a piece of interface: set on
// pointer enter, cleared on pointer exit, and cleared too when its object is
// switched off (a hidden element gets no exit, and a flag left set would make
// the lock ignore every press).
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventTrigger.h"

namespace Gameplay::GUI {

class MouseInputUIBlocker : public platform::Component {
    BREAKIN_COMPONENT(MouseInputUIBlocker)
public:
    static inline bool BlockedByUI = false;
    platform::Ref<platform::ui::EventTrigger> eventTrigger;

    static void Fields(platform::FieldTable<MouseInputUIBlocker>& t) {
        t.Add("eventTrigger", &MouseInputUIBlocker::eventTrigger);
    }
    static void Methods(platform::MethodTable<MouseInputUIBlocker>& m) {
        m.Add("EnterUI", &MouseInputUIBlocker::EnterUI).Add("ExitUI", &MouseInputUIBlocker::ExitUI);
    }

    void EnterUI() { BlockedByUI = true; }
    void ExitUI() { BlockedByUI = false; }

    void Start() override;
    void OnDisable() override;
};

}  // namespace Gameplay::GUI
