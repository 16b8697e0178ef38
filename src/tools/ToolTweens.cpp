#include "tools/ToolTweens.h"

#include <cmath>

namespace Gameplay::Tools {

namespace {
float Wrap180(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}
}  // namespace

platform::Vec3 ToolTweens::NearestEuler(const platform::Vec3& from, const platform::Vec3& to) {
    return {from.x + Wrap180(to.x - from.x), from.y + Wrap180(to.y - from.y),
            from.z + Wrap180(to.z - from.z)};
}

platform::TweenRef ToolTweens::RotateLocal(platform::GameObject* go, const platform::Vec3& toEuler,
                                           float time) {
    if (!go) return platform::TweenRef();
    // The tween reads its start when it first runs, later this frame; the
    // pose it reads then is the one read here.
    return platform::Tween::RotateLocal(
        go, NearestEuler(go->transform().localEulerAngles(), toEuler), time);
}

}  // namespace Gameplay::Tools
