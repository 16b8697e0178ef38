#pragma once
// A convex collider wrapping a set of points given in the object's local
// space: the convex hull of a mesh fragment. Fewer than four points that
// span a solid leave it without a shape (it then touches nothing).
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
    BREAKIN_COMPONENT(MeshCollider)
public:
    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);

    ShapeDesc BuildShape(const Vec3& lossyScale) const override;

    static void Fields(FieldTable<MeshCollider>& t) {
        BaseFields(t);
        t.Add("points", &MeshCollider::points_);
    }

private:
    std::vector<Vec3> points_;
};

}  // namespace platform
