// Pieces cut loose: they shrink away at the end of their life instead of
// vanishing in one frame, leave at once when they come into the camera's
// close view, and fly off as bits or tumble as chunks.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "cutting/FallingPiece.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Gameplay::CuttingSystem::FallingPiece;
using platform::GameObject;
using platform::Vec3;

// Gives each test a physics world and a tagged main camera before a piece exists. The camera's
// place and direction are what the positions in the tests are measured against.
class FallingPieceTest : public EngineTest {
protected:
    FallingPieceTest() {
        platform::PhysicsWorld::For(engine());
        GameObject* cam = engine().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<platform::Camera>();  // at the origin, looking along +z
    }
    // A region as a grid leaves it: a body holding cubes at world places.
    GameObject* Piece(Vec3 at, float life = 3) {
        // Both cubes are 0.1 wide and 0.1 apart, so they sit side by side. That 0.1 is the
        // unshrunk scale the tests compare with.
        GameObject* body = engine().CreateObject("Region");
        for (int i = 0; i < 2; ++i) {
            GameObject* cube = engine().CreateObject("Cube", &body->transform());
            cube->transform().SetPosition(at + Vec3(0.1f * i, 0, 0));
            cube->transform().SetLocalScale(Vec3(0.1f));
            cube->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
            cube->AddComponent<platform::MeshRenderer>();
        }
        // The life is set before the first frame runs, so the piece never updates with another
        // value.
        body->AddComponent<FallingPiece>()->lifeSeconds = life;
        return body;
    }
    // Reads the first child only, so the piece must still exist and hold a cube.
    static float CubeScale(GameObject* body) {
        return body->transform().children().front()->localScale().x;
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product just
    // under a whole number does not lose one: 0.35 s gives 21 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(FallingPieceTest, APieceShrinksAwayAtTheEndOfItsLifeNotAllAtOnce) {
    GameObject* body = Piece(Vec3(0, -2, 8));
    auto* piece = body->GetComponent<FallingPiece>();
    // The checks fall at 2.4 s, 2.75 s and 3.05 s of a 3 s life: before the shrinking, during it
    // and just after the end.
    Seconds(2.4f);
    EXPECT_FLOAT_EQ(CubeScale(body), 0.1f) << "whole while it falls";
    Seconds(0.35f);
    ASSERT_TRUE(piece->isLeaving());
    EXPECT_GT(CubeScale(body), 0.01f);
    EXPECT_LT(CubeScale(body), 0.09f) << "on its way out, over several frames";
    Seconds(0.3f);
    // Looked up by name, since body and piece must not be touched once the object is gone.
    EXPECT_EQ(engine().Find("Region"), nullptr) << "gone at the end of its life";

    // What the level still points at is only switched off.
    platform::Ref<GameObject> whole(Piece(Vec3(0, -2, 8), 1));
    // With a life of 1 s, the 1.2 s below run past the end, where this flag decides between
    // destroying and deactivating.
    whole->GetComponent<FallingPiece>()->destroyAtEnd = false;
    Seconds(1.2f);
    ASSERT_NE(whole.Get(), nullptr) << "still there";
    EXPECT_FALSE(whole->activeSelf());
}

TEST_F(FallingPieceTest, APieceInTheCamerasCloseViewLeavesAtOnce) {
    struct Case {
        const char* what;
        Vec3 at;
        bool leaves;
    };
    const Case cases[] = {
        {"right in front of the lens", Vec3(0, 0, 1), true},
        {"round the camera", Vec3(0, 0, 0), true},
        {"in front, but far off", Vec3(0, 0, 6), false},
        {"close, but off to the side", Vec3(2, 0, 1), false},
        {"behind the camera", Vec3(0, 0, -1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A life of 30 s keeps the ordinary end out of the half second tested, so a piece that
        // goes has gone because of the view.
        GameObject* body = Piece(c.at, 30);
        body->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);  // holds still
        Seconds(0.5f);
        if (c.leaves) {
            EXPECT_EQ(engine().Find("Region"), nullptr);
        } else {
            EXPECT_FLOAT_EQ(CubeScale(body), 0.1f);
            // A surviving piece must be removed before the next case, whose lookup of "Region"
            // would otherwise find it.
            engine().Destroy(body);
            Frames(1);
        }
    }
}

TEST_F(FallingPieceTest, BitsScatterAndSpinWhileChunksTumbleAndAllComeTowardsTheViewer) {
    struct Case {
        int cubes;
        bool bits;
    };
    // kSmallBits itself is in the list as bits, which makes the limit inclusive.
    for (Case c : {Case{3, true}, Case{FallingPiece::kSmallBits, true}, Case{400, false}}) {
        SCOPED_TRACE(c.cubes);
        GameObject* go = engine().CreateObject("Body");
        auto* rb = go->AddComponent<platform::Rigidbody>();
        // Without gravity the velocity read below comes from the launch and not from falling.
        rb->SetUseGravity(false);
        FallingPiece::Launch(*rb, c.cubes);
        engine().Frame();
        EXPECT_LT(rb->velocity().z, 0) << "towards the viewer";
        const float spin = glm::length(rb->angularVelocity());
        EXPECT_GT(spin, 0.3f);
        if (c.bits) {
            // Only x and y count here: the push along z is common to bits and chunks and would
            // hide a missing sideways scatter.
            EXPECT_GT(glm::length(platform::Vec2(rb->velocity().x, rb->velocity().y)), 0.1f)
                << "bits fly apart";
        } else {
            EXPECT_LT(spin, 3.5f) << "a big chunk tips over slowly";
        }
        engine().Destroy(go);
        Frames(1);
    }
}

}  // namespace
