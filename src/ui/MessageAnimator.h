#pragma once
// A short message that pops up and goes: it grows in 0.45 s after a delay,
// then shrinks away in 0.45 s. The first one made is Instance.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Gameplay::GUI {

class MessageAnimator : public platform::Component {
    BREAKIN_COMPONENT(MessageAnimator)
public:
    static inline platform::Ref<MessageAnimator> Instance;

    platform::Ref<platform::ui::Text> TextObject;
    platform::TweenId scaleID = platform::kNoTween;

    static void Fields(platform::FieldTable<MessageAnimator>& t) {
        t.Add("TextObject", &MessageAnimator::TextObject);
    }

    void Play(const std::string& text, float delay);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Gameplay::GUI
