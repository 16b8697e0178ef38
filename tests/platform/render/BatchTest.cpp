// Instanced batches: one draw per mesh/material pair, and updates that touch
// only the instances that changed.
#include <algorithm>
#include <functional>
#include <random>

#include "RenderTestUtil.h"
#include "platform/render/Light.h"

using namespace platform;

namespace {

// Builds scenes of cubes that share a mesh and a material, changes them through ordinary scene
// calls, and checks how they are grouped for drawing. A test makes its cubes, runs Frames so that
// pending changes reach the batches, then reads the renderer's counters and the batch list of
// RenderWorld. The counters describe the latest frame alone, so each one has to be checked before
// the next Frames call. ExpectConsistent compares the batches with the scene itself, slot by slot,
// and needs a list holding exactly the renderers that should be drawn.
class BatchTest : public RenderTest {
protected:
    // At depth 60 a 60 degree view reaches 60 * tan 30 = 34.6 units up and down, so even the
    // 64-high grid, with centres from y = -32 to 31, fits its height.
    BatchTest() { MakeCamera({0, 0, -60}); }

    // A grid of cubes under one parent, like a breakable wall.
    std::vector<MeshRenderer*> Grid(int w, int h, const MaterialPtr& mat) {
        // The common parent lets a test move the whole grid with one call;
        // cubes[0]->transform().parent() leads back to it.
        auto* root = engine().CreateObject("grid");
        std::vector<MeshRenderer*> out;
        // Row by row, so the cube at (x, y) is element y * w + x. Tests rely on this: in a 16-wide
        // grid, every 16th element is the first cube of a row.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(MakeCube({x - w / 2.f, y - h / 2.f, 0}, mat, &root->transform()));
        return out;
    }

