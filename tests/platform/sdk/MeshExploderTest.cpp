// Bursting meshes: the cells must fill the source's convex hull exactly,
// each fragment a closed outward-facing piece, flying outwards, fading on its
// own material and gone once faded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/MeshExploder.h"
#include "platform/tween/Tween.h"

namespace {

using namespace platform;

// Signed volume of a closed mesh (positive when wound outwards).
float Volume(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    float vol = 0;
    // Each triangle spans a tetrahedron with the origin, whose signed volume is a·(b×c)/6. On a
    // closed mesh the parts outside the solid cancel, so the origin may lie anywhere. For example,
    // the face (1,0,0), (0,1,0), (0,0,1) gives 1/6. Testing i + 2 against the size also keeps an
    // empty index list from wrapping below zero.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        vol += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]])) / 6.f;
    return vol;
}

// Takes the points by value, so the cell that the caller is still looping over stays where it was.
std::vector<Vec3> Offset(std::vector<Vec3> pts, const Vec3& by) {
    for (Vec3& p : pts)
        p += by;
    return pts;
}

class Exploder : public EngineTest {
protected:
    void SetUp() override {
        // Tweens, layers and random numbers are reached through static calls and not through a
        // test's own objects, so they are set up afresh before each test.
        Tween::Init(2000);
        Tween::Attach(engine());
        Layers::Reset();
        Random::Seed(11);
    }

    GameObject* Source(std::shared_ptr<Mesh> mesh) {
        GameObject* go = engine().CreateObject("Vase");
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        // The alpha of 1 matters later: the fade test expects the source's material still to have
        // it while the fragments' own materials lose theirs.
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create("Clay", ShaderKind::Lit, Color(0.8f, 0.4f, 0.2f, 1)));
        return go;
    }
};

TEST_F(Exploder, CellsFillTheHullWithClosedOutwardPieces) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        int cells;
    };
    // The last case asks for more cells than the per-axis limit, so it checks the clamping as well
    // as the geometry.
    const Case cases[] = {
        {"cube whole", Mesh::CreateCube(Vec3(1, 2, 3)), 1},
        {"cube 2", Mesh::CreateCube(Vec3(1, 2, 3)), 2},
        {"cube 3", Mesh::CreateCube(), 3},
        {"sphere 2", Mesh::CreateSphere(12, 8), 2},
        {"cylinder 3", Mesh::CreateCylinder(16), 3},
        {"asked too many", Mesh::CreateCube(), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hull of all source vertices is the reference, built by the same HullMesh that builds
        // the pieces, so both sides of the sum share one way of measuring.
        auto whole = MeshExploder::HullMesh(c.mesh->vertices());
        ASSERT_NE(whole, nullptr);
        const float hullVolume = Volume(*whole);
        auto cells = MeshExploder::SplitCells(*c.mesh, c.cells);
        const int k = std::min(c.cells, MeshExploder::kMaxCellsPerAxis);
        ASSERT_FALSE(cells.empty());
        // This is an upper bound, not an exact count: 2 per axis allows at most 8 cells and 3
        // allows 27.
        EXPECT_LE(cells.size(), static_cast<size_t>(k * k * k));
        float sum = 0;
        for (const auto& pts : cells) {
            auto piece = MeshExploder::HullMesh(pts);
            // Skipping a null piece can't hide a real loss, since its missing volume would show up
            // in the sum below.
            if (!piece) continue;  // a sliver on a cell face
            const float vol = Volume(*piece);
            EXPECT_GT(vol, 0.f);
            // Every face turns away from the piece's inside.
            Vec3 centre(0);
            for (const Vec3& p : piece->vertices())
                centre += p;
            // The average of a convex piece's vertices lies inside it, which makes it a valid
            // point to judge the facing of every face from.
            centre /= static_cast<float>(piece->vertices().size());
            const auto& v = piece->vertices();
            const auto& t = piece->triangles();
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                // The normal is left unnormalised, so its length is twice the triangle's area.
                // Thin triangles give products near zero, which is why the bound is slightly
                // negative.
                const Vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                EXPECT_GE(glm::dot(n, v[t[i]] - centre), -1e-6f);
            }
            // The volume does not depend on where the piece sits.
            auto moved = MeshExploder::HullMesh(Offset(pts, Vec3(5, -3, 2)));
            ASSERT_NE(moved, nullptr);
            // The tolerance is a share of the whole hull, not of this piece, so tiny pieces aren't
            // held to an error below float precision.
            EXPECT_NEAR(Volume(*moved), vol, 1e-3f * hullVolume);
            sum += vol;
        }
        // A gap between cells would make the sum too small and an overlap would make it too large.
        // For a hull of volume 6 the allowance is 0.012.
        EXPECT_NEAR(sum, hullVolume, 2e-3f * hullVolume);
    }
}

