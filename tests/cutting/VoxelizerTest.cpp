/*
 * Builds cube walls from meshes in a running engine, hits them, and checks what is left, what
 * falls and when a wall counts as done. Hits act at once on the calling thread, while the search
 * for loose parts runs as a separate pass whose result is applied in a later frame. Tests
 * therefore cut, call Settle and then look at fallen parts, or hold a pass with PassGate to act
 * while it is under way. The captured log shows how many cubes fell together. Hook, statistics and
 * waiter settings are static, so tests that change them put them back.
 */
#include "cutting/Voxelizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "cutting/CubeId.h"
#include "cutting/Handle.h"
#include "cutting/RegionLabeling.h"
#include "level/BaseActivator.h"
#include "level/Level.h"
#include "platform/render/RenderWorld.h"

namespace cutting_test {
namespace {

using Gameplay::CuttingSystem::CubeId;
using Gameplay::CuttingSystem::CubeMap;
using Gameplay::Game::BaseActivator;
using platform::Vec3;

// Counts the Done calls a grid chains to.
class DoneRecorder : public BaseActivator {
    BREAKIN_COMPONENT(DoneRecorder)
public:
    int doneCalls = 0;
    void Done() override { ++doneCalls; }
};

// The cube objects under the grid, by grid position.
std::vector<GameObject*> CubeObjects(Voxelizer& grid) {
    // Follows CubePositions, whose entries FindCube can resolve. The result is a snapshot of raw
    // pointers: cubes destroyed afterwards stay in it and may be looked at only until the frame
    // that removes them.
    std::vector<GameObject*> out;
    for (GridPos p : grid.CubePositions())
        out.push_back(grid.FindCube(p)->obj.Get());
    return out;
}

// Row by row with x running fastest, the order in which a full grid creates its cubes, so the
// result can be compared with CubePositions directly.
std::vector<GridPos> AllCells(int columns, int rows) {
    std::vector<GridPos> out;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            out.push_back({x, y});
    return out;
}

std::vector<GridPos> Without(std::vector<GridPos> all, const std::vector<GridPos>& gone) {
    std::erase_if(all,
                  [&](GridPos p) { return std::find(gone.begin(), gone.end(), p) != gone.end(); });
    return all;
}

// ---- building -------------------------------------------------------------------

TEST_F(GridTest, BuildsOneStaticInstancedCubePerFilledCell) {
    // The box is 4 by 3 and so is the grid, giving cells of 1 by 1: the first centre is at -2 +
    // 0.5 = -1.5 and -1.5 + 0.5 = -1, and half the depth of 0.5 gives z 0.25. The wall stands away
    // from the origin, so a mix-up of local and world coordinates would show.
    Voxelizer* grid = MakeGrid({4, 3}, ToMesh(BoxMesh(Vec3(-2, -1.5f, 0), Vec3(2, 1.5f, 0.5f))), {},
                               Vec3(10, 0, 5));
    auto* source = grid->gameObject().GetComponent<platform::MeshRenderer>();
    EXPECT_FALSE(source->enabled());

    EXPECT_EQ(grid->countAllCubes(), 12);
    EXPECT_EQ(grid->countCubes(), 12);
    EXPECT_EQ(grid->CubePositions(), AllCells(4, 3));  // creation order: row by row
    EXPECT_EQ(grid->gameObject().transform().childCount(), 12u);

    const platform::Batch* batch = nullptr;
    for (GridPos p : grid->CubePositions()) {
        const CubeMap* cube = grid->FindCube(p);
        ASSERT_NE(cube, nullptr);
        GameObject* obj = cube->obj.Get();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(cube->pos, p);
        EXPECT_EQ(cube->health, 1.f);
        EXPECT_EQ(obj->layer(), Voxelizer::cubeLayer);
        EXPECT_EQ(obj->transform().parent(), &grid->gameObject().transform());
        EXPECT_EQ(obj->transform().localPosition(), Vec3(-1.5f + p.x, -1.f + p.y, 0.25f));
        EXPECT_EQ(obj->transform().localScale(), Vec3(1, 1, 0.5f));

        EXPECT_EQ(obj->GetComponent<platform::MeshFilter>()->sharedMesh(), platform::Mesh::Cube());
        auto* renderer = obj->GetComponent<platform::MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterial(), material_);
        EXPECT_EQ(renderer->shadowCastingMode(), platform::ShadowCastingMode::Off);
        auto* box = obj->GetComponent<platform::BoxCollider>();
        EXPECT_EQ(cube->BoxCollider.Get(), box);
        EXPECT_TRUE(box->isActiveAndEnabled());
        EXPECT_FALSE(box->isTrigger());
        EXPECT_EQ(box->attachedRigidbody(), nullptr);
        auto* id = obj->GetComponent<CubeId>();
        EXPECT_EQ(id->Voxelizer.Get(), grid);
        EXPECT_EQ(id->pos, p);

        // One instanced batch for the whole grid.
        const platform::Batch* b = platform::RenderWorld::Get().BatchOf(renderer);
        ASSERT_NE(b, nullptr);
        if (!batch) batch = b;
        EXPECT_EQ(b, batch);
    }
    EXPECT_EQ(batch->size(), 12u);

