#pragma once
// A rope between an anchor and an item, drawn with a line renderer. The item
// (a rigid body) is held on a slack rope: it may swing and come closer, but
// never gets farther from the anchor than the rope is long. The drawn rope is
// a chain of points moved by gravity and kept at segment length (position
// based, a few passes per physics step) with both ends pinned; it runs on top
// of the rigid-body world, with no soft-body world needed. Switching the
// component off cuts the rope: the item goes free and the line disappears.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class LineRenderer;

class Rope : public Component {
    BREAKIN_COMPONENT(Rope)
public:
    Ref<GameObject> anchor;  // fixed end, follows this object
    Ref<GameObject> item;    // held end; pulled back only if it has a rigid body
    float length = 0;        // 0: the anchor-to-item distance when the rope starts
    int32_t segments = 12;
    int32_t iterations = 8;
    float damping = 0.98f;  // share of point velocity kept per step
    float width = 0.03f;

    static void Fields(FieldTable<Rope>& t) {
        t.Add("anchor", &Rope::anchor)
            .Add("item", &Rope::item)
            .Add("length", &Rope::length)
            .Add("segments", &Rope::segments)
            .Add("iterations", &Rope::iterations)
            .Add("damping", &Rope::damping)
            .Add("width", &Rope::width);
    }

    // Same as switching the component off.
    void Cut() { SetEnabled(false); }
    bool IsHolding() const { return isActiveAndEnabled() && anchor && item; }
    const std::vector<Vec3>& points() const { return points_; }

    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Build();
    void HoldItem(float dt);
    void StepPoints(float dt);
    void Draw();

    std::vector<Vec3> points_;
    std::vector<Vec3> previous_;
    LineRenderer* line() const;
};

}  // namespace platform
