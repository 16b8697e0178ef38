/*
 * Runs physics tests against a real engine and turns the contact callbacks into text lines. Every
 * callback of a Recorder ends in Write, which appends to the vector the static log pointer names.
 * The PhysicsTest constructor points it at its own lines, and Take hands them over. All recorders
 * share that one pointer, so two fixtures alive at once would disturb each other.
 */
#include "PhysicsFixture.h"

#include "platform/physics/Collider2D.h"

BREAKIN_REGISTER_COMPONENT(physics_test::Recorder)

namespace physics_test {

using namespace platform;

void Recorder::Write(const std::string& kind, const std::string& other) {
    if (log) log->push_back(gameObject().name() + ":" + kind + ":" + other);
    // Runs even without a log, and after the line is stored, so a hook that reads the log finds
    // its own event there.
    if (hook) hook(*this, kind, other);
}

void Recorder::Note(const std::string& kind, Collider& o) {
    Write(kind, o.gameObject().name());
}

void Recorder::Note(const std::string& kind, const Collision& c) {
    // Stored before Write, so that a hook can already read the contact it is called for.
    lastCollision = c;
    Write(kind, c.collider() ? c.collider()->gameObject().name() : "?");
}

void Recorder::OnTriggerEnter2D(Collider2D& o) {
    Write("TriggerEnter2D", o.gameObject().name());
}
void Recorder::OnTriggerStay2D(Collider2D& o) {
    Write("TriggerStay2D", o.gameObject().name());
}
void Recorder::OnTriggerExit2D(Collider2D& o) {
    Write("TriggerExit2D", o.gameObject().name());
}
void Recorder::OnTapped() {
    ++taps;
    Write("Tapped", "");
}

PhysicsTest::PhysicsTest()
    : engine_(std::make_unique<Engine>(std::make_unique<VirtualClock>(),
                                       EngineConfig{.fixedFrameDelta = 0.02})) {
    Layers::Reset();
    Recorder::log = &lines;
}

PhysicsTest::~PhysicsTest() {
    // The engine goes first, while log still points at a live vector for callbacks sent during its
    // teardown.
    engine_.reset();
    Recorder::log = nullptr;
    Layers::Reset();
}

std::vector<std::string> PhysicsTest::Take() {
    std::vector<std::string> out;
    // Swapping empties lines but leaves the vector where log points.
    out.swap(lines);
    return out;
}

std::vector<std::string> PhysicsTest::Of(const std::vector<std::string>& all,
                                         const std::string& self) {
    std::vector<std::string> out;
    // The colon ends the name, so "Cube1" does not match lines of "Cube10".
    for (const auto& l : all)
        if (l.rfind(self + ":", 0) == 0) out.push_back(l);
    return out;
}

GameObject* PhysicsTest::Box(const std::string& name, const Vec3& pos, const Vec3& size,
                             bool trigger, int layer, bool record) {
    GameObject* go = engine().CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    if (record) go->AddComponent<Recorder>();
    return go;
}

Rigidbody* PhysicsTest::Body(GameObject* go, bool kinematic, bool gravity) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
}

}  // namespace physics_test