    // World values: z is 5 + 0.25. The rectangle joins the centres of the outermost cubes, not
    // their edges, hence x at 10 - 1.5 = 8.5 and a width of 3 for four columns.
    EXPECT_FLOAT_EQ(grid->CubesZPos(), 5.25f);
    const platform::Rect rect = grid->CubesRect();
    EXPECT_FLOAT_EQ(rect.x, 8.5f);
    EXPECT_FLOAT_EQ(rect.y, -1.f);
    EXPECT_FLOAT_EQ(rect.width, 3.f);
    EXPECT_FLOAT_EQ(rect.height, 2.f);
}

TEST_F(GridTest, MeshesThatGiveFewOrNoCubes) {
    // Over a 4 by 4 grid the bar fills (0, 0) to (3, 0) and the upright adds (0, 1) to (0, 3):
    // seven cubes.
    Mesh lShape;  // a bar along the bottom and one up the left side
    AddBox(lShape, Vec3(0, 0, 0), Vec3(4, 1, 1));
    AddBox(lShape, Vec3(0, 1, 0), Vec3(1, 4, 1));
    // Indices 6 to 11, erased below, are two triangles, which together make one face of the box.
    Mesh openBox = BoxMesh(Vec3(0), Vec3(3, 3, 1));
    // Without the far face (z = 1) no column's ray ever leaves the mesh.
    openBox.indices.erase(openBox.indices.begin() + 6, openBox.indices.begin() + 12);
    Mesh degenerate;
    degenerate.AddTriangle(Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(2, 2, 2));
    Mesh flat;  // no depth to walk
    flat.AddTriangle(Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(3, 3, 0));
    flat.AddTriangle(Vec3(0, 0, 0), Vec3(3, 3, 0), Vec3(0, 3, 0));
    Mesh noWidth = BoxMesh(Vec3(1, 0, 0), Vec3(1, 3, 1));

    struct Case {
        const char* name;
        platform::MeshPtr mesh;  // null: no mesh filter or renderer at all
        std::vector<GridPos> cubes;
    };
    const Case cases[] = {
        {"L shape", ToMesh(lShape), {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"open mesh", ToMesh(openBox), {}},
        {"no triangles", std::make_shared<platform::Mesh>("Empty"), {}},
        {"degenerate triangle", ToMesh(degenerate), {}},
        {"flat", ToMesh(flat), {}},
        {"width 0", ToMesh(noWidth), {}},
        {"no mesh components", nullptr, {}},
    };
    // Each mesh gets the same treatment: build, hit all 16 cells whether filled or not, settle,
    // then compare. A grid that never had cubes must not finish by itself, although its count is 0
    // like that of a fully destroyed one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Voxelizer* grid = MakeGrid({4, 4}, c.mesh);
        EXPECT_EQ(grid->CubePositions(), c.cubes);
        EXPECT_EQ(grid->countAllCubes(), static_cast<int>(c.cubes.size()));
        for (GridPos p : AllCells(4, 4))
            grid->HitCube(p, 1.f, 1000.f);
        Settle(*grid);
        EXPECT_EQ(grid->countCubes(), 0);
        if (c.cubes.empty()) {
            // Nothing to wear down: it only completes from outside.
            EXPECT_FALSE(grid->IsDone());
            EXPECT_EQ(grid->GetProgress(), 0.f);
            grid->ForceDone();
        }
        EXPECT_TRUE(grid->IsDone());
        platform::Destroy(&grid->gameObject());
        engine().Frame();
    }
}

TEST_F(GridTest, MeshOnAChildIsFound) {
    // The mesh and renderer sit one level below the grid's own object, and the renderer that must
    // be switched off is the child's. The size is set before the first frame because the cubes are
    // built from it.
    GameObject* wall = engine().CreateObject("Wall");
    GameObject* model = engine().CreateObject("Model", &wall->transform());
    model->AddComponent<platform::MeshFilter>()->SetSharedMesh(Slab(3, 3));
    auto* source = model->AddComponent<platform::MeshRenderer>();
    source->SetSharedMaterial(material_);
    auto* grid = wall->AddComponent<Voxelizer>();
    grid->size = {3, 3};
    engine().Frame();
    EXPECT_FALSE(source->enabled());
    EXPECT_EQ(grid->countAllCubes(), 9);
}

// Handles, activator and disableObjects point at children of the copied object, so they have to
// end up at the copy's own children. Comparing with what Find returns under the copy catches a
// reference that still leads to the original.
TEST_F(GridTest, CopiesKeepEverySceneSetField) {
    GameObject* wall = engine().CreateDetached("Wall");
    GameObject* anchor = engine().CreateDetached("Anchor", &wall->transform());
    GameObject* cover = engine().CreateDetached("Cover", &wall->transform());
    auto* handle = anchor->AddComponent<Handle>();
    auto* next = cover->AddComponent<DoneRecorder>();
    auto* grid = wall->AddComponent<Voxelizer>();
    grid->size = {7, 5};
    grid->percentComplete = 65;
    grid->handles = {handle};
    grid->activator = next;
    grid->disableObjects = {cover};
    grid->healthCell = 2.5f;
    grid->isDropFinal = true;

    GameObject* copy = engine().Instantiate(*wall);
    auto* c = copy->GetComponent<Voxelizer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size, (GridPos{7, 5}));
    EXPECT_EQ(c->percentComplete, 65);
    EXPECT_EQ(c->healthCell, 2.5f);
    EXPECT_TRUE(c->isDropFinal);
    // References inside the copied tree follow the copy.
    ASSERT_EQ(c->handles.size(), 1u);
    EXPECT_EQ(c->handles[0].Get(),
              copy->transform().Find("Anchor")->gameObject().GetComponent<Handle>());
    EXPECT_EQ(c->activator.Get(),
              copy->transform().Find("Cover")->gameObject().GetComponent<DoneRecorder>());
    ASSERT_EQ(c->disableObjects.size(), 1u);
    EXPECT_EQ(c->disableObjects[0].Get(), &copy->transform().Find("Cover")->gameObject());
    engine().DestroyImmediate(wall);
}

// ---- wearing cubes down -----------------------------------------------------------

