#pragma once
// A 2D box: size in the object's local x–y units, turning with the object.
#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D : public Collider2D {
    BREAKIN_COMPONENT(BoxCollider2D)
public:
    const Vec2& size() const { return size_; }
    void SetSize(const Vec2& s) { size_ = s; }
    Shape2D WorldShape() const override;

    static void Fields(FieldTable<BoxCollider2D>& t) {
        BaseFields(t);
        t.Add("size", &BoxCollider2D::size_);
    }

private:
    Vec2 size_{1};
};

}  // namespace platform
