// Hinge and fixed joints, and bodies waking when what they rest on goes away.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace physics_test;

namespace {

class JointsTest : public PhysicsTest {
protected:
    Rigidbody* DynamicBox(const std::string& name, const Vec3& pos, float mass = 1,
                          const Vec3& size = Vec3(0.2f)) {
        GameObject* go = Box(name, pos, size, false, 0, false);
        Rigidbody* rb = Body(go, false);
        rb->SetMass(mass);
        return rb;
    }
};

// A pendulum swinging for ten seconds keeps its anchor where it was put,
// whether it hangs from the world or from a heavy kinematic post.
TEST_F(JointsTest, HingeKeepsItsAnchorOverTenSeconds) {
    for (bool onPost : {false, true}) {
        SCOPED_TRACE(onPost ? "on a post" : "on the world");
        Rigidbody* bob = DynamicBox(onPost ? "bobP" : "bobW", Vec3(1, 2, 0));
        auto* hinge = bob->gameObject().AddComponent<HingeJoint>();
        hinge->anchor = Vec3(-1, 0, 0);  // the pivot at (0, 2, 0)
        hinge->axis = Vec3(0, 0, 1);
        if (onPost) {
            GameObject* post = Box("post", Vec3(0, 2, 0), Vec3(0.1f), false, 0, false);
            hinge->connectedBody = Body(post, true);
        }
        float worst = 0, lowest = 10;
        for (int i = 0; i < 500; ++i) {
            Step();
            worst = std::max(worst, glm::length(hinge->worldAnchor() - Vec3(0, 2, 0)));
            lowest = std::min(lowest, bob->transform().position().y);
        }
        EXPECT_TRUE(hinge->built());
        EXPECT_LT(worst, 0.001f);
        EXPECT_LT(lowest, 1.1f);  // it really swung down, about the pivot
        EXPECT_NEAR(bob->transform().position().z, 0, 1e-3f);  // in the hinge's plane
        Engine::Get().DestroyImmediate(&bob->gameObject());
        Step();
    }
}

// A fixed joint holding a hanging weight breaks exactly when the load
// passes its limit: a 1 kg weight needs about 9.81 N.
TEST_F(JointsTest, FixedJointBreaksAtItsForce) {
    struct Case {
        float breakForce;
        bool breaks;
    } cases[] = {{20, false}, {12, false}, {8, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakForce);
        Rigidbody* weight = DynamicBox("weight", Vec3(0, 3, 0));
        auto* fixed = weight->gameObject().AddComponent<FixedJoint>();
        fixed->breakForce = c.breakForce;
        int breaks = 0;
        float reported = 0;
        fixed->onBreak = [&](Joint&, float f) {
            ++breaks;
            reported = f;
        };
        Step(100);
        EXPECT_EQ(fixed->broken(), c.breaks);
        EXPECT_EQ(breaks, c.breaks ? 1 : 0);
        if (c.breaks) {
            EXPECT_GT(reported, c.breakForce);
            EXPECT_LT(weight->transform().position().y, 0);  // fell free
        } else {
            EXPECT_NEAR(glm::length(fixed->currentForce()), 9.81f, 0.3f);
            EXPECT_NEAR(weight->transform().position().y, 3, 0.002f);
        }
        Engine::Get().DestroyImmediate(&weight->gameObject());
        Step();
    }
}

// Destroying either body takes the constraint out of Bullet before the body
// goes (ASan sees any constraint left pointing at a freed body); a joint whose
// connected body is gone stays broken rather than holding on to the world.
TEST_F(JointsTest, JointGoesAwayWithEitherBody) {
    for (bool destroyOwn : {true, false}) {
        SCOPED_TRACE(destroyOwn ? "own body destroyed" : "connected body destroyed");
        Rigidbody* a = DynamicBox("a", Vec3(0, 2, 0));
        Rigidbody* b = DynamicBox("b", Vec3(0, 1.7f, 0));
        GameObject* top = Box("top", Vec3(0, 2.3f, 0), Vec3(0.2f), false, 0, false);
        Rigidbody* anchorBody = Body(top, true);
        auto* upper = a->gameObject().AddComponent<HingeJoint>();
        upper->connectedBody = anchorBody;
        auto* lower = b->gameObject().AddComponent<HingeJoint>();
        lower->connectedBody = a;
        Step(5);
        ASSERT_EQ(world().builtJointCount(), 2u);
        if (destroyOwn) {
            Engine::Get().DestroyImmediate(&b->gameObject());  // with its joint
            Step(50);
            EXPECT_EQ(world().builtJointCount(), 1u);
            EXPECT_NEAR(a->transform().position().y, 2, 0.01f);  // still hangs
        } else {
            Engine::Get().DestroyImmediate(&a->gameObject());
            Step(50);
            EXPECT_EQ(world().builtJointCount(), 0u);
            EXPECT_TRUE(lower->broken());
            EXPECT_LT(b->transform().position().y, 0);  // free, not pinned in the air
        }
        for (const char* n : {"a", "b", "top"})
            if (GameObject* go = engine().Find(n)) Engine::Get().DestroyImmediate(go);
        Step();
    }
}

// A body asleep on a support falls when the support moves or goes, for every
// kind of support: a static collider, a kinematic body, a dynamic body held
// still by a fixed joint.
TEST_F(JointsTest, SleepingBodyFallsWhenItsSupportGoes) {
    enum Support { kStaticMoved, kStaticRemoved, kKinematicMoved, kBodyRemoved };
    for (Support s : {kStaticMoved, kStaticRemoved, kKinematicMoved, kBodyRemoved}) {
        SCOPED_TRACE(s);
        GameObject* bar = Box("bar", Vec3(0, 1, 0), Vec3(2, 0.2f, 2), false, 0, false);
        if (s == kKinematicMoved) Body(bar, true);
        if (s == kBodyRemoved) {
            Body(bar, false);
            bar->AddComponent<FixedJoint>();
        }
        GameObject* ball = engine().CreateObject("ball");
        ball->transform().SetPosition(Vec3(0, 1.35f, 0));
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        Rigidbody* rb = Body(ball, false);
        Step(250);  // 5 s: at rest for more than 2 s
        // (Bullet keeps what touches a kinematic body awake.)
        if (s != kKinematicMoved) {
            ASSERT_TRUE(rb->IsSleeping());
        }
        float restY = ball->transform().position().y;
        if (s == kStaticMoved || s == kKinematicMoved) {
            bar->transform().SetPosition(Vec3(5, 1, 0));
        } else {
            Engine::Get().DestroyImmediate(bar);
        }
        Step(30);
        EXPECT_LT(ball->transform().position().y, restY - 0.5f);
        Engine::Get().DestroyImmediate(ball);
        if (GameObject* left = engine().Find("bar")) Engine::Get().DestroyImmediate(left);
        Step();
    }
}

}  // namespace