TEST_F(GridTest, HitsWearCubesDownAndBurnThemOnEveryHit) {
    Voxelizer* grid = MakeGrid({4, 3}, Slab(4, 3), [](Voxelizer& g) { g.healthCell = 1.5f; });
    const GridPos p{1, 1};
    GameObject* obj = grid->FindCube(p)->obj.Get();
    auto* renderer = obj->GetComponent<platform::MeshRenderer>();
    auto& world = platform::RenderWorld::Get();
    const platform::Batch* plain = world.BatchOf(grid->FindCube({0, 0})->renderer.Get());

    // Damage is the product of the last two arguments: 1.5 - 0.5 * 2 = 0.5, then 0.5 - 0.25 =
    // 0.25, then 0. These values are exact in binary, so the last hit meets the limit without
    // rounding, and a cube at exactly 0 must go.
    grid->HitCube(p, 0.5f, 2.f);
    EXPECT_FLOAT_EQ(grid->FindCube(p)->health, 0.5f);
    EXPECT_EQ(renderer->sharedMaterial(), burnt_);
    // Only the hit cube moved to the burnt batch.
    const platform::Batch* burnt = world.BatchOf(renderer);
    ASSERT_NE(burnt, nullptr);
    EXPECT_NE(burnt, plain);
    EXPECT_EQ(burnt->size(), 1u);
    EXPECT_EQ(plain->size(), 11u);
    EXPECT_EQ(grid->countCubes(), 12);
    // A hit that leaves the cube standing cannot loosen anything and must not start a pass.
    EXPECT_EQ(grid->regionPassCount(), 0);

    // Back to the plain material, the next hit burns it again.
    renderer->SetSharedMaterial(material_);
    grid->HitCube(p, 0.125f, 2.f);
    EXPECT_EQ(renderer->sharedMaterial(), burnt_);
    EXPECT_TRUE(grid->IsCube(p));

    grid->HitCube(p, 0.125f, 2.f);  // exactly 0 left: gone
    EXPECT_FALSE(grid->IsCube(p));
    EXPECT_EQ(grid->FindCube(p), nullptr);
    EXPECT_EQ(grid->countCubes(), 11);
    EXPECT_EQ(grid->regionPassCount(), 1);
    // The grid forgets the cube at once, but the object is only marked; it disappears in the next
    // frame.
    EXPECT_TRUE(obj->IsDestroying());
    platform::Ref<GameObject> ref(obj);
    engine().Frame();
    EXPECT_FALSE(ref);

    // No cube there or outside the grid: nothing happens.
    Settle(*grid);
    // Read after settling, so a follow-up to the last removal is not mistaken for one caused by
    // these hits.
    const int passes = grid->regionPassCount();
    for (GridPos q : {p, GridPos{-1, 0}, GridPos{4, 0}, GridPos{0, 3}, GridPos{0, -1}})
        grid->HitCube(q, 1.f, 1000.f);
    EXPECT_EQ(grid->countCubes(), 11);
    EXPECT_EQ(grid->regionPassCount(), passes);
}

// The shading's neighbour masks: every cube's instance carries which of the
// eight cells round it hold a cube, kept up as cubes go and when a hit moves
// a cube to the burnt batch.
TEST_F(GridTest, CubesKnowTheirNeighboursForTheCornerShading) {
    using platform::MeshRenderer;
    Voxelizer* grid = MakeGrid({3, 3}, Slab(3, 3), [](Voxelizer& g) { g.healthCell = 1; });
    // Reads the mask stored in the drawing batch, found by matching the renderer among the owners,
    // and not the one the grid reports. The two are compared below because a cube that changes
    // batch, or a neighbour that goes, could leave the stored one stale.
    auto instanceMask = [&](GridPos p) {
        const MeshRenderer* r = grid->FindCube(p)->renderer.Get();
        const platform::Batch* b = platform::RenderWorld::Get().BatchOf(r);
        for (size_t i = 0; i < b->size(); ++i)
            if (b->owners[i] == r) return static_cast<uint32_t>(b->instances[i].neighbours);
        ADD_FAILURE() << "not in its batch";
        return 0u;
    };
    // The eight bits are collected by offset, leaving out (0, 0), so the test does not depend on
    // the bit layout.
    uint32_t all = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) all |= MeshRenderer::NeighbourBit(dx, dy);
    struct Case {
        GridPos pos;
        uint32_t mask;
    };
    // The centre has all eight neighbours, the corner three, and (2, 1) in the last column five,
    // as the three at dx = 1 lie outside.
    const Case built[] = {
        {{1, 1}, all},
        {{0, 0},
         MeshRenderer::NeighbourBit(1, 0) | MeshRenderer::NeighbourBit(0, 1) |
             MeshRenderer::NeighbourBit(1, 1)},
        {{2, 1},
         all & ~(MeshRenderer::NeighbourBit(1, -1) | MeshRenderer::NeighbourBit(1, 0) |
                 MeshRenderer::NeighbourBit(1, 1))},
    };
    for (const Case& c : built) {
        SCOPED_TRACE(::testing::Message() << c.pos.x << "," << c.pos.y);
        EXPECT_EQ(grid->NeighbourMask(c.pos), c.mask);
        EXPECT_EQ(instanceMask(c.pos), c.mask);
    }

    // A hit burns (1, 0) without taking it: it keeps its mask in the new batch.
    grid->HitCube({1, 0}, 0.5f, 1.f);
    EXPECT_EQ(instanceMask({1, 0}), grid->NeighbourMask({1, 0}));
    // Rules out the two masks agreeing because both are empty: (1, 0) has five neighbours.
    EXPECT_NE(instanceMask({1, 0}), 0u);
    // The middle goes: all eight round it lose that neighbour, at once.
    grid->HitCube({1, 1}, 1.f, 1.f);
    ASSERT_FALSE(grid->IsCube({1, 1}));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const GridPos q{1 + dx, 1 + dy};
            // Seen from q the middle lies at the opposite offset: for q = (2, 1), dx is 1 and the
            // bit to lose is (-1, 0). No frame has run since the hit, so the update has to happen
            // inside it.
            EXPECT_EQ(instanceMask(q) & MeshRenderer::NeighbourBit(-dx, -dy), 0u);
            EXPECT_EQ(instanceMask(q), grid->NeighbourMask(q));
        }
}

TEST_F(GridTest, HitWithoutABurntMaterialKeepsTheCubesOwn) {
    // The setting is cleared before the grid is made, and a health of 5 lets the cube survive the
    // hit so its material can be read.
    settings_->BurntCubeMaterial = nullptr;
    Voxelizer* grid = MakeGrid({3, 3}, Slab(3, 3), [](Voxelizer& g) { g.healthCell = 5; });
    grid->HitCube({1, 1}, 1.f, 1.f);
    EXPECT_EQ(grid->FindCube({1, 1})->renderer->sharedMaterial(), material_);
}

// ---- completion -----------------------------------------------------------------

