/*
 * Builds a rope as a chain of hinged capsule bodies between its root and the joint in connect,
 * gives each segment its meshes, and cuts it. Build runs once, from Awake, and fills joints; a hit
 * on a RopePart reaches Cut with that part's index, which lets go of one hinge and calls onCut.
 * Release takes the whole rope away. Two separate helpers draw a line through a list of objects
 * and keep one object within a distance of another.
 */
#include "minigames/RopesRope.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "content/MeshData.h"
#include "feedback/GameFeedback.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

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

// Both arguments are ignored: a hit anywhere on a segment cuts the hinge that ties it to the part
// before it.
void RopePart::Hit(float, float) {
    if (Rope* r = rope.Get()) r->Cut(index);
}

// ---- Rope -------------------------------------------------------------------------

void Rope::Awake() {
    Build();
}

void Rope::Build() {
    if (built_) return;
    // Set before the checks, so a build that gave up is not tried again.
    built_ = true;
    if (segmentCount <= 0) return;
    HingeJoint* end = connect.Get();
    if (!end) {
        // Nothing to hold: a rope hanging from nothing would pin the prize
        // to a stale place, so it is not built at all.
        Log::Error("Rope " + gameObject().name() + ": no connect joint, the rope is not built");
        // With no segments made, the count must not promise any.
        segmentCount = 0;
        return;
    }
    Engine& engine = Engine::Get();
    const Vec3 p = transform().position();
    const Vec3 to = end->worldAnchor();
    Vec3 span = to - p;
    float length = glm::length(span);
    if (length < 1e-4f) {
        // The joint sits on the root, so there is no direction to take and normalising would
        // divide by zero. The rope hangs straight down instead, at the length its fields ask for.
        span = Vec3(0, -1, 0);
        length = segmentLength * static_cast<float>(segmentCount);
    }
    const Vec3 dir = span / glm::length(span);
    const float seg = length / static_cast<float>(segmentCount);
    // The configured length gives way to the one that fills the span exactly; SegmentMiddle and
    // Dress rely on it. A span of 2 with 10 segments gives 0.2 each, so segment 3 starts 0.6 from
    // the root.
    segmentLength = seg;
    // Segments point their local y along the rope; the view axis stays z.
    const Quat along = glm::rotation(Vec3(0, 1, 0), dir);

    // The root is held by the world.
    Rigidbody* previousBody = gameObject().GetComponent<Rigidbody>();
    if (!previousBody) previousBody = gameObject().AddComponent<Rigidbody>();
    previousBody->SetUseGravity(false);
    if (!gameObject().GetComponent<FixedJoint>()) gameObject().AddComponent<FixedJoint>();
    GameObject* previous = &gameObject();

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
        // The segment's origin is its end nearer the root, so the capsule is moved up by half its
        // height to cover the stretch to the next segment.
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
        // The first segment hangs on the root's body, each later one on the segment before it.
        hinge->connectedBody = previousBody;
        // Turning about z keeps the swing in the plane that faces the view.
        hinge->axis = Vec3(0, 0, 1);
        Dress(*s);
        joints.emplace_back(s);
        previous = s;
        previousBody = body;
    }
    // The last segment's body takes the far joint, which closes the chain from the root to what
    // hangs on it.
    end->connectedBody = previousBody;
    end->Rebuild();
}

Vec3 Rope::SegmentMiddle(int i) const {
    // A bad index or a segment that is gone yields the root's position, so callers get a usable
    // point.
    if (i < 0 || i >= static_cast<int>(joints.size())) return transform().position();
    const GameObject* s = joints[static_cast<size_t>(i)].Get();
    return s ? s->transform().TransformPoint(Vec3(0, segmentLength * 0.5f, 0))
             : transform().position();
}

void Rope::Cut(int i) {
    // Only the first cut counts. Cut(3) on 10 segments leaves 0 to 2 on the root, while 3 to 9 go
    // with the prize.
    if (cutAt_ >= 0 || i < 0 || i >= static_cast<int>(joints.size())) return;
    GameObject* s = joints[static_cast<size_t>(i)].Get();
    if (!s) return;
    cutAt_ = i;
    if (auto* hinge = s->GetComponent<HingeJoint>()) {
        hinge->SetEnabled(false);  // lets go in this step, not at the frame's end
        Engine::Get().Destroy(hinge);
    }
    Log::Info("Rope " + gameObject().name() + " cut at segment " + std::to_string(i));
    // Called last, when cutAt_ is set and the hinge has let go, so listeners find the rope already
    // cut.
    onCut.Invoke();
}

void Rope::Release() {
    for (const Ref<GameObject>& ref : joints)
        if (GameObject* s = ref.Get()) Engine::Get().Destroy(s);
    // With the list empty, a later Cut returns at its range check.
    joints.clear();
    if (HingeJoint* end = connect.Get()) {
        // Switched off first for the same reason as the hinge in Cut.
        end->SetEnabled(false);
        Engine::Get().Destroy(end);
    }
    segmentCount = 0;
}

