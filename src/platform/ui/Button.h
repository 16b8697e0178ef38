#pragma once
// A button: clicks when the pointer is released over the same button it
// went down on, while the button is interactable. Clicks run the scene-set
// hook, then the listeners added from code.
#include <functional>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Button : public Selectable, public IPointerClickHandler {
    BREAKIN_COMPONENT(Button)
public:
    EventHook onClick;

    static void Fields(FieldTable<Button>& t) {
        AddSelectableFields(t);
        t.Add("onClick", &Button::onClick);
    }
    static void Methods(MethodTable<Button>& m) { m.Add("Press", &Button::Press); }

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> f);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

    // Clicks from code: the hook and the listeners run, interactable or not.
    void Press();

    void OnPointerClick(const PointerEventData& e) override;

    // Runs on every click a player makes on any button, before its hook (the
    // game's click sound); empty: nothing.
    static void SetClickObserver(std::function<void()> f);

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

}  // namespace platform::ui