TEST_F(GridTest, CompletesWhenTheShareOfCubesIsGone) {
    // Ten cubes in one row: every cube is on the border, nothing falls.
    struct Case {
        int percentComplete;
        int destroyed;
        bool done;
        float progress;
    };
    // Progress is the share destroyed over the share required: 2 of 10 at 30 % gives 0.2 / 0.3,
    // about 0.67, and 3 of 10 at 20 % gives 1.5.
    const Case cases[] = {
        {30, 2, false, 0.2f / 0.3f},
        {30, 3, true, 1.f},
        {20, 3, true, 1.5f},  // progress goes on past 1
        // In float 1 - 9/10 is a little over 0.1 (in double a little under).
        {10, 1, true, 1.f},
        {100, 9, false, 0.9f},
        {100, 10, true, 1.f},
        {0, 1, true, 1.f},  // done at the first destroyed cube
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentComplete << "% with " << c.destroyed);
        Voxelizer* grid = MakeGrid({10, 1}, Slab(10, 1),
                                   [&](Voxelizer& g) { g.percentComplete = c.percentComplete; });
        // At 0 % there is no share to divide by, and progress is expected to be 1. IsComplete is
        // then true from the start, but IsDone waits for a cube to be destroyed.
        EXPECT_EQ(grid->GetProgress(), c.percentComplete == 0 ? 1.f : 0.f);
        EXPECT_EQ(grid->IsComplete(), c.percentComplete == 0);
        for (int x = 0; x < c.destroyed; ++x)
            grid->HitCube({x, 0}, 1.f, 1000.f);
        EXPECT_EQ(grid->IsDone(), c.done);
        EXPECT_EQ(grid->IsComplete(), c.done);
        EXPECT_NEAR(grid->GetProgress(), c.progress, 1e-5f);
        Settle(*grid);
        platform::Destroy(&grid->gameObject());
        engine().Frame();
    }
}

TEST_F(GridTest, DoneHidesOrDropsTheObjectAndParksTheCubesOnLayer20) {
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "drop" : "hide");
        GameObject* cover = engine().CreateObject("Cover");
        auto* next = engine().CreateObject("Next")->AddComponent<DoneRecorder>();
        Voxelizer* grid = MakeGrid({5, 1}, Slab(5, 1), [&](Voxelizer& g) {
            g.percentComplete = 30;
            g.isDropFinal = drop;
            g.disableObjects = {cover};
            g.activator = next;
        });
        // The first cube takes the share to 20 %, below the 30 needed; the second makes it 40 %
        // and finishes the grid inside the hit.
        Cut(*grid, {{0, 0}, {1, 0}});
        ASSERT_TRUE(grid->IsDone());
        EXPECT_EQ(next->doneCalls, 1);
        const std::vector<GameObject*> left = CubeObjects(*grid);
        ASSERT_EQ(left.size(), 3u);
        for (GameObject* cube : left)
            EXPECT_EQ(cube->layer(), Voxelizer::doneCubeLayer);

        auto* body = grid->gameObject().GetComponent<platform::Rigidbody>();
        if (drop) {
            EXPECT_TRUE(cover->activeSelf());
            ASSERT_NE(body, nullptr);
            ASSERT_NE(cover->GetComponent<platform::Rigidbody>(), nullptr);
            engine().Frame();
            EXPECT_NEAR(body->velocity().z, -2.f, 1e-4f);
            EXPECT_NEAR(cover->GetComponent<platform::Rigidbody>()->velocity().z, -2.f, 1e-4f);
            // The cubes fall with it as drawing; one box over cells 2-4
            // collides for them, so the body weighs and turns the same.
            for (GameObject* cube : left)
                EXPECT_FALSE(cube->GetComponent<platform::BoxCollider>()->isActiveAndEnabled());
            auto boxes = grid->gameObject().GetComponentsInChildren<platform::BoxCollider>();
            // The cubes' own colliders are still attached but switched off, so they are filtered
            // out before counting. The remaining box spans x 2 to 5, hence size 3 and centre 3.5.
            std::erase_if(boxes, [](platform::BoxCollider* b) { return !b->isActiveAndEnabled(); });
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0]->gameObject().layer(), Voxelizer::doneCubeLayer);
            EXPECT_EQ(boxes[0]->attachedRigidbody(), body);
            EXPECT_EQ(boxes[0]->size(), Vec3(3.f, 1.f, 0.5f));
            EXPECT_EQ(boxes[0]->center(), Vec3(3.5f, 0.5f, 0.25f));
            EXPECT_NEAR(body->centerOfMass().x, 3.5f, 1e-5f);
            EXPECT_NEAR(body->centerOfMass().y, 0.5f, 1e-5f);
        } else {
            EXPECT_FALSE(cover->activeSelf());
            EXPECT_EQ(body, nullptr);
        }

        // Done again, or more cubes gone: nothing changes.
        grid->Done();
        // A cube can still be cut from a finished grid, which must not pass completion on or
        // switch the cover a second time.
        Cut(*grid, {{2, 0}});
        EXPECT_EQ(next->doneCalls, 1);
        EXPECT_EQ(cover->activeSelf(), drop);
        Settle(*grid);
        platform::Destroy(&grid->gameObject());
        platform::Destroy(cover);
        engine().Frame();
    }
}

// The boxes a dropped grid collides with: every set cell in exactly one box,
// no box over an empty cell, and runs of equal rows merged.
TEST(GridCover, RunsCoverTheSetCellsOnce) {
    struct Case {
        const char* name;
        int columns, rows;
        std::vector<const char*> map;  // row 0 first; '#' set
        size_t boxes;
    };
    // Box counts follow from merging a row's run with the one above when both have the same start
    // and end. The ring needs its top, two sides of height 3 and its bottom, so 4; in the steps
    // each row is wider than the last, so nothing merges and 3 remain.
    const std::vector<Case> cases = {
        {"empty", 3, 2, {"...", "..."}, 0},
        {"full", 4, 3, {"####", "####", "####"}, 1},
        {"ring", 5, 5, {"#####", "#...#", "#...#", "#...#", "#####"}, 4},
        {"steps", 3, 3, {"#..", "##.", "###"}, 3},
        {"checker", 3, 2, {"#.#", ".#."}, 3},
        {"column gap", 3, 3, {"#.#", "#.#", "###"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> cells(static_cast<size_t>(c.columns * c.rows));
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x)
                cells[static_cast<size_t>(y * c.columns + x)] = c.map[y][x] == '#';
        const auto rects = Voxelizer::CoverRuns(cells, c.columns, c.rows);
        EXPECT_EQ(rects.size(), c.boxes);
        // Counts boxes per cell instead of marking them, so an overlap shows as 2 and a hole as 0.
        std::vector<int> covered(cells.size(), 0);
        for (const auto& r : rects) {
            ASSERT_GT(r.width, 0);
            ASSERT_GT(r.height, 0);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.width, c.columns);
            ASSERT_LE(r.y + r.height, c.rows);
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    ++covered[static_cast<size_t>(y * c.columns + x)];
        }
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(covered[i], cells[i] ? 1 : 0) << "cell " << i;
    }
}

