/*
 * Maintains the transform tree with its cached world matrices, and the active, layer and component
 * state of scene objects. Placement setters end in MarkDirty, which flags the subtree and hands
 * out fresh stamps from one global counter; a later read rebuilds the matrices it needs, parents
 * first. The stamps also index a ring of recent changes, so other systems can find what moved.
 * Root, activation and component changes are passed to the Engine when one exists.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"

namespace platform {

// ---- Transform --------------------------------------------------------------

namespace {
// New transforms start with stamp 1 as well, so the first stamp handed out is 2 and stamp 1 never
// enters the journal.
uint64_t stampCounter = 1;
// Slot s % kStampJournal: the transform stamped s, while it keeps that stamp.
Transform* stampJournal[Transform::kStampJournal] = {};
// The mask equals a modulo only because kStampJournal is a power of two: with 16384 slots, stamps
// 5 and 16389 share slot 5.
Transform*& JournalSlot(uint64_t s) {
    return stampJournal[s & (Transform::kStampJournal - 1)];
}
}  // namespace

// Keeps WithStamp from returning a destroyed transform. The slot may already belong to a newer
// stamp, hence the check.
Transform::~Transform() {
    if (JournalSlot(stamp_) == this) JournalSlot(stamp_) = nullptr;
}

uint64_t Transform::lastStamp() {
    return stampCounter;
}

Transform* Transform::WithStamp(uint64_t s) {
    // Testing for future stamps first also keeps the unsigned subtraction from wrapping. With the
    // counter at 20000, stamp 3617 is still accepted and 3616 is too old.
    if (s > stampCounter || stampCounter - s >= kStampJournal) return nullptr;
    Transform* t = JournalSlot(s);
    return t && t->stamp_ == s ? t : nullptr;
}

void Transform::Restamp() {
    // The old slot must be cleared before stamp_ changes, since stamp_ is what locates it.
    if (JournalSlot(stamp_) == this) JournalSlot(stamp_) = nullptr;
    stamp_ = ++stampCounter;
    JournalSlot(stamp_) = this;
}

// Closes the holes in place and keeps sibling order: [A, null, C] becomes [A, C], and C's index
// goes from 2 to 1.
void Transform::Compact() const {
    size_t w = 0;
    for (size_t r = 0; r < children_.size(); ++r) {
        if (!children_[r]) continue;
        children_[r]->siblingIndex_ = w;
        children_[w++] = children_[r];
    }
    children_.resize(w);
    holes_ = 0;
}

// Only links; the caller must have detached `c` first and must mark it dirty afterwards. The size
// includes holes, so the index is the true slot.
void Transform::AddChild(Transform* c) {
    c->parent_ = this;
    c->siblingIndex_ = children_.size();
    children_.push_back(c);
}

void Transform::RemoveChild(Transform* c) {
    assert(c->parent_ == this);
    // The stored index is used only if that slot really holds `c`; otherwise the list is searched.
    if (c->siblingIndex_ < children_.size() && children_[c->siblingIndex_] == c) {
        children_[c->siblingIndex_] = nullptr;
        ++holes_;
    } else {
        auto it = std::find(children_.begin(), children_.end(), c);
        if (it != children_.end()) {
            *it = nullptr;
            ++holes_;
        }
    }
    c->parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A transform cannot become a child of itself or of its own descendants.
    if (parent && parent->IsChildOf(this)) return;
    Vec3 wp;
    Quat wr;
    Vec3 ws;
    // Must be read before relinking, because all three are computed through the current parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    Engine* engine = Engine::Exists() ? &Engine::Get() : nullptr;
    // Roots are listed by the engine, and only while their object is in the world.
    if (parent_) {
        parent_->RemoveChild(this);
    } else if (engine && owner_->inWorld_) {
        engine->DetachRoot(owner_);
    }
    if (parent) {
        parent->AddChild(this);
    } else if (engine && owner_->inWorld_) {
        engine->AttachRoot(owner_);
    }
    // Solves for local values under the new parent: world x 5 below an unrotated, unscaled parent
    // at x 2 gives local x 3. A parent scale of 0 on an axis gives 0 there instead of dividing by
    // zero.
    if (worldPositionStays) {
        Quat pr = parent ? parent->rotation() : Quat(1, 0, 0, 0);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation_ = glm::normalize(glm::inverse(pr) * wr);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                           ps.z != 0 ? ws.z / ps.z : 0);
    }
    // Comes before the engine is told, so world values read from OnParentChanged already reflect
    // the new parent.
    MarkDirty();
    if (engine && owner_->inWorld_) engine->OnParentChanged(*owner_);
}

// Matches one path part per level among direct children, taking the first of that name without
// backtracking: if two children are called "a" and only the second has "b", "a/b" gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children())
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A null `other` gives false, since the walk ends before comparing it.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return static_cast<int>(siblingIndex_);
    parent_->children();  // compacts
    return static_cast<int>(siblingIndex_);
}

// Does nothing for roots. The index counts positions after removal: moving A to 2 in [A, B, C]
// leaves [B, C], then gives [B, C, A].
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Compacts first, so that siblingIndex_ is the right slot to erase.
    parent_->children();
    list.erase(list.begin() + static_cast<long>(siblingIndex_));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->siblingIndex_ = i;
}

void Transform::MarkDirty() {
    Invalidate();
    // Taken after Invalidate has drawn the new stamp. Descendants only go through Invalidate, so
    // their own stamps stay.
    ownStamp_ = stamp_;
}

void Transform::Invalidate() {
    // A dirty transform's descendants are dirty too, so the walk can stop there.
    if (dirty_) {
        // Stamped again even though already dirty, so a watcher that saw the previous stamp
        // notices this change.
        Restamp();
        return;
    }
    dirty_ = true;
    Restamp();
    for (Transform* c : children_)
        if (c) c->Invalidate();
}

// Asking the parent for its matrix cleans it first, which upholds the rule Invalidate relies on: a
// clean transform has no dirty ancestor.
void Transform::Recompute() const {
    Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

// Multiplies the local rotations up the chain instead of extracting them from the matrix, where
// scale would interfere.
Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

// Per-axis product that ignores rotation: 3 below a parent of 2 gives 6.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    // World is parent times local, so local is the parent's inverse times world.
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    // One call for both values, so the subtree is walked once.
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    // With w at 0 the translation drops out; TransformPoint uses 1 to keep it.
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}

void Transform::Rotate(const Vec3& e) {
    // Multiplying on the right turns in the local frame, and the setter normalizes, so repeated
    // turns keep unit length.
    SetLocalRotation(localRotation_ * EulerToQuat(e));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 f = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    Vec3 r = glm::cross(worldUp, f);
    // Looking along worldUp makes the cross product vanish; world z then stands in. Straight up,
    // this gives right (-1, 0, 0) and up (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world
    SetRotation(glm::quat_cast(m));
}

// ---- GameObject -------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    isGameObject_ = true;
}

// Members are destroyed in reverse order of declaration, so components go while the transform
// still exists.
GameObject::~GameObject() = default;

// Sets only the object's own flag; for an object in the world, the engine is told of the change.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (inWorld_ && Engine::Exists()) Engine::Get().SetActiveState(*this, active);
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    // Counted before the callback runs, so a handler already sees the new total.
    ++layerChanges_;
    if (onLayerChanged) onLayerChanged(*this);
}

// Null when the type has no create function. The object owns the component; the returned pointer
// is only borrowed.
Component* GameObject::AddComponentOfType(const ComponentType& type) {
    if (!type.create) return nullptr;
    Component* c = type.create();
    c->owner_ = this;
    // Room for a few at once: a grid's cubes get four each, thousands of
    // times in one frame.
    if (components_.capacity() == 0) components_.reserve(4);
    components_.emplace_back(c);
    componentCallbacks_ |= type.callbacks;
    // Reported last, when the owner, the list and the callback mask already include the component.
    if (Engine::Exists()) Engine::Get().OnComponentAdded(*c);
    return c;
}

// ---- Component -------------------------------------------------------------

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Engine::Exists()) Engine::Get().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !IsDestroying();
}

}  // namespace platform
