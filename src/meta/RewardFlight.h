#pragma once
// The reward icon flight of the lair and the collection: a copy of an icon
// template appears where the paying object is on screen, grows to twice its
// size in 1 s (bouncing, after 0.5 s), then flies to the registry's target in
// 1 s while shrinking away in 0.5 s. It is decoration only: whoever starts it
// has paid the reward already, so a quit during the flight loses nothing.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
}

class RewardFlight {
public:
    // Flies the registry's template `name` from the screen point of `world`
    // seen through `camera`. False, with an error line, when the registry or
    // the template is missing (nothing flies then).
    static bool FromWorld(const std::string& name, const platform::Vec3& world,
                          const platform::Camera* camera, std::function<void()> onArrived = {});
    // The copy is made under the template's parent and starts at `screen`
    // (pixels); it is destroyed when it arrives.
    static platform::GameObject* Fly(platform::GameObject& templ, platform::Vec2 screen,
                                     platform::Vec3 target, std::function<void()> onArrived = {});
};