TEST_F(GridTest, ForceDoneRemovesCubesAndAnchorsAtOnceWithoutAPass) {
    // The two anchors stand on the first and last columns: the numbers are the first and last
    // cell, x before y.
    Handle* left = MakeHandle("Left", 0, 0, 0, 4);
    Handle* right = MakeHandle("Right", 4, 0, 4, 4);
    auto* next = engine().CreateObject("Next")->AddComponent<DoneRecorder>();
    Voxelizer* grid = MakeGrid({5, 5}, Slab(5, 5), [&](Voxelizer& g) {
        g.handles = {left, right};
        g.activator = next;
    });
    const std::vector<GameObject*> cubes = CubeObjects(*grid);
    platform::Ref<GameObject> leftObj(&left->gameObject()), rightObj(&right->gameObject());

    grid->ForceDone();
    EXPECT_TRUE(grid->IsDone());
    EXPECT_EQ(grid->countCubes(), 0);
    EXPECT_TRUE(grid->CubePositions().empty());
    EXPECT_TRUE(grid->handles.empty());
    EXPECT_EQ(grid->regionPassCount(), 0);
    EXPECT_EQ(next->doneCalls, 1);
    EXPECT_EQ(grid->GetProgress(), 1.f);
    // Destroyed, not dropped.
    EXPECT_EQ(left->gameObject().GetComponent<platform::Rigidbody>(), nullptr);
    for (GameObject* c : cubes)
        EXPECT_TRUE(c->IsDestroying());

    engine().Frame();
    EXPECT_FALSE(leftObj);
    EXPECT_FALSE(rightObj);
    EXPECT_EQ(grid->gameObject().transform().childCount(), 0u);
    EXPECT_FALSE(log.Contains("Delete region"));
}

// Runs its own engine, without the grid fixture. Done and ForceDone in the base leave IsDone false
// and progress at 0, so a stage made of the plain class does not end; a derived class has to
// override them.
TEST(BaseActivator, ThePlainBaseNeverFinishes) {
    platform::Engine engine(std::make_unique<platform::VirtualClock>(),
                            {.fixedFrameDelta = 1.0 / 60});
    auto* a = engine.CreateObject("Stage")->AddComponent<BaseActivator>();
    a->Done();
    a->ForceDone();
    engine.Frame();
    EXPECT_FALSE(a->IsDone());
    EXPECT_EQ(a->GetProgress(), 0.f);
}

// ---- falling regions ------------------------------------------------------------

TEST_F(GridTest, GridsOfAtMostTwoColumnsOrRowsNeverDropAnything) {
    for (GridPos size : {GridPos{2, 8}, GridPos{8, 2}, GridPos{1, 6}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Voxelizer* grid = MakeGrid(size, Slab(size.x, size.y));
        // Cutting alternate cells leaves each remaining cube without a side neighbour, the hardest
        // case for staying attached. All of them still lie in an outermost column or row, so none
        // may fall. For 1 by 6 that removes y = 0, 2 and 4.
        std::vector<GridPos> cut;
        for (GridPos p : AllCells(size.x, size.y))
            if ((p.x + p.y) % 2 == 0) cut.push_back(p);
        Cut(*grid, cut);
        Settle(*grid);
        EXPECT_EQ(grid->CubePositions(), Without(AllCells(size.x, size.y), cut));
        platform::Destroy(&grid->gameObject());
        engine().Frame();
    }
    EXPECT_FALSE(log.Contains("Delete region"));
}

TEST_F(GridTest, RingCutDropsTheInnerPartAsOneBody) {
    Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
    std::vector<GridPos> inner;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            inner.push_back({x, y});
    // Fetched before the cut, because the grid no longer finds cubes that have fallen. The same
    // objects are expected to hang under the new body, moved and not recreated.
    std::vector<GameObject*> innerCubes;
    Vec3 mean(0);
    for (GridPos p : inner) {
        innerCubes.push_back(grid->FindCube(p)->obj.Get());
        mean += innerCubes.back()->transform().position() / 9.f;
    }

    Cut(*grid, Ring(1, 5));
    Settle(*grid);
    Frames(2);  // a physics step or two after the drop
    EXPECT_EQ(log.Count("Delete region ["), 1);
    EXPECT_TRUE(log.Contains("Delete region [9]"));
    // The ring from 1 to 5 has 16 cells and encloses 3 by 3, so 24 of 49 cubes stay.
    EXPECT_EQ(grid->countCubes(), 49 - 16 - 9);
    EXPECT_EQ(grid->CubePositions(), Without(Without(AllCells(7, 7), Ring(1, 5)), inner));

    ASSERT_NE(innerCubes[0]->transform().parent(), nullptr);
    GameObject* body = &innerCubes[0]->transform().parent()->gameObject();
    EXPECT_NE(body, &grid->gameObject());
    EXPECT_EQ(body->transform().childCount(), 9u);
    for (size_t i = 0; i < inner.size(); ++i) {
        GameObject* cube = innerCubes[i];
        EXPECT_EQ(cube->transform().parent(), &body->transform());
        EXPECT_FALSE(cube->GetComponent<platform::BoxCollider>()->enabled());
        EXPECT_EQ(cube->layer(), Voxelizer::cubeLayer);
    }
    auto* rb = body->GetComponent<platform::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_NEAR(glm::distance(rb->centerOfMass(), mean), 0.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, -2.f, 1e-3f);
    EXPECT_LT(innerCubes[0]->transform().position().z, 0.25f);  // on its way to the viewer

    // The two frame counts bracket the removal: the piece has to be there after 170 more frames
    // and gone after 190, together with its cubes.
    platform::Ref<GameObject> bodyRef(body);
    platform::Ref<GameObject> cubeRef(innerCubes[0]);
    for (int i = 0; i < 170; ++i)
        engine().Frame();
    EXPECT_TRUE(bodyRef);
    for (int i = 0; i < 20; ++i)
        engine().Frame();  // 3 s after the drop
    EXPECT_FALSE(bodyRef);
    EXPECT_FALSE(cubeRef);
}

// What the development overlay shows: nothing is kept while the stats are
// off; with them on, the cells the last pass let fall and the workers' time.
TEST_F(GridTest, DevelopmentStatsKeepTheLastPassesCellsOnlyWhenOn) {
    // GridPos sorts by x first, so x is the outer loop here, unlike in the row by row helpers.
    std::vector<GridPos> inner;  // sorted, as GridPos orders
    for (int x = 2; x <= 4; ++x)
        for (int y = 2; y <= 4; ++y)
            inner.push_back({x, y});
    for (bool on : {false, true}) {
        Voxelizer::SetDevelopmentStats(on);
        // The counter is static and keeps adding up over grids, so it is compared with its value
        // before this one.
        const int64_t before = Voxelizer::regionPassMicros();
        Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
        Cut(*grid, Ring(1, 5));
        Settle(*grid);
        std::vector<GridPos> kept = grid->lastDetached();
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, on ? inner : std::vector<GridPos>{}) << (on ? "on" : "off");
        if (!on) {
            EXPECT_EQ(Voxelizer::regionPassMicros(), before);
        }
        // Not strictly greater, since a quick pass can take less than a microsecond.
        EXPECT_GE(Voxelizer::regionPassMicros(), before);
        // Cell centres as built: the border cube at (3, 0) sits on its cell.
        const Vec3 at = grid->transform().TransformPoint(grid->CellCentre({3, 0}));
        EXPECT_NEAR(glm::distance(at, grid->FindCube({3, 0})->obj->transform().position()), 0,
                    1e-4f);
    }
    Voxelizer::SetDevelopmentStats(false);
}

