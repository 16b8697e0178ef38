/*
 * Builds the tool rig in code from simple meshes. Shared helpers make materials, nodes, rods and
 * boxes, and one function per tool kind turns a row of its look table into a head. BuildDetached
 * runs these over the tables and wires the heads into ToolControl, ToolSwitcher, ToolsManager and
 * SkinManager, so a row's place in its table is its skin index. Build then attaches the finished
 * tree and collects its main parts. Some parts are looked up again by node name, so renaming a
 * node can break the wiring.
 */
#include "tools/ToolModels.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/MaterialLibrary.h"
#include "content/Shapes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tools/CuttersTool.h"
#include "tools/GrinderTool.h"
#include "tools/HammerTool.h"
#include "tools/LaserTool.h"
#include "tools/SkinManager.h"
#include "tools/ToolControl.h"
#include "tools/ToolQueries.h"
#include "tools/ToolSkin.h"
#include "tools/ToolSkinEx.h"
#include "tools/ToolSwitcher.h"
#include "tools/ToolsManager.h"
#include "tools/TriggerHelper.h"
#include "tools/WindMillRotate.h"

namespace Gameplay::Tools {

namespace {

using Content::SurfacePattern;
using Gameplay::Game::DestructibleType;
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::MeshPtr;
using platform::MeshRenderer;
using platform::ParticleSystem;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

constexpr int kHammerColliders = 10;  // one per hammer level of the table

platform::Engine& E() {
    return platform::Engine::Get();
}

MaterialPtr Lit(const std::string& name, Color c, float gloss = 0.35f,
                Color glow = Color::Black()) {
    // Callers put the look's name in front of the part, giving Tools/GrinderClassic/Body, which
    // keeps the materials of different skins apart when they are added to Assets.
    MaterialPtr m = platform::Material::Create("Tools/" + name, platform::ShaderKind::Lit, c);
    m->SetFloat("_Glossiness", gloss);
    // Black stands for no glow, so the emission colour is then left as the material has it.
    if (!(glow == Color::Black())) m->SetColor("_EmissionColor", glow);
    platform::Assets::AddMaterial(m);
    return m;
}

// The surface the lit shader draws over a part: painted housings, bare
// steel that reflects in its own colour.
MaterialPtr Surface(MaterialPtr m, Content::SurfacePattern pattern, float metallic) {
    m->SetInt("_Pattern", static_cast<int>(pattern));
    // Zero leaves the material's own metallic value alone, as for the wooden hammer handles.
    if (metallic > 0) m->SetFloat("_Metallic", metallic);
    return m;
}

// Particles that add light (beams, sparks) and write no depth.
MaterialPtr Glow(const std::string& name) {
    MaterialPtr m = platform::Material::Create("Tools/" + name, platform::ShaderKind::Particle);
    m->SetInt("_SrcBlend", static_cast<int>(platform::BlendFactor::SrcAlpha));
    m->SetInt("_DstBlend", static_cast<int>(platform::BlendFactor::One));
    m->SetInt("_ZWrite", 0);
    m->SetRenderQueue(3000);
    platform::Assets::AddMaterial(m);
    return m;
}

// A head's lifted pose (pressed is the origin).
constexpr Vec3 kLifted(0, 0, -1);

// Position and angles are local to the parent. A null parent makes a root, as for ToolHolder.
GameObject* Node(const std::string& name, GameObject* parent, Vec3 pos = Vec3(0),
                 Vec3 euler = Vec3(0)) {
    GameObject* g = E().CreateDetached(name, parent ? &parent->transform() : nullptr);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    return g;
}

// For the unit meshes the scale gives the part its size. Bevelled meshes already carry their size,
// so their callers pass a scale of 1; any other scale would stretch the bevel too.
MeshRenderer* Solid(const std::string& name, GameObject* parent, const MeshPtr& mesh,
                    const MaterialPtr& mat, Vec3 pos, Vec3 euler, Vec3 scale) {
    GameObject* g = Node(name, parent, pos, euler);
    g->transform().SetLocalScale(scale);
    g->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    MeshRenderer* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    return r;
}

// A rod between two points of the parent's space: a cylinder, or a box of
// the given depth.
MeshRenderer* Rod(const std::string& name, GameObject* parent, Vec3 a, Vec3 b, float thickness,
                  const MaterialPtr& mat, bool round = true, float depth = 0) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    // The node sits midway because the meshes are centred on their origin. From (0, 0, 0) to (0,
    // 0.6, 0) it lands at y 0.3, and a cylinder gets a y scale of 0.3, which makes it 0.6 long.
    GameObject* g = Node(name, parent, (a + b) * 0.5f);
    // Turns local y, the long axis of both meshes, onto the line from a to b. The two points must
    // differ: with equal ones len is 0 and the division gives NaN.
    g->transform().SetLocalRotation(glm::rotation(Vec3(0, 1, 0), d / len));
    // The cylinder is 2 high and 1 across; the cube is 1 every way.
    g->transform().SetLocalScale(round ? Vec3(thickness, len * 0.5f, thickness)
                                       : Vec3(thickness, len, depth > 0 ? depth : thickness));
    g->AddComponent<platform::MeshFilter>()->SetSharedMesh(round ? platform::Mesh::Cylinder()
                                                                 : platform::Mesh::Cube());
    MeshRenderer* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    return r;
}

// Kinematic and without gravity, so the object goes where its transform is put, by drags and
// tweens, and is not pushed or dropped by the simulation.
void KinematicBody(GameObject* g) {
    auto* rb = g->AddComponent<platform::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
}

// Size and centre are in the object's own space. The boxes are triggers unless the caller says
// otherwise, which only the hammer does.
platform::BoxCollider* Box(GameObject* g, Vec3 size, Vec3 center = Vec3(0), bool trigger = true) {
    auto* c = g->AddComponent<platform::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(center);
    c->SetIsTrigger(trigger);
    return c;
}

// A box of the given size with its front and back edges bevelled.
MeshPtr Bevelled(Vec3 size, float bevel) {
    return Content::Shapes::Slab(size.x, size.y, size.z, bevel);
}

const MeshPtr& Hex() {
    // Built on first use and then shared by the nuts of the grinders and the cutters.
    static const MeshPtr m = platform::Mesh::CreateCylinder(6);
    return m;
}

// Thin bands round a rod from a to b (grip ribs, motor rings), at the given
// fractions of its length.
void Rings(const std::string& name, GameObject* parent, Vec3 a, Vec3 b, float thickness,
           const MaterialPtr& mat, std::initializer_list<float> at, float width = 0.018f) {
    const Vec3 d = glm::normalize(b - a);
    int k = 0;
    for (float f : at) {
        const Vec3 c = a + (b - a) * f;
        // The band reaches half its width to either side of the fraction: on a rod 1 long, f 0.55
        // and width 0.014 cover 0.543 to 0.557. Its thickness has to be above the rod's, or the
        // band is buried inside; the motor's vents add 0.012 for this.
        Rod(name + std::to_string(k++), parent, c - d * (width / 2), c + d * (width / 2), thickness,
            mat);
    }
}

ParticleSystem* Sparks(const std::string& name, GameObject* parent, Vec3 pos, Vec3 euler,
                       const MaterialPtr& glow) {
    GameObject* g = Node(name, parent, pos, euler);
    auto* ps = g->AddComponent<ParticleSystem>();
    // The preset goes on first, so that the values set below, and those the laser and cutters set
    // on the returned system, are laid over it and not overwritten.
    ParticleSystem::ApplyPreset(*ps, platform::ParticlePreset::Sparks);
    // Sparks stay off until a contact: ToolHead::SparkContact plays them.
    ps->playOnAwake = false;
    ps->SetSharedMaterial(glow);
    return ps;
}

// ---- grinder ----------------------------------------------------------------

struct GrinderLook {
    const char* name;
    Color body, grip, disc, mark;
    // Besides the guard plate, this gives the disc a third mark and makes the motor thicker, 0.26
    // instead of 0.22.
    bool guard;
};

// Builds one grinder skin under group and returns its head. Parts that turn are children of Disc,
// which carries the WindMillRotate; housing, handles and guard hang from the head itself and stand
// still.
GrinderTool* Grinder(GameObject* group, int index, const GrinderLook& look,
                     const MaterialPtr& glow) {
    const std::string n = look.name;
    MaterialPtr body = Surface(Lit(n + "/Body", look.body, 0.5f), SurfacePattern::painted, 0.1f);
    MaterialPtr grip = Lit(n + "/Grip", look.grip, 0.1f);
    MaterialPtr disc = Surface(Lit(n + "/Disc", look.disc, 0.8f), SurfacePattern::brushed, 0.9f);
    MaterialPtr mark = Lit(n + "/Mark", look.mark, 0.3f);

    // Heads start lifted off the surface: pressed is the pose of a drag, and a
    // head resting on a wall at level start would grind it untouched.
    GameObject* head = Node("GrinderSkin" + std::to_string(index), group, kLifted);
    auto* tool = head->AddComponent<GrinderTool>();
    // At rest the head is tilted about x and z; with all angles zero in the working pose, the disc
    // lies parallel to the surface.
    tool->InitRotation = Vec3(-15, 0, 12);
    tool->GrindingRotation = Vec3(0);
    KinematicBody(head);
    // The box is centred on the head and 0.4 deep, so on a lifted head at z -1 it ends at -0.8
    // before any tilt, clear of the pressed position at 0.
    Box(head, Vec3(0.6f, 0.6f, 0.4f));

    // The disc faces the viewer (its axis, local y, along world z) and
    // spins about that axis; the marks show the spin.
    GameObject* spin = Node("Disc", head, Vec3(0, 0, 0.02f), Vec3(90, 0, 0));
    auto* wheel = spin->AddComponent<WindMillRotate>();
    wheel->speed = 1080;
    wheel->timeStop = 0.6f;
    Solid("Blade", spin, platform::Mesh::Cylinder(), disc, Vec3(0), Vec3(0),
          Vec3(0.7f, 0.015f, 0.7f));
    // The marks are bars through the centre, so they are spread over 180 degrees, not 360: three
    // stand at 0, 60 and 120, two at 0 and 90. Over 360, two bars would fall on the same line.
    const int marks = look.guard ? 3 : 2;
    for (int k = 0; k < marks; ++k)
        Solid("Mark" + std::to_string(k), spin, platform::Mesh::Cube(), mark, Vec3(0, -0.018f, 0),
              Vec3(0, 180.f / marks * k, 0), Vec3(0.6f, 0.008f, 0.045f));
    // The turn of 90 about x takes local +y to +z, away from the viewer. Marks, hub and nut
    // therefore have negative y, each further out than the one before, so that none hides behind
    // the blade.
    Solid("Hub", spin, platform::Mesh::Cylinder(), grip, Vec3(0, -0.03f, 0), Vec3(0),
          Vec3(0.12f, 0.02f, 0.12f));
    // Diamond segments round the rim and the flange nut turn with the disc,
    // so the spin reads at its edge too.
    MaterialPtr teeth =
        Surface(Lit(n + "/Teeth",
                    Color(look.disc.r * 0.55f, look.disc.g * 0.55f, look.disc.b * 0.55f), 0.6f),
                SurfacePattern::brushed, 0.8f);
    for (int k = 0; k < 12; ++k) {
        // The angle places the tooth and the same angle turns it, so its thin side always points
        // outwards: k = 3 gives 90 degrees, which puts it at +x, turned by 90. At radius 0.343 and
        // 0.028 thick it reaches 0.357, a little past the blade's rim at 0.35.
        const float a = glm::radians(30.f * static_cast<float>(k));
        Solid("Tooth" + std::to_string(k), spin, platform::Mesh::Cube(), teeth,
              Vec3(std::sin(a), 0, std::cos(a)) * 0.343f, Vec3(0, 30.f * static_cast<float>(k), 0),
              Vec3(0.07f, 0.036f, 0.028f));
    }
    Solid("Nut", spin, Hex(), disc, Vec3(0, -0.048f, 0), Vec3(0), Vec3(0.075f, 0.012f, 0.075f));

    // The guard: a curved lip round the half of the disc towards the motor,
    // standing still while the disc turns.
    MaterialPtr guardMat = Surface(Lit(n + "/GuardLip", Color(0.5f, 0.52f, 0.56f), 0.55f),
                                   SurfacePattern::brushed, 0.7f);
    for (int k = 0; k < 11; ++k) {
        // Eleven pieces 15 degrees apart run from -35 to 115. The arc is centred on 40 degrees,
        // close to the motor's diagonal at 45. Its radius of 0.38 keeps it outside the teeth,
        // which end at 0.357.
        const float deg = -35.f + 15.f * static_cast<float>(k);
        const float a = glm::radians(deg);
        Solid("GuardLip" + std::to_string(k), head, platform::Mesh::Cube(), guardMat,
              Vec3(std::cos(a) * 0.38f, std::sin(a) * 0.38f, -0.015f), Vec3(0, 0, deg),
              Vec3(0.022f, 0.1f, 0.085f));
    }

    Solid("Gearbox", head, Bevelled(Vec3(0.2f, 0.2f, 0.14f), 0.035f), body, Vec3(0, 0, -0.1f),
          Vec3(0), Vec3(1));
    const float motor = look.guard ? 0.26f : 0.22f;
    const Vec3 motorFrom(0.05f, 0.05f, -0.14f), motorTo(0.42f, 0.42f, -0.14f);
    Rod("Motor", head, motorFrom, motorTo, motor, body);
    // Vent rings on the motor, a cap where it meets the handle.
    Rings("Vent", head, motorFrom, motorTo, motor + 0.012f, grip, {0.55f, 0.65f, 0.75f}, 0.014f);
    Rod("TailCap", head, motorTo - glm::normalize(motorTo - motorFrom) * 0.02f,
        motorTo + glm::normalize(motorTo - motorFrom) * 0.02f, motor * 0.85f, grip);
    // Lies on the same diagonal as the motor's two ends, so motor and handle form one straight
    // line. Ribs and end piece take their direction from these points and follow if they are
    // moved.
    const Vec3 handleTo(0.72f, 0.72f, -0.14f);
    Rod("Handle", head, motorTo, handleTo, 0.14f, grip);
    Rings("HandleRib", head, motorTo, handleTo, 0.155f, body, {0.3f, 0.5f, 0.7f});
    Rod("HandleEnd", head, handleTo, handleTo + glm::normalize(handleTo - motorTo) * 0.03f, 0.1f,
        body);
    const Vec3 sideTo(-0.32f, 0.26f, -0.12f);
    Rod("SideHandle", head, Vec3(-0.05f, 0.06f, -0.12f), sideTo, 0.08f, grip);
    Solid("SideKnob", head, platform::Mesh::Sphere(), grip, sideTo, Vec3(0), Vec3(0.11f));
    if (look.guard)
        Solid("Guard", head, platform::Mesh::Cube(), Lit(n + "/Guard", Color(0.55f, 0.56f, 0.6f)),
              Vec3(0.06f, 0.24f, -0.04f), Vec3(0, 0, -20), Vec3(0.6f, 0.05f, 0.1f));

    // Sits just inside the lower rim of the disc. BuildDetached reads the first grinder's MyPS to
    // find its effect object, so it has to be set before the head is returned.
    tool->MyPS = Sparks("Sparks", head, Vec3(0, -0.33f, 0), Vec3(120, 0, 0), glow);
    return tool;
}

// ---- laser ------------------------------------------------------------------

struct LaserLook {
    const char* name;
    // The beam colour is also used for the lens, the glow band, the coils and the hit sparks.
    Color body, metal, grip, beam;
    int fins;    // cooling rings round the emitter
    bool coils;  // glowing rails along it
};

// Builds one laser skin under group and returns its head. The housing lies along negative z, from
// the lens at -0.26 back to the rear cap at -0.775, and the gap from the lens to the head's origin
// is left for the beam.
LaserTool* Laser(GameObject* group, int index, const LaserLook& look, const MaterialPtr& glow) {
    const std::string n = look.name;
    MaterialPtr body = Surface(Lit(n + "/Body", look.body, 0.6f), SurfacePattern::painted, 0.1f);
    MaterialPtr metal = Surface(Lit(n + "/Metal", look.metal, 0.8f), SurfacePattern::brushed, 0.9f);
    MaterialPtr grip = Lit(n + "/Grip", look.grip, 0.1f);
    // Emission is the beam colour at 80 percent, so ruby's (1, 0.15, 0.1) glows at (0.8, 0.12,
    // 0.08).
    const Color beamGlow(look.beam.r * 0.8f, look.beam.g * 0.8f, look.beam.b * 0.8f);
    MaterialPtr lens = Lit(n + "/Lens", look.beam, 0.9f, beamGlow);

    // Heads start lifted off the surface: pressed is the pose of a drag, and a
    // head resting on a wall at level start would grind it untouched.
    GameObject* head = Node("LaserSkin" + std::to_string(index), group, kLifted);
    auto* tool = head->AddComponent<LaserTool>();
    // Tilted about its tip, so the viewer sees the beam run down to the
    // surface instead of end-on.
    tool->InitRotation = Vec3(40, -25, 0);
    // The head keeps a smaller tilt while it works, unlike the grinder, which goes to zero.
    tool->GrindingRotation = Vec3(28, -18, 0);

    Solid("Emitter", head, platform::Mesh::Cylinder(), body, Vec3(0, 0, -0.55f), Vec3(90, 0, 0),
          Vec3(0.2f, 0.22f, 0.2f));
    Solid("Nozzle", head, platform::Mesh::Cylinder(), metal, Vec3(0, 0, -0.3f), Vec3(90, 0, 0),
          Vec3(0.09f, 0.04f, 0.09f));
    // The beam's node below has the same z, so the streaks leave from the lens; move the two
    // together.
    Solid("Lens", head, platform::Mesh::Sphere(), lens, Vec3(0, 0, -0.26f), Vec3(0), Vec3(0.06f));
    // Caps at both ends of the emitter, a glowing band (the emitter is hot
    // while it is on) and a sight rail along the top.
    Solid("RearCap", head, platform::Mesh::Cylinder(), metal, Vec3(0, 0, -0.775f), Vec3(90, 0, 0),
          Vec3(0.22f, 0.02f, 0.22f));
    Solid("FrontCollar", head, platform::Mesh::Cylinder(), metal, Vec3(0, 0, -0.34f),
          Vec3(90, 0, 0), Vec3(0.17f, 0.025f, 0.17f));
    Solid("NozzleCone", head, platform::Mesh::Cylinder(), metal, Vec3(0, 0, -0.3f), Vec3(90, 0, 0),
          Vec3(0.12f, 0.018f, 0.12f));
    Solid("GlowBand", head, platform::Mesh::Cylinder(), lens, Vec3(0, 0, -0.4f), Vec3(90, 0, 0),
          Vec3(0.208f, 0.012f, 0.208f));
    Solid("Rail", head, Bevelled(Vec3(0.05f, 0.035f, 0.3f), 0.012f), metal, Vec3(0, 0.115f, -0.57f),
          Vec3(0), Vec3(1));
    Solid("Grip", head, Bevelled(Vec3(0.08f, 0.22f, 0.1f), 0.025f), grip, Vec3(0, -0.17f, -0.62f),
          Vec3(20, 0, 0), Vec3(1));
    Solid("Trigger", head, platform::Mesh::Cube(), metal, Vec3(0, -0.13f, -0.53f), Vec3(15, 0, 0),
          Vec3(0.025f, 0.06f, 0.02f));
    Rod("TriggerGuard", head, Vec3(0, -0.19f, -0.59f), Vec3(0, -0.19f, -0.48f), 0.015f, metal,
        false, 0.03f);
    Rod("TriggerGuardFront", head, Vec3(0, -0.19f, -0.48f), Vec3(0, -0.1f, -0.47f), 0.015f, metal,
        false, 0.03f);
    // Fins go backwards from z -0.44 in steps of 0.08, so three stand at -0.44, -0.52 and -0.6.
    // The emitter covers -0.77 to -0.33, which leaves room for five; a sixth would hang behind it.
    for (int k = 0; k < look.fins; ++k)
        Solid("Fin" + std::to_string(k), head, platform::Mesh::Cylinder(), metal,
              Vec3(0, 0, -0.44f - 0.08f * static_cast<float>(k)), Vec3(90, 0, 0),
              Vec3(0.27f, 0.008f, 0.27f));
    if (look.coils)
        for (float x : {-0.11f, 0.11f})
            Rod(x < 0 ? "CoilL" : "CoilR", head, Vec3(x, 0, -0.74f), Vec3(x, 0, -0.34f), 0.03f,
                lens);

    // The beam: a dense stream of streaks from the nozzle to the surface.
    GameObject* beamObj = Node("Beam", head, Vec3(0, 0, -0.26f));
    auto* beam = beamObj->AddComponent<ParticleSystem>();
    beam->playOnAwake = false;
    beam->looping = true;
    beam->duration = 1;
    beam->shape = platform::ParticleShape::Cone;
    // No spread and a tiny radius keep the streaks parallel, so they read as one thin beam.
    beam->shapeAngle = 0;
    beam->shapeRadius = 0.004f;
    // Speed and lifetime together set the beam's length: 14 for 0.018 seconds is 0.252, close to
    // the 0.26 from the lens to the head's origin. Changing only one of them makes the beam stop
    // short of the surface or run through it.
    beam->startSpeed = {14, 14};
    beam->startLifetime = {0.018f, 0.018f};
    beam->startSize = {0.05f, 0.06f};
    // At this rate and a lifetime of 0.018 seconds about 9 streaks are alive at a time, enough to
    // overlap into a line.
    beam->rateOverTime = 500;
    beam->startColor = look.beam;
    beam->startColor2 = Color(1, 1, 1);
    beam->endColor = look.beam;
    beam->fadeOut = false;
    // In local space the streaks move along with the head; in world space a fast drag would leave
    // them behind.
    beam->simulationSpace = platform::ParticleSpace::Local;
    beam->renderMode = platform::ParticleRenderMode::Stretched;
    beam->lengthScale = 2;
    beam->speedScale = 0.02f;
    beam->SetSharedMaterial(glow);
    // The laser has two systems: the beam is kept here, while the contact sparks go to MyPS, which
    // the ToolHead helpers play and stop.
    tool->MyLaserPS = beam;

    // The beam's tip burns: its own body, so its contacts reach the laser
    // only through the helper.
    GameObject* tip = Node("BeamTip", head);
    KinematicBody(tip);
    // The tip sits at the head's origin, where the beam ends. Its box reaches 0.15 to either side
    // along z, so it meets the surface when the head is pressed and stays well clear when lifted.
    Box(tip, Vec3(0.14f, 0.14f, 0.3f));
    tip->AddComponent<Gameplay::TriggerHelper>()->MyLaserObject = tool;

    ParticleSystem* hit = Sparks("HitSparks", head, Vec3(0, 0, -0.02f), Vec3(180, 0, 0), glow);
    hit->shapeAngle = 55;
    hit->startSpeed = {1.5f, 4};
    hit->rateOverTime = 50;
    hit->startColor = look.beam;
    tool->MyPS = hit;
    return tool;
}

// ---- hammer -----------------------------------------------------------------

struct HammerLook {
    const char* name;
    Color head, handle, band;
    // In the space of HeadMount: x runs between the striking ends, y along the handle and z across
    // both.
    Vec3 headSize;
    bool mallet;  // a round head across the handle
    Color glow;
};

// Where the head sits in the pivot's space: at the holder's origin while the
// pivot rests at its swing's end pose (-10 about x).
const Vec3 kPivotAt(0, -0.55f, -0.75f);
const Vec3 kRestEuler(-10, 0, 0);
Vec3 HeadInPivot() {
    // The pivot takes a point p to R p + kPivotAt, so the point that lands on the holder's origin
    // is -kPivotAt turned back by R, about (0, 0.41, 0.83). Negating the angles gives the inverse
    // turn only because a single axis is used; with a second angle in kRestEuler this would no
    // longer hold.
    return platform::EulerToQuat(-kRestEuler) * -kPivotAt;
}

// Builds one hammer skin under the pivot the hammers share, which is also ToolControl's
// HammerRotationGO, so a swing turns whichever skin is shown. The skin node sits at the pivot
// itself and the head is placed away from it, at HeadInPivot.
HammerTool* Hammer(GameObject* pivot, int index, const HammerLook& look, const MaterialPtr& glow) {
    const std::string n = look.name;
    MaterialPtr headMat = Lit(n + "/Head", look.head, look.mallet ? 0.9f : 0.6f, look.glow);
    MaterialPtr handle = Surface(Lit(n + "/Handle", look.handle, 0.2f), SurfacePattern::wood, 0);
    MaterialPtr band = Lit(n + "/Band", look.band, 0.2f);

    GameObject* skin = Node("HammerSkin" + std::to_string(index), pivot);
    auto* tool = skin->AddComponent<HammerTool>();
    // Hammer stages hold bricks on bodies of their own; the hammer knocks
    // them out.
    tool->MyDestructionType = DestructibleType::Brick;
    KinematicBody(skin);

    const Vec3 h = HeadInPivot();
    const Vec3 along = glm::normalize(h);
    // Nested boxes round the head with sides from 0.3 to 0.75 in steps of 0.05. They are stored
    // from small to large, so an index into colliders picks a size. These are solid, not triggers.
    for (int k = 0; k < kHammerColliders; ++k) {
        const float s = 0.3f + 0.05f * static_cast<float>(k);
        tool->colliders.emplace_back(Box(skin, Vec3(s), h, false));
    }

    // The handle starts 0.1 behind the pivot and ends in the middle of the head. The grip covers
    // the first 0.35 of it, so the hammer turns about a point within its grip.
    Rod("Handle", skin, -along * 0.1f, h, 0.075f, handle);
    Rod("Grip", skin, -along * 0.1f, along * 0.25f, 0.095f, band);
    Rings("GripRib", skin, -along * 0.1f, along * 0.25f, 0.105f, band, {0.15f, 0.4f, 0.65f, 0.9f},
          0.012f);
    Solid("Knob", skin, platform::Mesh::Sphere(), band, -along * 0.1f, Vec3(0), Vec3(0.11f));
    GameObject* headObj = Node("HeadMount", skin, h);
    // Turns local y onto the handle's direction, so the head's parts below can be laid out with y
    // along the handle and x across it.
    headObj->transform().SetLocalRotation(glm::rotation(Vec3(0, 1, 0), along));
    const Vec3 hs = look.headSize;
    if (look.mallet) {
        // The turn of 90 about z lays the drum's axis along x. The cylinder is 2 high, so half of
        // hs.x gives the full length: 0.55 becomes a y scale of 0.275.
        Solid("Head", headObj, platform::Mesh::Cylinder(), headMat, Vec3(0), Vec3(0, 0, 90),
              Vec3(hs.y, hs.x * 0.5f, hs.z));
        // Rims round both faces of the drum.
        for (float side : {-1.f, 1.f})
            Solid(side < 0 ? "RimL" : "RimR", headObj, platform::Mesh::Cylinder(), band,
                  Vec3(side * hs.x * 0.42f, 0, 0), Vec3(0, 0, 90),
                  Vec3(hs.y * 1.06f, 0.02f, hs.z * 1.06f));
    } else {
        // Slab bevels its front and back edges, and the turn of 90 about y brings those ends to
        // the striking sides. That is why the size is given as z, y, x. The body takes only 0.8 of
        // hs.x, 0.4 for the claw hammer's 0.5, and the round faces make up the rest.
        Solid("Head", headObj, Bevelled(Vec3(hs.z, hs.y, hs.x * 0.8f), 0.3f * hs.z), headMat,
              Vec3(0), Vec3(0, 90, 0), Vec3(1));
        // A round striking face at one end; the claw hammer's other end
        // splits into two curved claws, the sledge has a face at both.
        const bool claw = index == 0;
        // The claw shape goes by the row's place in kHammerLooks, not by a field, so reordering
        // that table gives the claws to another hammer. With claws only the +x end gets a face.
        for (float side : claw ? std::vector<float>{1.f} : std::vector<float>{-1.f, 1.f}) {
            Solid(side < 0 ? "FaceL" : "FaceR", headObj, platform::Mesh::Cylinder(), headMat,
                  Vec3(side * hs.x * 0.45f, 0, 0), Vec3(0, 0, 90),
                  Vec3(hs.y * 0.95f, hs.x * 0.06f, hs.z * 0.95f));
        }
        // The claws start inside the head, so no gap shows. For the 0.5 by 0.2 head they run from
        // x -0.175 to -0.375 and bend 0.14 back towards the grip, spreading from 0.044 to 0.06 on
        // either side.
        if (claw)
            for (float z : {-1.f, 1.f})
                Rod(z < 0 ? "ClawL" : "ClawR", headObj, Vec3(-hs.x * 0.35f, 0, z * hs.z * 0.22f),
                    Vec3(-hs.x * 0.75f, -hs.y * 0.7f, z * hs.z * 0.3f), hs.y * 0.3f, headMat, false,
                    hs.z * 0.3f);
        Solid("Collar", headObj, Bevelled(Vec3(0.11f, 0.06f, 0.11f), 0.015f), band,
              Vec3(0, -hs.y * 0.5f - 0.02f, 0), Vec3(90, 0, 0), Vec3(1));
    }

    GameObject* jetObj = Node("Jet", skin, h);
    auto* jet = jetObj->AddComponent<ParticleSystem>();
    jet->playOnAwake = false;
    jet->looping = false;
    jet->duration = 0.2f;
    jet->rateOverTime = 0;
    // With a rate of zero and no looping, this burst of 18 at the start is the whole effect, one
    // puff for each play.
    jet->bursts = {{0, 18}};
    jet->shape = platform::ParticleShape::Sphere;
    jet->shapeRadius = 0.12f;
    jet->startSpeed = {1.5f, 3};
    jet->startLifetime = {0.2f, 0.4f};
    jet->startSize = {0.04f, 0.08f};
    jet->startColor = Color(1, 1, 1);
    jet->startColor2 = Color(1, 0.7f, 0.3f);
    jet->SetSharedMaterial(glow);
    tool->JetEffect = jet;
    return tool;
}

// ---- cutters ----------------------------------------------------------------

struct CuttersLook {
    const char* name;
    Color grip, arm, blade;
    float reach;  // handle length
};

// Degrees by which each blade stands off the middle. The built pose and the clip's first and last
// keys both use it, so the blades do not jump when the clip starts or ends.
constexpr float kBladeOpen = 28;

// Builds one cutters skin under group and returns its head. Each blade is a node of its own under
// Jaw with its edge, lip and cheek as children, so the clip has to turn only that node to move the
// whole blade.
CuttersTool* Cutters(GameObject* group, int index, const CuttersLook& look,
                     const MaterialPtr& glow) {
    const std::string n = look.name;
    MaterialPtr grip = Lit(n + "/Grip", look.grip, 0.15f);
    MaterialPtr arm = Surface(Lit(n + "/Arm", look.arm, 0.7f), SurfacePattern::painted, 0.3f);
    MaterialPtr blade = Surface(Lit(n + "/Blade", look.blade, 0.9f), SurfacePattern::brushed, 0.9f);

    // Heads start lifted off the surface: pressed is the pose of a drag, and a
    // head resting on a wall at level start would grind it untouched.
    GameObject* head = Node("CuttersSkin" + std::to_string(index), group, kLifted);
    auto* tool = head->AddComponent<CuttersTool>();
    tool->MyDestructionType = DestructibleType::Wire;
    tool->InitRotation = Vec3(-20, 0, 0);
    tool->GrindingRotation = Vec3(0);
    KinematicBody(head);
    Box(head, Vec3(0.3f, 0.16f, 0.3f));

    GameObject* jaw = Node("Jaw", head, Vec3(0, 0, -0.18f));
    // The sign mirrors offsets and angles: the right blade stands at x 0.035 turned by 28, the
    // left one at -0.035 turned by -28.
    for (int side : {-1, 1}) {
        GameObject* b = Node(side < 0 ? "BladeL" : "BladeR", jaw, Vec3(0.035f * side, 0, 0),
                             Vec3(0, kBladeOpen * side, 0));
        Solid("Edge", b, Bevelled(Vec3(0.07f, 0.11f, 0.28f), 0.03f), blade, Vec3(0, 0, 0.13f),
              Vec3(0), Vec3(1));
        // The sharpened lip along the inside of the blade.
        Solid("Lip", b, platform::Mesh::Cube(), arm, Vec3(-0.03f * side, 0, 0.15f), Vec3(0),
              Vec3(0.012f, 0.06f, 0.22f));
        Solid("Cheek", b, Bevelled(Vec3(0.05f, 0.16f, 0.1f), 0.015f), arm, Vec3(0.02f * side, 0, 0),
              Vec3(0), Vec3(1));
    }
    Solid("Bolt", jaw, platform::Mesh::Cylinder(), arm, Vec3(0), Vec3(0), Vec3(0.1f, 0.1f, 0.1f));
    for (float y : {-1.f, 1.f})
        Solid(y < 0 ? "NutLow" : "NutHigh", jaw, Hex(), blade, Vec3(0, y * 0.095f, 0), Vec3(0),
              Vec3(0.075f, 0.012f, 0.075f));

    // Points down and towards the viewer. With reach 1 an arm ends 0.6 lower and 0.8 nearer than
    // it starts; the 0.12 added below spreads the two arms apart and makes them slightly longer
    // than reach.
    const Vec3 back = glm::normalize(Vec3(0, -0.6f, -0.8f)) * look.reach;
    for (int side : {-1, 1}) {
        const Vec3 from(0.04f * side, 0, -0.2f);
        const Vec3 to = from + back + Vec3(0.12f * side, 0, 0);
        const std::string s = side < 0 ? "L" : "R";
        // BuildDetached finds the arms by the names ArmL and ArmR to bind their renderers, so keep
        // both names in step.
        Rod("Arm" + s, head, from, to, 0.045f, arm);
        // The grip covers the outer 45 percent of the arm and is thicker than it, 0.07 against
        // 0.045, so it encloses the rod.
        const Vec3 gripFrom = from + (to - from) * 0.55f;
        Rod("Grip" + s, head, gripFrom, to, 0.07f, grip);
        // A flared guard where the grip starts, ribs and a rounded end.
        Rod("GripGuard" + s, head, gripFrom - glm::normalize(to - from) * 0.015f,
            gripFrom + glm::normalize(to - from) * 0.015f, 0.1f, grip);
        Rings("GripRib" + s, head, gripFrom, to, 0.078f, grip, {0.3f, 0.5f, 0.7f}, 0.012f);
        Solid("GripEnd" + s, head, platform::Mesh::Sphere(), grip, to, Vec3(0), Vec3(0.08f));
    }

    // "start": the blades snap shut and open again.
    auto* animator = head->AddComponent<platform::Animator>();
    platform::AnimationClip clip;
    clip.name = "start";
    for (int side : {-1, 1}) {
        platform::AnimationTrack track;
        // The path is made of node names from the animator's object downwards, so it must match
        // the Jaw and blade nodes built above.
        track.path = side < 0 ? "Jaw/BladeL" : "Jaw/BladeR";
        track.rotation = true;
        // Open, shut at 0.1 s, open again by the end of the plunge.
        const std::pair<float, float> keys[] = {
            {0.f, kBladeOpen}, {0.1f, 0.f}, {0.35f, kBladeOpen}};
        for (auto [t, angle] : keys) {
            platform::AnimationKey key;
            key.time = t;
            // Multiplied by the side like the built pose, so the left blade goes through -28, 0
            // and -28 while the right goes through 28, 0 and 28, and they meet in the middle.
            key.rotation = Vec3(0, angle * static_cast<float>(side), 0);
            track.keys.push_back(key);
        }
        clip.tracks.push_back(track);
    }
    animator->clips.push_back(clip);
    tool->animator = animator;

    ParticleSystem* cut = Sparks("CutSparks", head, Vec3(0, 0, 0.02f), Vec3(180, 0, 0), glow);
    cut->looping = false;
    cut->duration = 0.12f;
    // 160 a second for 0.12 seconds gives about 19 sparks, and without looping they come as one
    // short shower.
    cut->rateOverTime = 160;
    tool->MyPS = cut;
    return tool;
}

// A row's place is the index that SkinManager shows and stores. New rows belong at the end, as
// inserting or reordering would make stored choices point at other skins. Row 0 has a second part:
// BuildDetached binds the group's ToolSkin to its parts. The same holds for the three tables
// below.
const GrinderLook kGrinderLooks[] = {
    {"GrinderClassic",
     {0.96f, 0.74f, 0.12f},
     {0.12f, 0.12f, 0.13f},
     {0.62f, 0.64f, 0.68f},
     {0.85f, 0.2f, 0.15f},
     false},
    {"GrinderCrimson",
     {0.72f, 0.1f, 0.12f},
     {0.25f, 0.25f, 0.27f},
     {0.2f, 0.2f, 0.22f},
     {0.95f, 0.78f, 0.3f},
     true},
};
const LaserLook kLaserLooks[] = {
    {"LaserRuby",
     {0.3f, 0.34f, 0.4f},
     {0.7f, 0.72f, 0.75f},
     {0.1f, 0.1f, 0.1f},
     {1, 0.15f, 0.1f},
     0,
     false},
    {"LaserEmerald",
     {0.92f, 0.92f, 0.9f},
     {0.85f, 0.68f, 0.25f},
     {0.2f, 0.2f, 0.2f},
     {0.2f, 1, 0.3f},
     3,
     false},
    {"LaserVioletCoil",
     {0.18f, 0.1f, 0.28f},
     {0.4f, 0.4f, 0.45f},
     {0.08f, 0.05f, 0.1f},
     {0.75f, 0.3f, 1},
     0,
     true},
};
const HammerLook kHammerLooks[] = {
    {"HammerClaw",
     {0.55f, 0.57f, 0.6f},
     {0.6f, 0.4f, 0.2f},
     {0.15f, 0.1f, 0.07f},
     {0.5f, 0.2f, 0.2f},
     false,
     Color::Black()},
    {"HammerSledge",
     {0.22f, 0.22f, 0.24f},
     {0.1f, 0.1f, 0.1f},
     {0.8f, 0.15f, 0.1f},
     {0.62f, 0.26f, 0.3f},
     false,
     Color::Black()},
    {"HammerGoldenMallet",
     {0.95f, 0.75f, 0.2f},
     {0.95f, 0.92f, 0.85f},
     {0.6f, 0.45f, 0.15f},
     {0.55f, 0.3f, 0.3f},
     true,
     {0.25f, 0.18f, 0.02f}},
};
const CuttersLook kCuttersLooks[] = {
    {"CuttersRed", {0.8f, 0.12f, 0.1f}, {0.6f, 0.62f, 0.65f}, {0.5f, 0.52f, 0.55f}, 1.0f},
    {"CuttersBlue", {0.12f, 0.35f, 0.85f}, {0.3f, 0.3f, 0.33f}, {0.12f, 0.12f, 0.14f}, 1.25f},
};

// Taking the array by reference lets the compiler deduce its length, so the loops follow the
// tables when rows are added. A plain pointer does not compile here, where a sizeof division would
// quietly give a wrong count.
template <class T, size_t N>
constexpr int Count(const T (&)[N]) {
    return static_cast<int>(N);
}

}  // namespace

