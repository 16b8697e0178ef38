#pragma once
// Base of the 2D colliders: areas in the world x–y plane (z is ignored) for
// small trigger contacts. A pair reports OnTriggerEnter2D, Stay2D (every
// physics step) and Exit2D when at least one side is a trigger, at least one
// side has an enabled Rigidbody2D on its object or above, and their layers
// collide. Callbacks go to every enabled component of the collider's object
// and of its Rigidbody2D's object when that is another. Disabling or
// destroying a touching collider sends the exits at once to every enabled
// component that remains.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class PhysicsWorld2D;
class Rigidbody2D;

// A collider's area in the world plane.
struct Shape2D {
    bool circle = false;
    Vec2 center{0};
    float radius = 0;  // circle
    Vec2 axisX{1, 0};  // box: unit axes
    Vec2 axisY{0, 1};
    Vec2 halfExtents{0};  // box: half size along the axes

    bool Contains(const Vec2& p) const;
    bool Overlaps(const Shape2D& o) const;  // touching counts
};

class Collider2D : public Component {
    BREAKIN_COMPONENT(Collider2D)
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    const Vec2& offset() const { return offset_; }
    void SetOffset(const Vec2& o) { offset_ = o; }

    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(const Vec2& worldPoint) const;
    // The area at the object's current placement.
    virtual Shape2D WorldShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void BaseFields(FieldTable<T>& t) {
        t.Add("isTrigger", &Collider2D::isTrigger_);
        t.Add("offset", &Collider2D::offset_);
    }
    // The offset point in the world plane and the object's scaled x and y axes there.
    void Frame(Vec2& center, Vec2& axisX, Vec2& axisY) const;

    bool isTrigger_ = false;
    Vec2 offset_{0};

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
};

}  // namespace platform