TEST_F(GridTest, PiecesOfAGridInALevelGoWithTheLevel) {
    // Debris left at the world's root outlived its level and knocked the
    // next level's objects about.
    GameObject* levelObj = engine().CreateObject("Level");
    levelObj->transform().SetPosition({5, 0, 0});
    levelObj->AddComponent<Gameplay::Game::Level>();
    Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
    grid->transform().SetParent(&levelObj->transform(), true);
    GameObject* inner = grid->FindCube({3, 3})->obj.Get();
    const Vec3 where = inner->transform().position();

    Cut(*grid, Ring(1, 5));
    Settle(*grid);
    ASSERT_TRUE(log.Contains("Delete region [9]"));
    // Two steps up from a fallen cube: its parent is the new body, whose parent must be the level
    // and not the root.
    platform::Transform* body = inner->transform().parent();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->parent(), &levelObj->transform());
    // The piece may already have moved a frame or two under its push and
    // gravity (how many depends on when the worker's passes landed), so only
    // x, across the push and the fall, is exact: re-parenting under the
    // level must not add the level's offset of 5.
    EXPECT_NEAR(body->position().x, 0.f, 1e-5f);
    EXPECT_LT(glm::distance(body->position(), Vec3(0)), 0.5f);
    EXPECT_NEAR(inner->transform().position().x, where.x, 1e-4f);
    EXPECT_LT(glm::distance(inner->transform().position(), where), 0.5f);

    platform::Ref<GameObject> cube(inner);
    engine().Destroy(levelObj);
    // One frame is far short of the time a piece lasts by itself, so a vanished cube shows that
    // the level took it along.
    Frames(1);
    EXPECT_FALSE(cube);
}

TEST_F(GridTest, PiecesCutLooseInOnePassFallInMapOrderAfterOneFollowUp) {
    // '.' is cut; the 2-cube piece on the right starts a row earlier than
    // the 4-cube piece on the left, so it comes first.
    const std::vector<std::string> picture = {
        // row y = 0 first
        "############", "#######...##", "#.....#.a.##", "#.bb..#.a.##",
        "#.bb..#...##", "#.....######", "############",
    };
    // Scanning row by row makes a[0] = (8, 2) and b[0] = (2, 3), the first cube of each piece, and
    // cut[0] = (7, 1).
    std::vector<GridPos> cut, a, b;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            const char ch = picture[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (ch == '.') cut.push_back({x, y});
            if (ch == 'a') a.push_back({x, y});
            if (ch == 'b') b.push_back({x, y});
        }
    Voxelizer* grid = MakeGrid({12, 7}, Slab(12, 7));
    GameObject* firstOfA = grid->FindCube(a[0])->obj.Get();
    GameObject* firstOfB = grid->FindCube(b[0])->obj.Get();

    {
        // The order matters: one cut starts a pass, the gate confirms it is being held, and the
        // other 25 cells are cut while it waits. The gate opens before Settle, which would
        // otherwise wait for a pass that cannot end.
        PassGate gate;
        Cut(*grid, {cut[0]});
        gate.WaitUntilHeld();
        gate.Detach();
        // Every later request collapses into one follow-up.
        Cut(*grid, std::vector<GridPos>(cut.begin() + 1, cut.end()));
        EXPECT_TRUE(grid->isProcessRegionInfo());
        EXPECT_TRUE(grid->isWaitProcessRegionInfo());
        EXPECT_EQ(grid->regionPassCount(), 1);
        gate.Open();
    }
    Settle(*grid);
    // 26 destroyed cubes cost two passes: the one held at the start and a single follow-up that
    // sees all later cuts.
    EXPECT_EQ(grid->regionPassCount(), 2);

    std::vector<std::string> lines;
    for (const std::string& l : log.lines)
        if (l.starts_with("Delete region")) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"Delete region [2]", "Delete region [4]"}));
    // Two bodies, each with its own piece.
    ASSERT_NE(firstOfA->transform().parent(), nullptr);
    ASSERT_NE(firstOfB->transform().parent(), nullptr);
    EXPECT_NE(firstOfA->transform().parent(), firstOfB->transform().parent());
    EXPECT_EQ(firstOfA->transform().parent()->childCount(), 2u);
    EXPECT_EQ(firstOfB->transform().parent()->childCount(), 4u);
}

