#pragma once
// A sphere collider: centre in the object's local space and radius. The
// largest axis of the object's world scale scales the radius.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
    BREAKIN_COMPONENT(SphereCollider)
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    ShapeDesc BuildShape(const Vec3& lossyScale) const override;
    Vec3 FrameCenter() const override { return center_; }

    static void Fields(FieldTable<SphereCollider>& t) {
        BaseFields(t);
        t.Add("center", &SphereCollider::center_);
        t.Add("radius", &SphereCollider::radius_);
    }

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace platform
