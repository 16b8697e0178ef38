#include "minigames/RopesRope.h"

#include <algorithm>
#include <string>

#include "feedback/GameFeedback.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::RopePart)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::Rope)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::RopeLineRenderer)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::DistanceChecker)

namespace Gameplay::Minigames {

using namespace platform;

// ---- RopePart ---------------------------------------------------------------------

void RopePart::Init(GameObject* previous, float length) {
    target = previous;
    len = length;
}

void RopePart::Start() {
    rigidbody = gameObject().GetComponent<Rigidbody>();
}

void RopePart::Hit(float, float) {
    if (Rope* r = rope.Get()) r->Cut(index);
}

// ---- Rope -------------------------------------------------------------------------

void Rope::Awake() {
    Build();
}

LineRenderer* Rope::MakeLine(const char* name) {
    GameObject* go = Engine::Get().CreateObject(name);
    go->transform().SetParent(&transform(), false);
    auto* l = go->AddComponent<LineRenderer>();
    l->SetWidth(segmentLength / 10);
    if (material) l->SetSharedMaterial(material);
    return l;
}

void Rope::Build() {
    if (built_) return;
    built_ = true;
    if (segmentCount <= 0) return;
    HingeJoint* end = connect.Get();
    if (!end) {
        // Nothing to hold: a rope hanging from nothing would pin the prize
        // to a stale place, so it is not built at all.
        Log::Error("Rope " + gameObject().name() + ": no connect joint, the rope is not built");
        segmentCount = 0;
        return;
    }
    Engine& engine = Engine::Get();
    const Vec3 p = transform().position();
    const Vec3 to = end->worldAnchor();
    Vec3 span = to - p;
    float length = glm::length(span);
    if (length < 1e-4f) {
        span = Vec3(0, -1, 0);
        length = segmentLength * static_cast<float>(segmentCount);
    }
    const Vec3 dir = span / glm::length(span);
    const float seg = length / static_cast<float>(segmentCount);
    segmentLength = seg;
    // Segments point their local y along the rope; the view axis stays z.
    const Quat along = glm::rotation(Vec3(0, 1, 0), dir);

    // The root is held by the world.
    Rigidbody* previousBody = gameObject().GetComponent<Rigidbody>();
    if (!previousBody) previousBody = gameObject().AddComponent<Rigidbody>();
    previousBody->SetUseGravity(false);
    if (!gameObject().GetComponent<FixedJoint>()) gameObject().AddComponent<FixedJoint>();
    GameObject* previous = &gameObject();

    line = MakeLine("RopeLine");
    line->SetPositionCount(segmentCount + 1);
    const int wire = Layers::NameToLayer("Wire");
    Transform* home = transform().parent();  // beside the root: bodies never nest in bodies
    for (int i = 0; i < segmentCount; ++i) {
        GameObject* s = engine.CreateObject("rope" + std::to_string(i));
        s->SetLayer(wire);
        s->transform().SetParent(home, false);
        s->transform().SetPositionAndRotation(p + dir * (seg * static_cast<float>(i)), along);
        auto* capsule = s->AddComponent<CapsuleCollider>();
        capsule->SetRadius(seg / 10);
        capsule->SetHeight(seg);
        capsule->SetCenter(Vec3(0, seg * 0.5f, 0));
        auto* body = s->AddComponent<Rigidbody>();
        body->SetMass(segmentMass);
        body->SetDrag(0.2f);
        body->SetAngularDrag(0.5f);
        auto* part = s->AddComponent<RopePart>();
        part->Init(previous, seg);
        part->rope = this;
        part->index = i;
        auto* hinge = s->AddComponent<HingeJoint>();
        hinge->connectedBody = previousBody;
        hinge->axis = Vec3(0, 0, 1);
        joints.emplace_back(s);
        previous = s;
        previousBody = body;
    }
    end->connectedBody = previousBody;
    end->Rebuild();
}

Vec3 Rope::SegmentEnd(int i) const {
    const GameObject* s = joints[static_cast<size_t>(i)].Get();
    return s ? s->transform().TransformPoint(Vec3(0, segmentLength, 0)) : Vec3(0);
}

Vec3 Rope::SegmentMiddle(int i) const {
    if (i < 0 || i >= static_cast<int>(joints.size())) return transform().position();
    const GameObject* s = joints[static_cast<size_t>(i)].Get();
    return s ? s->transform().TransformPoint(Vec3(0, segmentLength * 0.5f, 0))
             : transform().position();
}

void Rope::Cut(int i) {
    if (cutAt_ >= 0 || i < 0 || i >= static_cast<int>(joints.size())) return;
    GameObject* s = joints[static_cast<size_t>(i)].Get();
    if (!s) return;
    cutAt_ = i;
    if (auto* hinge = s->GetComponent<HingeJoint>()) {
        hinge->SetEnabled(false);  // lets go in this step, not at the frame's end
        Engine::Get().Destroy(hinge);
    }
    lowerLine = MakeLine("RopeLineCut");
    Log::Info("Rope " + gameObject().name() + " cut at segment " + std::to_string(i));
    onCut.Invoke();
}

void Rope::Release() {
    for (const Ref<GameObject>& ref : joints)
        if (GameObject* s = ref.Get()) Engine::Get().Destroy(s);
    joints.clear();
    if (HingeJoint* end = connect.Get()) {
        end->SetEnabled(false);
        Engine::Get().Destroy(end);
    }
    if (LineRenderer* l = line.Get()) l->SetPositionCount(0);
    if (LineRenderer* l = lowerLine.Get()) l->SetPositionCount(0);
    segmentCount = 0;
}

void Rope::LateUpdate() {
    LineRenderer* upper = line.Get();
    const int n = static_cast<int>(joints.size());
    if (!upper || n == 0) return;
    const int top = cutAt_ >= 0 ? cutAt_ : n;  // segments still hanging from the root
    std::vector<Vec3> pts;
    pts.reserve(static_cast<size_t>(n) + 2);
    pts.push_back(transform().position());
    for (int i = 1; i < top; ++i)
        if (const GameObject* s = joints[static_cast<size_t>(i)].Get())
            pts.push_back(s->transform().position());
    if (cutAt_ < 0) {
        const HingeJoint* end = connect.Get();
        pts.push_back(end ? end->worldAnchor() : SegmentEnd(n - 1));
    } else if (top > 0) {
        pts.push_back(SegmentEnd(top - 1));
    }
    upper->SetPositions(std::move(pts));
    if (LineRenderer* lower = lowerLine.Get(); lower && cutAt_ >= 0) {
        std::vector<Vec3> rest;
        for (int i = cutAt_; i < n; ++i)
            if (const GameObject* s = joints[static_cast<size_t>(i)].Get())
                rest.push_back(s->transform().position());
        const HingeJoint* end = connect.Get();
        rest.push_back(end ? end->worldAnchor() : SegmentEnd(n - 1));
        lower->SetPositions(std::move(rest));
    }
}

// ---- RopeLineRenderer -------------------------------------------------------------

void RopeLineRenderer::Init(std::vector<Ref<GameObject>> s) {
    segments = std::move(s);
    LineRenderer* l = gameObject().GetComponent<LineRenderer>();
    if (!l) l = gameObject().AddComponent<LineRenderer>();
    // One point per segment, however many there are: a count below the
    // array would leave the last segments off the line.
    segmentCount = static_cast<int>(segments.size());
    l->SetPositionCount(segmentCount);
    l->SetWidth(0.2f);
    if (material) l->SetSharedMaterial(material);
    line = l;
}

void RopeLineRenderer::LateUpdate() {
    LineRenderer* l = line.Get();
    if (!l) return;
    if (l->positionCount() != static_cast<int>(segments.size()))
        l->SetPositionCount(static_cast<int>(segments.size()));
    if (!segments.empty()) l->SetPosition(0, transform().position());
    for (size_t i = 0; i < segments.size(); ++i)
        if (const GameObject* s = segments[i].Get())
            l->SetPosition(static_cast<int>(i), s->transform().position());
}

// ---- DistanceChecker --------------------------------------------------------------

void DistanceChecker::Update() {
    GameObject* t = target.Get();
    GameObject* d = dragable.Get();
    if (!t || !d) return;
    const Vec3 from = t->transform().position();
    const Vec3 off = d->transform().position() - from;
    const float len = glm::length(off);
    if (len > distance && len > 0) d->transform().SetPosition(from + off / len * distance);
}

}  // namespace Gameplay::Minigames