TEST_F(Exploder, FlatOrTooFewPointsMakeNoPiece) {
    EXPECT_EQ(MeshExploder::HullMesh({}), nullptr);
    EXPECT_EQ(MeshExploder::HullMesh({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)}), nullptr);
    // Five points would be enough by count, but all have z = 0 and so enclose no volume.
    EXPECT_EQ(MeshExploder::HullMesh(
                  {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 0), Vec3(0.5f, 0.5f, 0)}),
              nullptr);
    EXPECT_TRUE(MeshExploder::SplitCells(Mesh(), 2).empty());
}

TEST_F(Exploder, FragmentsFlyOutwardsFadeAndGo) {
    // Without gravity, a growing distance from the source can come only from the burst itself.
    PhysicsWorld::Current().SetGravity(Vec3(0));
    GameObject* src = Source(Mesh::CreateCube());
    src->transform().SetPosition(Vec3(10, 0, 0));
    // Scaled by 2, the unit cube spans -1 to 1 around its centre, so two cells per axis have their
    // middles at -0.5 and 0.5, here x = 9.5 and 10.5.
    src->transform().SetLocalScale(Vec3(2));
    MeshExploder::Options o;
    o.cellsPerAxis = 2;
    auto frags = MeshExploder::Explode(*src, o);
    EXPECT_FALSE(src->activeSelf());
    ASSERT_EQ(frags.size(), 8u);

    // The source is only deactivated by the burst, so its renderer can still be read and this
    // reference stays valid.
    const auto& srcMat = src->GetComponent<MeshRenderer>()->sharedMaterial();
    // The raw pointers in frags dangle once the fragments are destroyed. These Refs turn false
    // instead, so they are what the last check uses.
    std::vector<Ref<GameObject>> refs;
    std::vector<Material*> mats;
    for (GameObject* f : frags) {
        refs.emplace_back(f);
        auto* r = f->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(f->GetComponent<MeshCollider>(), nullptr);
        ASSERT_NE(f->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(r->sharedMaterial(), srcMat);  // its own, to fade alone
        EXPECT_TRUE(r->sharedMaterial()->state().blends());
        // Comparing with the earlier materials alone covers every pair, since later fragments are
        // compared with this one in turn.
        for (Material* m : mats)
            EXPECT_NE(m, r->sharedMaterial().get());
        mats.push_back(r->sharedMaterial().get());
        // The pieces start inside the source, half a unit out from its centre per axis.
        const Vec3 d = f->transform().position() - Vec3(10, 0, 0);
        EXPECT_NEAR(std::abs(d.x), 0.5f, 1e-4f);
        EXPECT_NEAR(std::abs(d.y), 0.5f, 1e-4f);
    }
    std::vector<float> start;
    for (GameObject* f : frags)
        start.push_back(glm::length(f->transform().position() - Vec3(10, 0, 0)));
    // At 60 frames a second the checks fall at 0.5 s, then 1.5 s, then about 2.2 s after the
    // burst.
    Frames(30);  // half a second, before the fade
    for (size_t i = 0; i < frags.size(); ++i) {
        EXPECT_GT(glm::length(frags[i]->transform().position() - Vec3(10, 0, 0)), start[i] + 0.2f);
        EXPECT_FLOAT_EQ(frags[i]->GetComponent<MeshRenderer>()->sharedMaterial()->color().a, 1.f);
    }
    Frames(60);  // half way through the fade
    for (GameObject* f : frags) {
        const float a = f->GetComponent<MeshRenderer>()->sharedMaterial()->color().a;
        EXPECT_GT(a, 0.f);
        EXPECT_LT(a, 1.f);
    }
    EXPECT_FLOAT_EQ(srcMat->color().a, 1.f);
    Frames(40);
    for (auto& r : refs)
        EXPECT_FALSE(r);
}

TEST_F(Exploder, SeededBurstsRepeat) {
    PhysicsWorld::Current().SetGravity(Vec3(0));
    auto run = [&] {
        // Seeding inside the run makes both bursts draw the same numbers, however many were used
        // in between.
        Random::Seed(99);
        // A sphere's middle pieces sit at its centre and get random directions.
        GameObject* src = Source(Mesh::CreateSphere(8, 6));
        MeshExploder::Options o;
        o.cellsPerAxis = 3;
        std::vector<Vec3> v;
        for (GameObject* f : MeshExploder::Explode(*src, o)) {
            v.push_back(f->GetComponent<Rigidbody>()->velocity());
            v.push_back(f->transform().position());
        }
        engine().DestroyImmediate(src);
        return v;
    };
    const auto a = run();
    // Leftover fragments could collide with the second burst and change its course, so they must
    // be gone first.
    Frames(200);  // the first burst is gone
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Each fragment adds a velocity and a position, so more than two entries means at least two
    // fragments. Without this check, two empty runs would count as equal.
    ASSERT_GT(a.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);
}

TEST_F(Exploder, SourceWithoutMeshIsOnlyHidden) {
    // There is no MeshFilter here, yet the source is still deactivated and the reason is logged,
    // so a caller gets an empty list and not a failure.
    GameObject* src = engine().CreateObject("Empty");
    EXPECT_TRUE(MeshExploder::Explode(*src).empty());
    EXPECT_FALSE(src->activeSelf());
    EXPECT_TRUE(log.Contains("no mesh to burst"));
}

}  // namespace