    // Every batched renderer sits at its slot with its current matrix, and
    // the batch holds exactly the renderers that should be drawn.
    void ExpectConsistent(const std::vector<MeshRenderer*>& live) {
        size_t total = 0;
        for (const auto& b : RenderWorld::Get().batches()) {
            // An assert here leaves this helper only, not the calling test. It comes before the
            // loop because the loop indexes owners by the batch's size.
            ASSERT_EQ(b->owners.size(), b->size());
            total += b->size();
            for (uint32_t i = 0; i < b->size(); ++i) {
                MeshRenderer* r = b->owners[i];
                // The lookup must agree in both directions: the slot names the renderer, and the
                // renderer names this batch.
                ASSERT_EQ(RenderWorld::Get().BatchOf(r), b.get());
                // Compared without tolerance, since the instance should hold a copy of the matrix
                // and not one worked out another way.
                EXPECT_EQ(b->instances[i].model, r->transform().localToWorldMatrix());
                EXPECT_EQ(b->material, r->sharedMaterial());
                // Only the centre is tested, so bounds larger than strictly needed also pass.
                EXPECT_TRUE(b->bounds.Contains(r->bounds().center));
            }
        }
        // A removed renderer left behind in a slot pushes the total above the live count. Should
        // it stand in for a missing live one, the total still matches, and the loop below finds
        // the renderer without a batch.
        EXPECT_EQ(total, live.size());
        for (MeshRenderer* r : live)
            EXPECT_NE(RenderWorld::Get().BatchOf(r), nullptr);
    }
};

TEST_F(BatchTest, CubesSharingMeshAndMaterialDrawInOneCall) {
    auto stone = Material::Create("stone"), metal = Material::Create("metal");
    auto cubes = Grid(32, 32, stone);
    // Ten cubes of the first row change before any frame has run, so the batches start out with 10
    // and 1014 instances, 1024 together.
    for (int i = 0; i < 10; ++i)
        cubes[i]->SetSharedMaterial(metal);
    Frames(1);
    const RenderStats& s = renderer().stats();
    EXPECT_EQ(RenderWorld::Get().batchCount(), 2u);
    EXPECT_EQ(s.batchesDrawn, 2);
    EXPECT_EQ(s.instancesDrawn, 1024);
    EXPECT_EQ(s.drawCalls, 3);              // two batches and the background
    EXPECT_EQ(s.instancesUploaded, 1024u);  // first sight: everything once
    ExpectConsistent(cubes);

    Frames(1);  // nothing changed: nothing is sent again
    EXPECT_EQ(renderer().stats().instancesUploaded, 0u);
    EXPECT_EQ(renderer().stats().drawCalls, 3);
}

TEST_F(BatchTest, RemovingCubesUploadsOnlyTheSlotsRefilled) {
    auto mat = Material::Create("m");
    auto cubes = Grid(64, 64, mat);
    Frames(1);
    std::mt19937 rng(7);
    // Shuffling scatters the 50 removed cubes over the batch, so holes open in its middle and not
    // just at one end.
    std::shuffle(cubes.begin(), cubes.end(), rng);
    for (int i = 0; i < 50; ++i)
        engine().Destroy(&cubes[i]->gameObject());
    // Drops the destroyed renderers from the list, which must hold only live ones when
    // ExpectConsistent reads it. The shuffled order does not matter there.
    cubes.erase(cubes.begin(), cubes.begin() + 50);
    Frames(1);
    const RenderStats& s = renderer().stats();
    EXPECT_EQ(RenderWorld::Get().batches()[0]->size(), 4096u - 50);
    // An upper limit and not an exact count: a hole that falls at the very end of the batch has
    // nothing to be refilled with.
    EXPECT_LE(s.instancesUploaded, 50u);  // each hole is refilled from the end
    EXPECT_EQ(s.drawCalls, 2);
    ExpectConsistent(cubes);
}

TEST_F(BatchTest, ChangingMaterialMovesTheCubeBetweenBatches) {
    auto stone = Material::Create("stone"), burnt = Material::Create("burnt");
    auto cubes = Grid(16, 16, stone);
    Frames(1);
    // Takes x = 0 of each row, 256 / 16 = 16 cubes.
    for (int i = 0; i < 256; i += 16)
        cubes[i]->SetSharedMaterial(burnt);
    Frames(1);
    EXPECT_EQ(RenderWorld::Get().batchCount(), 2u);
    // 16 appended to the new batch, at most 16 holes refilled in the old one.
    EXPECT_LE(renderer().stats().instancesUploaded, 32u);
    ExpectConsistent(cubes);

    // Back again: the burnt batch empties and is retired.
    for (int i = 0; i < 256; i += 16)
        cubes[i]->SetSharedMaterial(stone);
    Frames(1);
    EXPECT_EQ(RenderWorld::Get().batchCount(), 1u);
    ExpectConsistent(cubes);
}

TEST_F(BatchTest, OnlyMovedCubesAreUpdated) {
    auto mat = Material::Create("m");
    auto cubes = Grid(8, 8, mat);
    Frames(1);
    // The grid's centres span -4 to 3 on both axes, so y = 40 lies well outside the bounds the
    // batch had so far.
    cubes[5]->transform().SetPosition({3, 40, 2});
    Frames(1);
    EXPECT_EQ(renderer().stats().instancesUploaded, 1u);
    ExpectConsistent(cubes);  // also checks the batch bounds grew to the moved cube

    // Moving the parent moves every child.
    cubes[0]->transform().parent()->SetPosition({1, 0, 0});
    Frames(1);
    // All 8 * 8 instances are sent, including the cube moved on its own before, as it is still a
    // child of the same parent.
    EXPECT_EQ(renderer().stats().instancesUploaded, 64u);
    ExpectConsistent(cubes);
}

TEST_F(BatchTest, DisablingLeavesTheBatchAndEnablingComesBack) {
    auto mat = Material::Create("m");
    auto cubes = Grid(4, 4, mat);
    Frames(1);
    // The steps run in order on one cube, and each odd one is undone by the next, so every removal
    // starts from a batched cube. The lambdas capture nothing, which is what lets them convert to
    // plain function pointers.
    struct Step {
        const char* what;
        void (*act)(MeshRenderer*);
        bool batched;
    } steps[] = {
        {"renderer disabled", [](MeshRenderer* r) { r->SetEnabled(false); }, false},
        {"renderer enabled", [](MeshRenderer* r) { r->SetEnabled(true); }, true},
        {"object hidden", [](MeshRenderer* r) { r->gameObject().SetActive(false); }, false},
        {"object shown", [](MeshRenderer* r) { r->gameObject().SetActive(true); }, true},
        {"mesh taken away",
         [](MeshRenderer* r) {
             r->gameObject().GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
         },
         false},
        {"mesh given back",
         [](MeshRenderer* r) {
             r->gameObject().GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
         },
         true},
        {"filter disabled",
         [](MeshRenderer* r) { r->gameObject().GetComponent<MeshFilter>()->SetEnabled(false); },
         false},
        {"filter enabled",
         [](MeshRenderer* r) { r->gameObject().GetComponent<MeshFilter>()->SetEnabled(true); },
         true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act(cubes[3]);
        Frames(1);
        EXPECT_EQ(RenderWorld::Get().BatchOf(cubes[3]) != nullptr, st.batched);
        // The other 15 cubes must stay drawn whichever way the fourth one was taken out.
        EXPECT_EQ(renderer().stats().instancesDrawn, st.batched ? 16 : 15);
    }
}

TEST_F(BatchTest, RandomChurnKeepsEverySlotRight) {
    auto a = Material::Create("a"), b = Material::Create("b");
    auto cubes = Grid(20, 20, a);
    std::mt19937 rng(42);
    for (int round = 0; round < 20; ++round) {
        // Several changes fall between two frames, so one cube may be moved, recoloured and then
        // destroyed before the batches are next checked.
        for (int k = 0; k < 15; ++k) {
            // The list can't run empty, which would make this a division by zero: 20 rounds of 15
            // changes remove at most 300 of the 400 cubes.
            const size_t i = rng() % cubes.size();
            switch (rng() % 4) {
                case 0:
                    // Destroyed at once and erased in the same step, so no later change in this
                    // round can pick a dead renderer.
                    engine().DestroyImmediate(&cubes[i]->gameObject());
                    cubes.erase(cubes.begin() + static_cast<long>(i));
                    break;
                case 1:
                    cubes[i]->SetSharedMaterial(cubes[i]->sharedMaterial() == a ? b : a);
                    break;
                case 2:
                    cubes[i]->transform().SetPosition({float(rng() % 30), float(rng() % 30), 0});
                    break;
                case 3:
                    cubes[i]->SetInstanceColor({1, 0, 0, 1});
                    break;
            }
        }
        Frames(1);
        ExpectConsistent(cubes);
        // Stops at the first bad round, as later ones would mostly repeat the same failure.
        if (HasFailure()) return;
    }
}

TEST_F(BatchTest, InstantiatedCopiesJoinTheBatch) {
    auto mat = Material::Create("m");
    MeshRenderer* cube = MakeCube({0, 0, 0}, mat);
    GameObject* copy = engine().Instantiate(cube->gameObject());
    copy->transform().SetPosition({2, 0, 0});
    Frames(1);
    EXPECT_EQ(RenderWorld::Get().batchCount(), 1u);
    EXPECT_EQ(RenderWorld::Get().batches()[0]->size(), 2u);
    ExpectConsistent({cube, copy->GetComponent<MeshRenderer>()});
}

TEST_F(BatchTest, OwnMaterialInstanceLeavesTheSharedOneAlone) {
    auto mat = Material::Create("shared", ShaderKind::Lit, Color(0, 1, 0));
    MeshRenderer* a = MakeCube({0, 0, 0}, mat);
    MeshRenderer* b = MakeCube({1, 0, 0}, mat);
    // material() gives the renderer its own copy and makes that its shared material, so the red
    // lands on the copy while mat, and b with it, stays green.
    a->material()->SetColor({1, 0, 0});
    Frames(1);
    EXPECT_EQ(mat->color(), Color(0, 1, 0));
    EXPECT_EQ(b->sharedMaterial(), mat);
    EXPECT_NE(a->sharedMaterial(), mat);
    EXPECT_EQ(a->material(), a->sharedMaterial());  // made once
    EXPECT_EQ(RenderWorld::Get().batchCount(), 2u);
    ExpectConsistent({a, b});
}

TEST_F(BatchTest, ShadowCastersGoIntoTheShadowPass) {
    auto mat = Material::Create("m");
    RenderWorld::Get().settings.shadowDistance = 100;
    auto* sun = engine().CreateObject("sun")->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, -30, 0});
    auto cubes = Grid(4, 4, mat);
    for (auto* c : cubes)
        c->SetShadowCastingMode(ShadowCastingMode::Off);
    MeshRenderer* prop = MakeCube({0, 0, -2}, mat);  // casts (the default)
    Frames(1);
    EXPECT_EQ(RenderWorld::Get().batchCount(), 2u);  // shadow flags split batches
    EXPECT_EQ(renderer().stats().shadowDrawCalls, 1);
    EXPECT_EQ(renderer().lastPlan().shadowCasters[0], RenderWorld::Get().BatchOf(prop));
    // Two batches, the background and one shadow draw: shadow draws count towards the total as
    // well.
    EXPECT_EQ(renderer().stats().drawCalls, 4);
}

}  // namespace

