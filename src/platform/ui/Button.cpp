/*
 * Turns pointer clicks and scripted presses into calls: a pointer click must pass the interactable
 * check, then runs the shared observer and joins the path of a direct press.
 */
#include "platform/ui/Button.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::Button)

namespace platform::ui {

int Button::AddListener(std::function<void()> f) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(f));
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::Press() {
    onClick.Invoke();
    // A listener may add or remove listeners or destroy the button.
    const auto copy = listeners_;
    // The loop reads the snapshot, so a listener removed by another still runs this time.
    for (auto& [id, f] : copy)
        if (f) f();
}

namespace {
std::function<void()>& ClickObserver() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void Button::SetClickObserver(std::function<void()> f) {
    ClickObserver() = std::move(f);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (auto& observe = ClickObserver()) observe();
    Press();
}

}  // namespace platform::ui
