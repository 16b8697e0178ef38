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
    for (auto& [id, f] : copy)
        if (f) f();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    Press();
}

}  // namespace platform::ui
