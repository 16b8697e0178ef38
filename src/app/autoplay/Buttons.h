#pragma once
// The interface buttons the bot presses, found the way a player finds them:
// by name below a screen, shown, usable, and on a screen that has stopped
// moving in (a button may pulse on its own; its middle stays put).
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace app::autoplay {

inline platform::GameObject* FindNamed(platform::GameObject& root, const std::string& name) {
    if (root.name() == name && root.activeInHierarchy()) return &root;
    for (platform::Transform* ch : root.transform().children())
        if (platform::GameObject* hit = FindNamed(ch->gameObject(), name)) return hit;
    return nullptr;
}

// The middle of the button `name` below `root`, when a press would take.
inline std::optional<platform::Vec2> PressableButton(platform::GameObject* root,
                                                     const std::string& name) {
    platform::GameObject* go = root ? FindNamed(*root, name) : nullptr;
    if (!go) return std::nullopt;
    auto* button = go->GetComponent<platform::ui::Button>();
    auto* rect = go->GetComponent<platform::ui::RectTransform>();
    if (!button || !rect || !button->IsInteractable()) return std::nullopt;
    for (platform::Transform* t = go->transform().parent(); t; t = t->parent())
        if (platform::Tween::IsTweening(&t->gameObject())) return std::nullopt;
    return rect->ScreenRect().center();
}

inline bool Shown(const platform::Ref<platform::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace app::autoplay