MeshPtr Rope::StrandMesh(float length, float thickness, bool tracer) {
    // Shared by all ropes, so ropes of equal segment size use the same meshes too.
    static std::map<std::tuple<int, int, bool>, MeshPtr> cache;
    // Keyed by tenths of a millimetre: segments of one rope share a mesh.
    const auto key = std::make_tuple(static_cast<int>(std::lround(length * 1e4f)),
                                     static_cast<int>(std::lround(thickness * 1e4f)), tracer);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // Three strands round the axis, each a tube whose centre turns about y.
    // A whole number of thirds of a turn per segment (about one turn in
    // four widths, as a laid rope) puts every strand's end where the next
    // segment's strand begins.
    const float radius = thickness * 0.5f;
    const float strand = radius * 0.52f;
    // Offset and strand radius add up to the rope's radius, so the strands stay within its
    // thickness. For a thickness of 0.05 they are 0.012 and 0.013; the strand centres lie about
    // 0.021 apart, less than two strand radii, so the strands overlap without a gap.
    const float offset = radius - strand;
    // A length of 0.2 at thickness 0.05 gives 0.2 / 0.2 * 3 = 3 thirds, one full turn, and 24
    // rings below. The minimum of 1 keeps short segments twisted.
    const int thirds = std::max(1, static_cast<int>(std::lround(length / (thickness * 4) * 3)));
    const float turn = 2 * glm::pi<float>() / 3 * static_cast<float>(thirds) / length;
    // A little past both ends, so a bend between two segments shows no gap.
    const float y0 = -strand * 0.6f;
    const float y1 = length + strand * 0.6f;
    const int rings = std::max(4, thirds * 8);
    constexpr int kAround = 8;
    Content::MeshData data;
    for (int k = 0; k < 3; ++k) {
        // Strand 0 goes into the tracer mesh, strands 1 and 2 into the other. Both use the same
        // phases, so the two meshes interlock when drawn at the same place.
        if ((k == 0) != tracer) continue;
        const float phase = 2 * glm::pi<float>() / 3 * static_cast<float>(k);
        const auto base = static_cast<int32_t>(data.positions.size());
        for (int j = 0; j <= rings; ++j) {
            const float y = y0 + (y1 - y0) * static_cast<float>(j) / static_cast<float>(rings);
            const float a = phase + turn * y;
            const Vec3 centre(offset * std::cos(a), y, offset * std::sin(a));
            for (int i = 0; i < kAround; ++i) {
                const float t = 2 * glm::pi<float>() * static_cast<float>(i) / kAround;
                // The rings lie level instead of tilting with the strand, so the normals have no y
                // part.
                const Vec3 n(std::cos(t), 0, std::sin(t));
                data.AddVertex(centre + n * strand, n);
            }
        }
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i < kAround; ++i) {
                const int32_t a = base + j * kAround + i;
                // The modulo closes the tube: for i = 7 the neighbour is column 0 of the same
                // ring.
                const int32_t b = base + j * kAround + (i + 1) % kAround;
                const int32_t c = a + kAround;
                const int32_t d = b + kAround;
                // cross(b - a, c - a) points out of the tube.
                for (int32_t v : {a, c, b, b, c, d})
                    data.indices.push_back(v);
            }
    }
    MeshPtr mesh = data.ToMesh(tracer ? "RopeTracer" : "RopeStrands");
    // Keeps the cache bounded; a size asked for again after the clearing is simply built anew.
    if (cache.size() >= 256) cache.clear();
    cache.emplace(key, mesh);
    return mesh;
}

void Rope::Dress(GameObject& segment) const {
    Engine& engine = Engine::Get();
    for (bool tracer : {false, true}) {
        // Without a tracer material the coloured strand looks like the others.
        const MaterialPtr& m = tracer && tracerMaterial ? tracerMaterial : material;
        GameObject* go = engine.CreateObject(tracer ? "Tracer" : "Strands");
        // Placed at the segment's own origin, where the mesh starts at y = 0 just as the capsule
        // does.
        go->transform().SetParent(&segment.transform(), false);
        go->AddComponent<MeshFilter>()->SetSharedMesh(StrandMesh(segmentLength, thickness, tracer));
        auto* r = go->AddComponent<MeshRenderer>();
        if (m) r->SetSharedMaterial(m);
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
    // Follows the list if it has changed since Init.
    if (l->positionCount() != static_cast<int>(segments.size()))
        l->SetPositionCount(static_cast<int>(segments.size()));
    if (!segments.empty()) l->SetPosition(0, transform().position());
    // The point of a segment that is gone is left where it was last set.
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
    // Pulls the object back along the line to the target. With distance 2, an offset of (3, 0, 4)
    // has length 5 and becomes (1.2, 0, 1.6). The test for len > 0 prevents a division by zero if
    // distance is negative.
    if (len > distance && len > 0) d->transform().SetPosition(from + off / len * distance);
}

}  // namespace Gameplay::Minigames
