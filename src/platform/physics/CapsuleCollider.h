#pragma once
// A capsule collider: centre, radius, total height (caps included) and the
// local axis it runs along (0 = x, 1 = y, 2 = z). The scale along that axis
// scales the height; the larger of the other two scales the radius.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
    BREAKIN_COMPONENT(CapsuleCollider)
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ShapeDesc BuildShape(const Vec3& lossyScale) const override;
    Vec3 FrameCenter() const override { return center_; }

    static void Fields(FieldTable<CapsuleCollider>& t) {
        BaseFields(t);
        t.Add("center", &CapsuleCollider::center_);
        t.Add("radius", &CapsuleCollider::radius_);
        t.Add("height", &CapsuleCollider::height_);
        t.Add("direction", &CapsuleCollider::direction_);
    }

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace platform
