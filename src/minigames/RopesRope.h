#pragma once
// The ropes of the ropes bonus level: a chain of capsule segments on hinge
// joints, drawn as a line, that the cutters cut where they close on it.
//
// A chain of joints rather than the level's position-based rope: the prize
// hangs from two or three ropes at once, which the solver holds together
// (several position ropes correct one body in turn and fight), each segment
// has a collider for the cutters to find where the player tapped, and the
// two ends of a cut rope keep hanging and swinging as they should.
#include <vector>

#include "level/Connector.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Gameplay::Minigames {

class Rope;

// One segment. It is the cutters' target (a connector on the "Wire" layer):
// a cut there frees the rest of the rope below it.
class RopePart : public Gameplay::Game::Connector {
    BREAKIN_COMPONENT(RopePart)
public:
    float len = 0.2f;
    platform::Ref<platform::Rigidbody> rigidbody;  // its own, taken when it starts
    platform::Ref<platform::GameObject> target;    // the previous segment, or the rope root
    platform::Ref<Rope> rope;
    int index = 0;

    void Init(platform::GameObject* previous, float length);

    void Start() override;
    void Hit(float dt, float power) override;
    // Leaving the bonus level hides the segments: that is not a break.
    void OnDisable() override {}
};

// Builds its chain when created: the root is fixed to the world, segments
// run from it to the `connect` joint's anchor on the hanging object, each
// hinged to the one before about the view axis (z), so the prize swings in
// the picture and never out of it. Each segment carries its piece of a laid
// rope (three twisted strands, one of them a coloured tracer) that moves
// with its body, so the rope bends, swings and parts where it is cut.
class Rope : public platform::Component {
    BREAKIN_COMPONENT(Rope)
public:
    float segmentLength = 0.2f;  // at most; the segments share the span evenly
    int segmentCount = 5;
    float segmentMass = 0.1f;
    float thickness = 0.07f;                      // the drawn rope's width; the collider stays thin
    platform::Ref<platform::HingeJoint> connect;  // on the hanging object
    platform::MaterialPtr material;               // the strands
    platform::MaterialPtr tracerMaterial;         // the one coloured strand
    std::vector<platform::Ref<platform::GameObject>> joints;
    platform::EventHook onCut;

    static void Fields(platform::FieldTable<Rope>& t) {
        t.Add("segmentLength", &Rope::segmentLength)
            .Limit(0.01, 10)
            .Add("segmentCount", &Rope::segmentCount)
            .Limit(0, 64)
            .Add("segmentMass", &Rope::segmentMass)
            .Limit(0.001, 100)
            .Add("thickness", &Rope::thickness)
            .Limit(0.001, 1)
            .Add("connect", &Rope::connect)
            .Add("material", &Rope::material)
            .Add("tracerMaterial", &Rope::tracerMaterial)
            .Add("onCut", &Rope::onCut);
    }
    static void Methods(platform::MethodTable<Rope>& m) { m.Add("Cut", &Rope::CutMiddle); }

    bool IsCut() const { return cutAt_ >= 0; }
    int CutIndex() const { return cutAt_; }
    // Cuts the joint above segment i (0 = at the root). Once per rope.
    void Cut(int i);
    void CutMiddle() { Cut(segmentCount / 2); }
    // World point in the middle of segment i (where a tap cuts it).
    platform::Vec3 SegmentMiddle(int i) const;
    // Every segment's and the connect joint's bodies, for whoever takes the
    // prize off its ropes.
    void Release();

    // The strands of one segment of `length` (along local y from 0) for a
    // rope `thickness` wide: `tracer` false gives the two plain strands,
    // true the coloured one. Shared between segments of equal measures; the
    // twist ends where it began, so segments join without a seam.
    static platform::MeshPtr StrandMesh(float length, float thickness, bool tracer);

    void Awake() override;

private:
    void Build();
    void Dress(platform::GameObject& segment) const;
    int cutAt_ = -1;
    bool built_ = false;
};

// Draws a line through the given segments' positions, one point each.
class RopeLineRenderer : public platform::Component {
    BREAKIN_COMPONENT(RopeLineRenderer)
public:
    platform::Ref<platform::LineRenderer> line;
    int segmentCount = 5;
    std::vector<platform::Ref<platform::GameObject>> segments;
    platform::MaterialPtr material;

    static void Fields(platform::FieldTable<RopeLineRenderer>& t) {
        t.Add("segmentCount", &RopeLineRenderer::segmentCount)
            .Limit(0, 4096)
            .Add("segments", &RopeLineRenderer::segments)
            .Add("material", &RopeLineRenderer::material);
    }

    void Init(std::vector<platform::Ref<platform::GameObject>> s);
    void LateUpdate() override;
};

// Keeps `dragable` within `distance` of `target`.
class DistanceChecker : public platform::Component {
    BREAKIN_COMPONENT(DistanceChecker)
public:
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::GameObject> dragable;
    float distance = 1;

    static void Fields(platform::FieldTable<DistanceChecker>& t) {
        t.Add("target", &DistanceChecker::target)
            .Add("dragable", &DistanceChecker::dragable)
            .Add("distance", &DistanceChecker::distance)
            .Limit(0, 1e6);
    }

    void Update() override;
};

}  // namespace Gameplay::Minigames
