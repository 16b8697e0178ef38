/*
 * Routes each pointer event, with the scene hook of its kind, into Fire, which runs the hook first
 * and then the matching code listeners in the order they were added.
 */
#include "platform/ui/EventTrigger.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::EventTrigger)

namespace platform::ui {

void EventTrigger::AddListener(PointerEventType type, Listener f) {
    listeners_.emplace_back(type, std::move(f));
}

void EventTrigger::RemoveAllListeners() {
    listeners_.clear();
}

void EventTrigger::Fire(PointerEventType type, const EventHook& hook, const PointerEventData& e) {
    // The hook runs before the copy is taken, so listeners it adds already hear this event.
    hook.Invoke();
    // A listener may add or remove listeners, or destroy this object.
    const auto copy = listeners_;
    // Listeners added from here on wait for the next event. Empty functions are skipped, because
    // calling one throws.
    for (auto& [t, f] : copy)
        if (t == type && f) f(e);
}

void EventTrigger::OnPointerEnter(const PointerEventData& e) {
    Fire(PointerEventType::PointerEnter, pointerEnter, e);
}
void EventTrigger::OnPointerExit(const PointerEventData& e) {
    Fire(PointerEventType::PointerExit, pointerExit, e);
}
void EventTrigger::OnPointerDown(const PointerEventData& e) {
    Fire(PointerEventType::PointerDown, pointerDown, e);
}
void EventTrigger::OnPointerUp(const PointerEventData& e) {
    Fire(PointerEventType::PointerUp, pointerUp, e);
}
void EventTrigger::OnPointerClick(const PointerEventData& e) {
    Fire(PointerEventType::PointerClick, pointerClick, e);
}

}  // namespace platform::ui