// The counts come from the tables, so a new row needs no change here. Tools::Not has no skins and
// gives 0. There is no default case, which lets a compiler warn when a kind is added to the enum
// and not handled.
int ToolModels::SkinCount(Gameplay::Tools::Tools tool) {
    switch (tool) {
        case Tools::Grinder:
            return Count(kGrinderLooks);
        case Tools::Laser:
            return Count(kLaserLooks);
        case Tools::Hammer:
            return Count(kHammerLooks);
        case Tools::Cutters:
            return Count(kCuttersLooks);
        case Tools::Not:
            break;
    }
    return 0;
}

// Builds and wires the rig without a parent and returns its holder for the caller to attach. Under
// the holder stand AlarmDetector and Tools, and under Tools one group per kind; hammer skins sit
// one level deeper than the others, under HammerPivot.
GameObject* ToolModels::BuildDetached() {
    // One glow material serves the beam, the sparks and the hammer's jet; their colours are set on
    // the particle systems, so changing this material changes them all.
    const MaterialPtr glow = Glow("Glow");

    GameObject* holder = Node("ToolHolder", nullptr);
    KinematicBody(holder);
    // Its box is 1.2 deep round z -0.5, so it runs from -1.1 to 0.1 and takes in both the lifted
    // pose at -1 and the pressed one at 0.
    GameObject* alarm = Node("AlarmDetector", holder);
    alarm->SetLayer(platform::Layers::NameToLayer("AlarmDetector"));
    // Covers the head pressed on the surface and lifted off it.
    Box(alarm, Vec3(0.4f, 0.4f, 1.2f), Vec3(0, 0, -0.5f));

    GameObject* tools = Node("Tools", holder);
    GameObject* grinderGroup = Node("Grinder", tools);
    GameObject* laserGroup = Node("Laser", tools);
    GameObject* hammerGroup = Node("Hammer", tools);
    GameObject* cuttersGroup = Node("Cutters", tools);
    // This is the placement HeadInPivot undoes. Built from the same two constants, the hammer's
    // head starts at the holder's origin, so moving the holder to a tapped point brings the head
    // there.
    GameObject* pivot = Node("HammerPivot", hammerGroup, kPivotAt, kRestEuler);

    std::vector<GrinderTool*> grinders;
    std::vector<LaserTool*> lasers;
    std::vector<HammerTool*> hammers;
    std::vector<CuttersTool*> cutters;
    for (int i = 0; i < Count(kGrinderLooks); ++i)
        grinders.push_back(Grinder(grinderGroup, i, kGrinderLooks[i], glow));
    for (int i = 0; i < Count(kLaserLooks); ++i)
        lasers.push_back(Laser(laserGroup, i, kLaserLooks[i], glow));
    for (int i = 0; i < Count(kHammerLooks); ++i)
        hammers.push_back(Hammer(pivot, i, kHammerLooks[i], glow));
    for (int i = 0; i < Count(kCuttersLooks); ++i)
        cutters.push_back(Cutters(cuttersGroup, i, kCuttersLooks[i], glow));

    // Turns the typed heads into references to their objects and keeps the table's order, on which
    // the skin index relies.
    auto objects = [](const auto& heads) {
        std::vector<platform::Ref<GameObject>> out;
        for (auto* h : heads)
            out.emplace_back(&h->gameObject());
        return out;
    };

    // Levels hand their materials to these; the look comes from the skins.
    auto* grinderSkin = grinderGroup->AddComponent<ToolSkin>();
    // Only the first skin's part is bound, found by its node name under the head. Renaming Motor,
    // or Emitter, HeadMount/Head and the arms below, would leave these lookups without a node to
    // read.
    grinderSkin->meshRenderer =
        grinders[0]->transform().Find("Motor")->gameObject().GetComponent<MeshRenderer>();
    grinderSkin->effect = &grinders[0]->MyPS->gameObject();
    auto* laserSkin = laserGroup->AddComponent<ToolSkin>();
    laserSkin->meshRenderer =
        lasers[0]->transform().Find("Emitter")->gameObject().GetComponent<MeshRenderer>();
    laserSkin->effect = &lasers[0]->MyLaserPS->gameObject();
    auto* hammerSkin = hammerGroup->AddComponent<ToolSkin>();
    hammerSkin->meshRenderer =
        hammers[0]->transform().Find("HeadMount/Head")->gameObject().GetComponent<MeshRenderer>();
    auto* cuttersSkin = cuttersGroup->AddComponent<ToolSkinEx>();
    // The cutters have two arms with a renderer each, so they use ToolSkinEx with its second slot.
    cuttersSkin->meshRenderer =
        cutters[0]->transform().Find("ArmL")->gameObject().GetComponent<MeshRenderer>();
    cuttersSkin->meshRenderer2 =
        cutters[0]->transform().Find("ArmR")->gameObject().GetComponent<MeshRenderer>();

    auto* control = holder->AddComponent<ToolControl>();
    control->HammerRotationGO = pivot;
    // Hammer and cutters start out on skin 0.
    control->hammerTool = hammers[0];
    control->cuttersTool = cutters[0];

    auto* switcher = holder->AddComponent<ToolSwitcher>();
    switcher->ToolsGO = tools;
    switcher->currentTool = Tools::Grinder;
    // The hammer is listed as its whole group, with the pivot the skins share, while the other
    // kinds list their skins one by one. SkinManager below does list the single hammer skins, so
    // there the index chooses among them.
    switcher->tools = {{Tools::Grinder, objects(grinders)},
                       {Tools::Laser, objects(lasers)},
                       {Tools::Hammer, {hammerGroup}},
                       {Tools::Cutters, objects(cutters)}};

    auto* manager = holder->AddComponent<ToolsManager>();
    // The cutters' ToolSkinEx is held through its ToolSkin base, so one loop can fill the entries
    // for the four kinds.
    const std::pair<Tools, ToolSkin*> kinds[] = {{Tools::Grinder, grinderSkin},
                                                 {Tools::Laser, laserSkin},
                                                 {Tools::Hammer, hammerSkin},
                                                 {Tools::Cutters, cuttersSkin}};
    for (const auto& [kind, skin] : kinds) {
        ToolInfo info;
        info.type = kind;
        info.Skin = skin;
        info.levels = ToolsManager::DefaultLevels(kind);
        manager->tools.push_back(std::move(info));
    }

    auto* skins = holder->AddComponent<SkinManager>();
    skins->Items = {{Tools::Grinder, objects(grinders)},
                    {Tools::Laser, objects(lasers)},
                    {Tools::Hammer, objects(hammers)},
                    {Tools::Cutters, objects(cutters)}};
    return holder;
}

