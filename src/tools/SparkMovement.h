#pragma once
// A spark running along a cable: a copy of `effect` made as a child of this
// object moves from point to point of `positions` at `speed`. At the end of
// the path it jumps back to the start, or with isPongPong turns round;
// isReverse starts it at the last point running backwards.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Gameplay::Tools {

class SparkMovement : public platform::Component {
    BREAKIN_COMPONENT(SparkMovement)
public:
    // A point counts as reached closer than this.
    static constexpr float kReachDistance = 0.1f;

    // ---- scene-set ----
    platform::Ref<platform::GameObject> effect;                  // the spark's template
    std::vector<platform::Ref<platform::GameObject>> positions;  // the path, 2 points or more
    float speed = 1;                                             // world units per second
    bool isPongPong = false;
    bool isReverse = false;
    platform::Vec3 scaleEffect{1, 1, 1};

    platform::Ref<platform::GameObject> spark;  // the spark made at start
    int nextPos = 0;                            // the point it runs to
    bool isMoveBack = false;                    // running towards lower indices

    static void Fields(platform::FieldTable<SparkMovement>& t) {
        t.Add("effect", &SparkMovement::effect)
            .Add("positions", &SparkMovement::positions)
            .Add("speed", &SparkMovement::speed)
            .Add("isPongPong", &SparkMovement::isPongPong)
            .Add("isReverse", &SparkMovement::isReverse)
            .Add("scaleEffect", &SparkMovement::scaleEffect);
    }

    // Removes the spark and switches this component off.
    void Stop();

    void Start() override;
    void Update() override;

private:
    bool PathUsable() const;
    platform::Vec3 Point(int i) const;
};

}  // namespace Gameplay::Tools
