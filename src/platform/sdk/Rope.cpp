/*
 * Simulates a hanging rope as a chain of points between an anchor and an item and draws it as a
 * line. Each fixed step first limits the item's velocity to the rope's reach, then moves the
 * points and pulls stretched segments together. LateUpdate moves the drawn ends to the objects'
 * latest positions. The points exist only while both ends do at build time, and FixedUpdate tries
 * the build again when they are empty.
 */
#include "platform/sdk/Rope.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace platform {

void Rope::OnEnable() {
    Build();
    Draw();
}

void Rope::OnDisable() {
    if (LineRenderer* l = line()) l->SetPositionCount(0);
    points_.clear();
    previous_.clear();
}

LineRenderer* Rope::line() const {
    return gameObject().GetComponent<LineRenderer>();
}

void Rope::Build() {
    GameObject* a = anchor.Get();
    GameObject* b = item.Get();
    points_.clear();
    previous_.clear();
    if (!a || !b) return;
    const Vec3 pa = a->transform().position();
    const Vec3 pb = b->transform().position();
    // A length of zero or less is measured from the current distance and kept in the field, so
    // later builds reuse it.
    if (length <= 0) length = glm::length(pb - pa);
    // At least one segment gives at least two points, which StepPoints needs for its division by n
    // - 1.
    const int n = std::max(1, static_cast<int>(segments));
    for (int i = 0; i <= n; ++i)
        points_.push_back(glm::mix(pa, pb, static_cast<float>(i) / n));
    // Equal current and previous positions mean the rope starts at rest.
    previous_ = points_;
    LineRenderer* l = line();
    if (!l) l = gameObject().AddComponent<LineRenderer>();
    l->useWorldSpace = true;
    l->SetWidth(width);
}

void Rope::FixedUpdate() {
    if (!anchor || !item) return;
    if (points_.empty()) Build();
    if (points_.empty()) return;
    const float dt = Time::deltaTime();
    HoldItem(dt);
    StepPoints(dt);
    Draw();
}

void Rope::LateUpdate() {
    // The physics step moved the item after the points were solved: the
    // ends are drawn where the anchor and item are now.
    if (points_.empty() || !anchor || !item) return;
    points_.front() = anchor->transform().position();
    points_.back() = item->transform().position();
    Draw();
}

void Rope::HoldItem(float dt) {
    GameObject* b = item.Get();
    Rigidbody* rb = b->GetComponent<Rigidbody>();
    // Only a body moved by physics can be held through its velocity, and the correction below
    // divides by dt.
    if (!rb || rb->isKinematic() || !rb->isActiveAndEnabled() || dt <= 0) return;
    const Vec3 pa = anchor->transform().position();
    const Vec3 pb = b->transform().position();
    Vec3 v = rb->velocity();
    // Where the step is heading, gravity included: a rope only pulls, so an
    // item inside the rope's reach moves freely.
    Vec3 next = pb + (v + PhysicsWorld::Current().gravity() * dt) * dt;
    const Vec3 d = next - pa;
    const float dist = glm::length(d);
    if (dist <= length || dist <= 1e-6f) return;
    const Vec3 dir = d / dist;
    const Vec3 target = pa + dir * length;
    // The velocity that lands the item on the rope's reach after this step.
    v += (target - next) / dt;
    rb->SetVelocity(v);
}

void Rope::StepPoints(float dt) {
    const size_t n = points_.size();
    const Vec3 g = PhysicsWorld::Current().gravity() * dt * dt;
    // A point's velocity is implied by its last displacement, scaled by damping. The two ends are
    // skipped because they follow the objects.
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vec3 p = points_[i];
        points_[i] += (p - previous_[i]) * damping + g;
        // Stored before the segment corrections, so those corrections carry into the next step's
        // motion.
        previous_[i] = p;
    }
    const Vec3 pa = anchor->transform().position();
    const Vec3 pb = item->transform().position();
    const float seg = length / static_cast<float>(n - 1);
    // Fixing one segment can stretch its neighbour, so repeated passes bring the whole chain
    // closer to its length.
    for (int it = 0; it < std::max(1, static_cast<int>(iterations)); ++it) {
        points_.front() = pa;
        points_.back() = pb;
        for (size_t i = 0; i + 1 < n; ++i) {
            Vec3 delta = points_[i + 1] - points_[i];
            const float len = glm::length(delta);
            // Only stretched segments are pulled together: a slack rope sags.
            if (len <= seg || len <= 1e-6f) continue;
            // The excess part of the segment. With seg 0.5 and len 0.7, two free points move 0.1
            // each, while a point next to a pinned end moves the full 0.2.
            const Vec3 corr = delta * ((len - seg) / len);
            const bool pinA = i == 0, pinB = i + 1 == n - 1;
            // A rope of one segment has both ends pinned, so there is nothing to move.
            if (pinA && pinB) continue;
            if (pinA)
                points_[i + 1] -= corr;
            else if (pinB)
                points_[i] += corr;
            else {
                points_[i] += corr * 0.5f;
                points_[i + 1] -= corr * 0.5f;
            }
        }
    }
    points_.front() = pa;
    points_.back() = pb;
}

void Rope::Draw() {
    // Adds no renderer of its own; Build does that, and without one nothing is drawn.
    if (LineRenderer* l = line()) l->SetPositions(points_);
}

}  // namespace platform

BREAKIN_REGISTER_COMPONENT(platform::Rope)
