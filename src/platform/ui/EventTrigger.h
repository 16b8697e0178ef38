/*
 * Declares a component that takes the five pointer event kinds and passes each to a hook stored in
 * the scene and to functions added at run time. Both routes meet in Fire, and the list of
 * functions is the only state shared between calls.
 */
#pragma once
// Pointer events wired without code: scene-set hooks per event kind, and
// listeners added from code.
#include <functional>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/ui/PointerEvents.h"

namespace platform::ui {

enum class PointerEventType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

class EventTrigger : public Component, public IPointerHandler {
    BREAKIN_COMPONENT(EventTrigger)
public:
    EventHook pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick;

    static void Fields(FieldTable<EventTrigger>& t) {
        t.Add("pointerEnter", &EventTrigger::pointerEnter)
            .Add("pointerExit", &EventTrigger::pointerExit)
            .Add("pointerDown", &EventTrigger::pointerDown)
            .Add("pointerUp", &EventTrigger::pointerUp)
            .Add("pointerClick", &EventTrigger::pointerClick);
    }

    using Listener = std::function<void(const PointerEventData&)>;
    void AddListener(PointerEventType type, Listener f);
    // Clears listeners of all kinds at once; the scene hooks stay.
    void RemoveAllListeners();

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Fire(PointerEventType type, const EventHook& hook, const PointerEventData& e);
    // Kept in the order added, without a check for duplicates: a function added twice for one kind
    // runs twice. It is not in Fields, unlike the hooks.
    std::vector<std::pair<PointerEventType, Listener>> listeners_;
};

}  // namespace platform::ui