TEST_F(GridTest, CubesRemovedWhileThePassRunsAreSkipped) {
    struct Case {
        int cutMeanwhile;  // inner cubes destroyed after the pass took its copy
        const char* line;  // nullptr: the region is dropped silently
    };
    // The numbers are what is left of the nine: 9 - 4 = 5. The first four in order are (2, 2), (3,
    // 2), (4, 2) and (2, 3), after which the other five still touch, so one region is reported.
    const Case cases[] = {{0, "Delete region [9]"}, {4, "Delete region [5]"}, {9, nullptr}};
    std::vector<GridPos> inner;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            inner.push_back({x, y});
    // The last ring cell cut is not a corner: a corner links nothing.
    const GridPos gap{3, 1};
    // (3, 1) joins the frame at (3, 0) to the inner part at (3, 2), so 15 ring cells can go
    // without anything falling.
    const std::vector<GridPos> ring = Without(Ring(1, 5), {gap});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutMeanwhile);
        log.lines.clear();
        Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
        Cut(*grid, ring);
        Settle(*grid);
        // Counted before the held pass: the gap and nine inner cubes then go, and an empty body
        // would make the total one higher than expected.
        const size_t objects = engine().objectCount();
        {
            PassGate gate;
            Cut(*grid, {gap});  // this pass sees the inner part loose
            gate.WaitUntilHeld();
            gate.Detach();
            Cut(*grid, std::vector<GridPos>(inner.begin(), inner.begin() + c.cutMeanwhile));
            gate.Open();
        }
        Settle(*grid);
        EXPECT_EQ(log.Count("Delete region"), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        } else {
            // No empty body was left behind.
            EXPECT_EQ(engine().objectCount(), objects - 1 - 9);
        }
        EXPECT_EQ(grid->countCubes(), 49 - 16 - 9);
        platform::Destroy(&grid->gameObject());
        engine().Frame();
    }
}

TEST_F(GridTest, AFailedPassIsLoggedAndQueuesNothing) {
    Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
    // The hook runs inside the pass, so its exception has the effect of a search that fails.
    Voxelizer::SetRegionPassHook([] { throw std::runtime_error("labelling broke"); });
    Cut(*grid, Ring(1, 5));
    Settle(*grid);
    Voxelizer::SetRegionPassHook(nullptr);
    EXPECT_TRUE(log.Contains("labelling broke"));
    EXPECT_FALSE(log.Contains("Delete region"));
    // The running flag must be cleared on failure too; if it stayed set, later cuts would be taken
    // as follow-ups of a pass that never ends.
    EXPECT_FALSE(grid->isProcessRegionInfo());
    EXPECT_EQ(grid->countCubes(), 49 - 16);

    // The next destroyed cube asks again, and that pass works.
    Cut(*grid, {{0, 0}});
    // A pass looks at the whole map, so a cut in the far corner is enough to find the inner part
    // left hanging by the failure.
    Settle(*grid);
    EXPECT_TRUE(log.Contains("Delete region [9]"));
}

TEST_F(GridTest, PassesLeftForTheWaiterRunOnlyWhenItWaitsAndOnItsThread) {
    Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
    // Restores the static settings on each way out, including a failed ASSERT. The hook is cleared
    // before the last wait because it refers to ranOn, which is declared after this guard and is
    // already destroyed when the destructor runs.
    struct ByWaiter {
        ByWaiter() { Voxelizer::SetRegionPassesRunByWaiter(true); }
        ~ByWaiter() {
            Voxelizer::SetRegionPassesRunByWaiter(false);
            Voxelizer::SetRegionPassHook(nullptr);
            Voxelizer::WaitForRegionPasses();
        }
    } byWaiter;
    std::vector<std::thread::id> ranOn;
    Voxelizer::SetRegionPassHook([&ranOn] { ranOn.push_back(std::this_thread::get_id()); });
    Cut(*grid, Ring(1, 5));
    // Frames by themselves do not wait, so the requested pass has to stay queued.
    for (int i = 0; i < 3; ++i)
        engine().Frame();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_FALSE(log.Contains("Delete region"));

    Settle(*grid);  // waits, then a frame, until no follow-up is asked for
    ASSERT_FALSE(ranOn.empty());
    for (std::thread::id id : ranOn)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("Delete region [9]"));
}

TEST_F(GridTest, DestroyingAGridWhileItsPassRunsIsSafe) {
    Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7));
    const GridPos gap{3, 1};  // not a corner: the inner part hangs on it
    Cut(*grid, Without(Ring(1, 5), {gap}));
    Settle(*grid);
    EXPECT_FALSE(log.Contains("Delete region"));
    {
        PassGate gate;
        Cut(*grid, {gap});  // the held pass will find a region to hand over
        gate.WaitUntilHeld();
        platform::Ref<Voxelizer> ref(grid);
        // The grid goes while the pass is held; the frame completes the destruction, and only then
        // may the pass go on. Its result is meant for a grid that is no longer there.
        platform::Destroy(&grid->gameObject());
        engine().Frame();
        ASSERT_FALSE(ref);
        gate.Open();
        // Waiting here lets the pass end while the gate still exists; the frame afterwards is when
        // its result would have been applied.
        Voxelizer::WaitForRegionPasses();
    }
    engine().Frame();
    EXPECT_FALSE(log.Contains("Delete region"));

    // The workers carry on for other grids.
    Voxelizer* other = MakeGrid({7, 7}, Slab(7, 7));
    Cut(*other, Ring(1, 5));
    Settle(*other);
    EXPECT_TRUE(log.Contains("Delete region [9]"));
}

