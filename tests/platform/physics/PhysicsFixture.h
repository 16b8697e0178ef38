#pragma once
// A fresh engine per test whose frames are one physics step long (0.02 s),
// a component that writes down every contact callback it gets, and helpers
// to build colliders and bodies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics_test {

// Lines "self:Kind:other", in the order the callbacks came.
class Recorder : public platform::Component {
    BREAKIN_COMPONENT(Recorder)
public:
    static inline std::vector<std::string>* log = nullptr;
    // Runs after the line is written: (recorder, kind, other object's name).
    std::function<void(Recorder&, const std::string&, const std::string&)> hook;
    platform::Collision lastCollision;
    int taps = 0;

    void OnTriggerEnter(platform::Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(platform::Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(platform::Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const platform::Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const platform::Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const platform::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter2D(platform::Collider2D& o) override;
    void OnTriggerStay2D(platform::Collider2D& o) override;
    void OnTriggerExit2D(platform::Collider2D& o) override;
    void OnTapped() override;

private:
    void Write(const std::string& kind, const std::string& other);
    void Note(const std::string& kind, platform::Collider& o);
    void Note(const std::string& kind, const platform::Collision& c);
};

class PhysicsTest : public ::testing::Test {
public:
    PhysicsTest();
    ~PhysicsTest() override;

    platform::Engine& engine() { return *engine_; }
    platform::PhysicsWorld& world() { return platform::PhysicsWorld::For(*engine_); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_->Frame();
    }
    // Lines written since the last call.
    std::vector<std::string> Take();
    // Only the lines a given object wrote.
    static std::vector<std::string> Of(const std::vector<std::string>& lines,
                                       const std::string& self);

    platform::GameObject* Box(const std::string& name, const platform::Vec3& pos,
                              const platform::Vec3& size = platform::Vec3(1), bool trigger = false,
                              int layer = 0, bool record = true);
    static platform::Rigidbody* Body(platform::GameObject* go, bool kinematic, bool gravity = true);

    std::vector<std::string> lines;

private:
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace physics_test