ToolRig ToolModels::Build(Transform* parent) {
    GameObject* holder = BuildDetached();
    // Attached only once the tree is complete and its references are set, so the parent never
    // receives a half-wired rig.
    E().Attach(holder, parent);
    ToolRig rig;
    rig.holder = holder;
    // Looked up by the names BuildDetached gives its nodes; the two functions have to agree on
    // Tools and AlarmDetector.
    rig.tools = &holder->transform().Find("Tools")->gameObject();
    rig.alarmDetector = &holder->transform().Find("AlarmDetector")->gameObject();
    rig.control = holder->GetComponent<ToolControl>();
    rig.switcher = holder->GetComponent<ToolSwitcher>();
    rig.manager = holder->GetComponent<ToolsManager>();
    rig.skins = holder->GetComponent<SkinManager>();
    return rig;
}

// Makes the plane that drags are measured on. ToolControl::Start finds it by the name InputPlane
// and PlanePoint hits it by its layer, so neither can change here alone. The depth is only a
// starting value: a press that starts a drag moves the plane to the tool's depth.
GameObject* ToolModels::BuildInputPlane(Transform& camera, float depth) {
    GameObject* plane = E().CreateDetached("InputPlane");
    plane->SetLayer(ToolQueries::kInputPlaneLayer);
    plane->transform().SetLocalPosition(Vec3(0, 0, depth));
    // A trigger, so falling pieces pass through it; the drag rays see it.
    // Its front face is the plane itself, so a drag step on it is the
    // finger's step at the tool's depth exactly.
    constexpr float kThickness = 0.01f;
    // With its centre half a thickness back the box runs from local z 0 to 0.01, so a ray from the
    // camera meets it at exactly z 0. Centred on 0, it would be hit 0.005 too early.
    Box(plane, Vec3(200, 200, kThickness), Vec3(0, 0, kThickness / 2));
    E().Attach(plane, &camera);
    return plane;
}

}  // namespace Gameplay::Tools
