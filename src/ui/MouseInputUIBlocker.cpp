/*
 * Feeds one flag, shared by all blockers, from pointer events. Start listens on the assigned
 * trigger, or else on one found on its own object; with neither, only EnterUI, ExitUI and
 * OnDisable change the flag.
 */
#include "ui/MouseInputUIBlocker.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::MouseInputUIBlocker)

namespace Gameplay::GUI {

using platform::ui::PointerEventType;

void MouseInputUIBlocker::Start() {
    platform::ui::EventTrigger* trigger = eventTrigger.Get();
    if (!trigger) trigger = gameObject().GetComponent<platform::ui::EventTrigger>();
    if (!trigger) return;
    trigger->AddListener(PointerEventType::PointerEnter, [](auto&) { BlockedByUI = true; });
    trigger->AddListener(PointerEventType::PointerExit, [](auto&) { BlockedByUI = false; });
}

void MouseInputUIBlocker::OnDisable() {
    BlockedByUI = false;
}

}  // namespace Gameplay::GUI
