#pragma once
// A 2D circle; the larger of the object's x and y scales scales the radius.
#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D : public Collider2D {
    BREAKIN_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    Shape2D WorldShape() const override;

    static void Fields(FieldTable<CircleCollider2D>& t) {
        BaseFields(t);
        t.Add("radius", &CircleCollider2D::radius_);
    }

private:
    float radius_ = 0.5f;
};

}  // namespace platform
