#pragma once
// Scale pop-ins and pop-outs for interface and scene objects, on unscaled
// time so they run while the game is paused.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace Common::Tweens {

class Tweens {
public:
    // Scale from 0 to 1 over `time` seconds, easing out with an overshoot.
    static platform::TweenRef ScaleIn(platform::GameObject* go, float time);
    // Scale from 0 to s over `time` seconds, easing out with an overshoot;
    // callback (if any) when done.
    static platform::TweenRef ScaleIn(platform::GameObject* go, float time, float s,
                                      std::function<void()> callback);
    // Scale from the current value to s, easing in with a pull-back; callback
    // (if any) when done.
    static platform::TweenRef ScaleOut(platform::GameObject* go, float time, float s,
                                       std::function<void()> callback);
    // Shrinks the component's object to nothing in 0.3 s, then destroys it.
    static platform::TweenRef ScaleOutAndDestroy(platform::Component* component);
};

}  // namespace Common::Tweens