// The neighbour mask a cube's instance is drawn with (inner sides left out,
// corners darkened) holds while the cube keeps its scale: moved with its
// piece it stays, shrunk it is dropped, and back at its size it returns.
TEST_F(BatchTest, NeighbourMaskIsDrawnOnlyAtTheScaleItWasSetAt) {
    auto stone = Material::Create("stone");
    auto cubes = Grid(2, 1, stone);
    const uint32_t right = MeshRenderer::NeighbourBit(1, 0);
    cubes[0]->SetNeighbourMask(right);
    // Runs a frame first, so the change just made has reached the instance. The slot is searched
    // for by owner because a cube's place in its batch is not fixed.
    auto drawn = [&] {
        Frames(1);
        const Batch* b = RenderWorld::Get().BatchOf(cubes[0]);
        for (uint32_t i = 0; i < b->size(); ++i)
            if (b->owners[i] == cubes[0]) return static_cast<uint32_t>(b->instances[i].neighbours);
        ADD_FAILURE() << "not in its batch";
        return 0u;
    };
    Transform& t = cubes[0]->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
        uint32_t mask;
    };
    // Each step starts from the state the one before it left. The last sets the mask at scale 0.5,
    // which makes 0.5 the scale it holds for, so it is drawn although the same scale dropped it
    // two steps earlier.
    const Step steps[] = {
        {"as set", [] {}, right},
        {"moved",
         [&] {
             t.parent()->SetPosition({0, -3, 0});
         },
         right},
        {"shrinking", [&] { t.SetLocalScale(Vec3(0.5f)); }, 0u},
        {"back at its size", [&] { t.SetLocalScale(Vec3(1)); }, right},
        {"mask set while shrunk",
         [&] {
             t.SetLocalScale(Vec3(0.5f));
             cubes[0]->SetNeighbourMask(right);
         },
         right},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(drawn(), s.mask);
    }
    EXPECT_EQ(cubes[0]->neighbourMask(), right);  // the grid's own record is untouched
}
