/*
 * Start makes the copy and picks its first target; Update then steps it towards nextPos and picks
 * the next index once it is within kReachDistance. When Start refuses the path, spark stays empty
 * and Update does nothing. Update checks the path again on each frame, since the list can change
 * after Start.
 */
#include "tools/SparkMovement.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::SparkMovement)

namespace Gameplay::Tools {

using platform::Vec3;

bool SparkMovement::PathUsable() const {
    if (positions.size() < 2) return false;
    for (const auto& p : positions)
        if (!p) return false;
    return true;
}

Vec3 SparkMovement::Point(int i) const {
    return positions[static_cast<size_t>(i)]->transform().position();
}

void SparkMovement::Start() {
    // A path needs two points to run between; anything less would index
    // past the list, so the spark is not made.
    if (!PathUsable() || !effect) {
        platform::Log::Warning("SparkMovement '" + gameObject().name() +
                               "': needs an effect and a path of at least 2 points");
        return;
    }
    const int count = static_cast<int>(positions.size());
    const Vec3 start = Point(isReverse ? count - 1 : 0);
    nextPos = isReverse ? count - 2 : 1;
    isMoveBack = isReverse;
    platform::GameObject* s = platform::Engine::Get().Instantiate(*effect, &transform());
    s->SetActive(true);
    s->transform().SetPosition(start);
    s->transform().SetLocalScale(scaleEffect);
    spark = s;
}

void SparkMovement::Update() {
    platform::GameObject* s = spark.Get();
    if (!s || !PathUsable()) return;
    const int count = static_cast<int>(positions.size());
    if (nextPos < 0 || nextPos >= count) return;  // the path was edited under it

    const Vec3 target = Point(nextPos);
    const Vec3 at = s->transform().position();
    const Vec3 to = target - at;
    const float step = speed * platform::Time::deltaTime();
    const float dist = glm::length(to);
    // A step that would reach or pass the target lands on it; otherwise the offset is scaled to
    // the step, so dist 2 and step 0.5 cover a quarter of the way. The zero test also covers a
    // negative step, where the division would be by zero.
    const Vec3 now = dist <= step || dist == 0 ? target : at + to * (step / dist);
    s->transform().SetPosition(now);
    if (glm::distance(now, target) >= kReachDistance) return;

    nextPos += isMoveBack ? -1 : 1;
    if (nextPos < 0) {
        if (isPongPong) {
            isMoveBack = false;
            nextPos = 1;
        } else {
            s->transform().SetPosition(Point(count - 1));
            nextPos = count - 2;
        }
    } else if (nextPos >= count) {
        if (isPongPong) {
            isMoveBack = true;
            // With 4 points nextPos has just become 4 while the spark stands at point 3, so it
            // turns towards 2.
            nextPos = count - 2;
        } else {
            s->transform().SetPosition(Point(0));
            nextPos = 1;
        }
    }
}

void SparkMovement::Stop() {
    if (platform::GameObject* s = spark.Get()) {
        platform::Destroy(s);
        spark.Reset();
        SetEnabled(false);
    }
}

}  // namespace Gameplay::Tools