TEST_F(GridTest, RandomCutsLeaveExactlyTheCubesThatTouchTheBorder) {
    // After every batch of cuts, the cubes left must be those of the model:
    // the cut grid without whatever lost the border.
    std::mt19937 rng(7);
    const GridPos size{24, 20};
    Voxelizer* grid = MakeGrid(size, Slab(size.x, size.y));
    std::vector<uint8_t> model(static_cast<size_t>(size.x * size.y), 1);
    int destroyed = 0;
    for (int batch = 0; batch < 12; ++batch) {
        std::uniform_int_distribution<int> cx(0, size.x - 1), cy(0, size.y - 1);
        for (int i = 0; i < 25; ++i) {
            const GridPos p{cx(rng), cy(rng)};
            // Positions repeat and some cubes have fallen already, so only a hit on an existing
            // cube is counted. The damage is large enough to remove it at once.
            if (grid->IsCube(p)) ++destroyed;
            grid->HitCube(p, 1.f, 1000.f);
            model[static_cast<size_t>(p.y * size.x + p.x)] = 0;
        }
        // The grid may run several passes here while the model is searched once. The outcome
        // agrees because no cubes are added, so a part that is loose after some of the cuts stays
        // loose after the rest.
        Settle(*grid);
        Gameplay::CuttingSystem::RegionList loose;
        ASSERT_TRUE(Gameplay::CuttingSystem::FindDetachedRegions(model, size.x, size.y, loose));
        for (auto& region : loose)
            for (GridPos p : region)
                model[static_cast<size_t>(p.y * size.x + p.x)] = 0;
        std::vector<GridPos> expected;
        for (GridPos p : AllCells(size.x, size.y))
            if (model[static_cast<size_t>(p.y * size.x + p.x)]) expected.push_back(p);
        ASSERT_EQ(grid->CubePositions(), expected) << "batch " << batch;
    }
    // Every cube is accounted for: destroyed by hits or fallen with a region.
    int fallen = 0;
    // The prefix is 15 characters long, so substr(15) starts at the number and stoi stops at the
    // bracket.
    for (const std::string& l : log.lines)
        if (l.starts_with("Delete region [")) fallen += std::stoi(l.substr(15));
    EXPECT_GT(fallen, 0);
    EXPECT_EQ(destroyed + fallen + grid->countCubes(), grid->countAllCubes());
}

// ---- anchors --------------------------------------------------------------------

TEST_F(GridTest, AnchorsHoldTheCubesInsideTheirBoxes) {
    GameObject* bare = engine().CreateObject("Bare");
    // The centre of cell (2, 0); a unit box there covers x 2 to 3, so the cubes to either side
    // touch its faces without being listed as connected.
    bare->transform().SetPosition(Vec3(2.5f, 0.5f, 0.25f));
    auto* noBox = bare->AddComponent<Handle>();  // gets a unit box collider
    Handle* column = MakeHandle("Column", 0, 0, 0, 2);
    Handle* corner = MakeHandle("Corner", 0, 0, 1, 0);
    Voxelizer* grid = MakeGrid({4, 3}, Slab(4, 3), [&](Voxelizer& g) {
        g.handles = {noBox, column, corner};
    });

    auto* box = bare->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(column->gameObject().GetComponent<platform::BoxCollider>()->isTrigger());
    EXPECT_EQ(column->GetBounds().center, Vec3(0.5f, 1.5f, 0.25f));

    EXPECT_EQ(noBox->Connects(), (std::vector<GridPos>{{2, 0}}));
    EXPECT_EQ(column->Connects(), (std::vector<GridPos>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(corner->Connects(), (std::vector<GridPos>{{0, 0}, {1, 0}}));
    // A cube inside two anchors remembers the later one.
    EXPECT_EQ(grid->FindCube({0, 0})->connect.Get(), corner);
    // Corner took over (0, 0), but (0, 1) lies outside its box and keeps the earlier anchor.
    EXPECT_EQ(grid->FindCube({0, 1})->connect.Get(), column);
    EXPECT_EQ(grid->FindCube({3, 2})->connect.Get(), nullptr);
}

TEST_F(GridTest, AnAnchorFallsWhenTheToolDestroysItsLastCube) {
    Handle* column = MakeHandle("Column", 0, 0, 0, 3);
    Voxelizer* grid = MakeGrid({6, 4}, Slab(6, 4), [&](Voxelizer& g) { g.handles = {column}; });
    Cut(*grid, {{0, 0}, {0, 1}, {0, 3}});
    EXPECT_FALSE(column->HasFallen());
    EXPECT_TRUE(column->enabled());

    Cut(*grid, {{0, 2}});
    // No pass or frame is awaited: the hit that removes the last connected cube drops the anchor
    // itself, and takes it off the grid's list.
    EXPECT_TRUE(column->HasFallen());
    EXPECT_FALSE(column->enabled());
    EXPECT_TRUE(grid->handles.empty());
    auto* rb = column->gameObject().GetComponent<platform::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    engine().Frame();
    EXPECT_NEAR(rb->velocity().z, -2.f, 1e-3f);
}

TEST_F(GridTest, AnAnchorWhoseCubesFallAwayFallsWithTheRegion) {
    // Two anchors of the same piece, next to each other in the list.
    Handle* middle = MakeHandle("Middle", 3, 3, 3, 3);
    Handle* corner = MakeHandle("Corner", 2, 2, 2, 2);
    Handle* edge = MakeHandle("Edge", 0, 3, 0, 3);
    // If taking a fallen anchor off the list skipped the entry after it, corner would stay behind;
    // hence the two neighbours.
    Voxelizer* grid = MakeGrid({7, 7}, Slab(7, 7), [&](Voxelizer& g) {
        g.handles = {middle, corner, edge};
    });
    {
        PassGate gate;
        Cut(*grid, Ring(1, 5));
        gate.WaitUntilHeld();
        gate.Detach();
        engine().Frame();
        EXPECT_FALSE(middle->HasFallen());  // no region deleted yet
        gate.Open();
    }
    // Settle would run through both passes in one go. Waiting and stepping by hand exposes the
    // state between them.
    Voxelizer::WaitForRegionPasses();
    engine().Frame();  // the first pass saw only one cut: nothing loose
    EXPECT_FALSE(middle->HasFallen());
    // The frame above started the follow-up, so its pass has to be waited for in turn.
    Voxelizer::WaitForRegionPasses();
    engine().Frame();  // the follow-up's region is deleted, and the anchor falls
    EXPECT_TRUE(log.Contains("Delete region [9]"));
    EXPECT_TRUE(middle->HasFallen());
    EXPECT_TRUE(corner->HasFallen());
    EXPECT_FALSE(edge->HasFallen());
    EXPECT_EQ(grid->handles.size(), 1u);
    EXPECT_EQ(grid->handles[0].Get(), edge);
    EXPECT_NE(middle->gameObject().GetComponent<platform::Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace cutting_test
