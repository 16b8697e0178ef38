/*
 * Declares a box whose setters notify the base class and whose centre and size feed two separate
 * overrides: FrameCenter places the box and BuildShape sizes it.
 */
#pragma once
// A box collider: centre and size in the object's local space.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
    BREAKIN_COMPONENT(BoxCollider)
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s);

    ShapeDesc BuildShape(const Vec3& lossyScale) const override;
    Vec3 FrameCenter() const override { return center_; }

    static void Fields(FieldTable<BoxCollider>& t) {
        BaseFields(t);
        t.Add("center", &BoxCollider::center_);
        t.Add("size", &BoxCollider::size_);
    }

private:
    // Defaults give a unit cube centred on the object's origin.
    Vec3 center_{0};
    Vec3 size_{1};
};

}  // namespace platform
