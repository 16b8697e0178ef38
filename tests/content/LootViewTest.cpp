// Every level's loot view, built as the catalogue builds it and seen from
// its reward camera: no two faces the player sees there lie in one plane
// and overlap, which draws as flickering stripes (z-fighting) on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CatalogueFixture.h"
#include "app/GameScene.h"
#include "cutting/Voxelizer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using platform::Vec2;
using platform::Vec3;

// One triangle in world space with its plane, the points x where dot(n, x) equals d. The owner is
// a plain pointer, so a face must not be used after its level is destroyed.
struct Face {
    Vec3 p[3];
    Vec3 n;
    float d = 0;
    const platform::GameObject* owner = nullptr;
};

// Builds the path from the object upwards and stops below the object that carries the Level, whose
// name is left out. Without a Level above it the path runs to the root.
std::string PathOf(const platform::GameObject* go) {
    std::string path = go->name();
    for (const platform::Transform* t = go->transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Level>()) break;
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

// Area of the convex polygon left of `poly` inside triangle `tri` (both in
// the plane's own 2D coordinates, triangle counter-clockwise).
float OverlapArea(std::vector<Vec2> poly, const Vec2 tri[3]) {
    // Cuts the polygon down by one edge of the triangle after the other, keeping what lies to the
    // left of each. What is left after three cuts is the overlap, and an empty polygon ends the
    // work early.
    for (int e = 0; e < 3 && !poly.empty(); ++e) {
        const Vec2 a = tri[e], b = tri[(e + 1) % 3];
        auto inside = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const float sp = inside(p), sq = inside(q);
            if (sp >= 0) out.push_back(p);
            // The side from p to q crosses the edge, so the crossing point is added. The signs
            // differ, which keeps the divisor from being zero: with sp = 1 and sq = -3 the point
            // lies a quarter of the way to q.
            if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        poly.swap(out);
    }
    // The shoelace sum gives twice the area, with a sign that depends on the winding, which abs
    // removes. A polygon shrunk to a line or a point gives zero, so shapes that only touch have no
    // overlap.
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return std::abs(area) / 2;
}

// The faces of the level's meshes that look towards the camera and lie at
// least partly in its view. Breakable grids are left out: their cubes fall
// or stay as a grid of equal cubes, side by side.
std::vector<Face> FacesSeen(Level& level, const platform::Camera& cam) {
    std::vector<Face> faces;
    const Vec3 eye = cam.transform().position();
    for (platform::MeshRenderer* r :
         level.gameObject().GetComponentsInChildren<platform::MeshRenderer>()) {
        const platform::GameObject& go = r->gameObject();
        if (!r->enabled() || !go.activeInHierarchy()) continue;
        if (go.GetComponentInParent<Gameplay::CuttingSystem::Voxelizer>()) continue;
        const auto& mat = r->sharedMaterial();
        if (mat && mat->name() == "Guide Line") continue;  // hidden after its stage
        auto* filter = go.GetComponent<platform::MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const platform::Mesh& mesh = *filter->sharedMesh();
        const platform::Mat4& m = go.transform().localToWorldMatrix();
        const auto& v = mesh.vertices();
        const auto& t = mesh.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Face f;
            for (int k = 0; k < 3; ++k)
                f.p[k] = Vec3(m * platform::Vec4(v[static_cast<size_t>(t[i + k])], 1));
            const Vec3 c = glm::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
            const float len = glm::length(c);
            // A triangle without area has no normal, and dividing by its length would spoil the
            // later comparisons.
            if (len < 1e-9f) continue;
            f.n = c / len;
            if (glm::dot(f.n, eye - f.p[0]) <= 0) continue;  // turned away: culled
            bool inView = false;
            for (const Vec3& p : f.p) {
                // One corner in view is enough. The margin of 0.05 on each side also takes in
                // faces just outside the edge of the screen.
                const Vec3 vp = cam.WorldToViewportPoint(p);
                inView = inView || (vp.z > 0 && vp.x > -0.05f && vp.x < 1.05f && vp.y > -0.05f &&
                                    vp.y < 1.05f);
            }
            if (!inView) continue;
            f.d = glm::dot(f.n, f.p[0]);
            f.owner = &go;
            faces.push_back(f);
        }
    }
    return faces;
}

// Pairs of faces of different objects that lie in one plane (within
// `planeGap`), look the same way and overlap by more than a sliver.
using Owners = std::pair<const platform::GameObject*, const platform::GameObject*>;
std::vector<Owners> CoplanarOverlaps(const std::vector<Face>& faces, float planeGap) {
    std::vector<Owners> found;
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& a = faces[i];
        for (size_t j = i + 1; j < faces.size(); ++j) {
            const Face& b = faces[j];
            // The cheap tests come first, as each face is compared with all later ones. A dot
            // product of 0.9999 allows a tilt of about 0.8 degrees, and faces turned opposite ways
            // give -1 and drop out.
            if (a.owner == b.owner || glm::dot(a.n, b.n) < 0.9999f ||
                std::abs(a.d - b.d) > planeGap)
                continue;
            // The helper axis must not be parallel to the normal, or the cross product would be
            // zero and could not be normalized. A normal along x therefore takes the y axis
            // instead.
            const Vec3 u = glm::normalize(std::abs(a.n.x) < 0.9f ? glm::cross(a.n, Vec3(1, 0, 0))
                                                                 : glm::cross(a.n, Vec3(0, 1, 0)));
            const Vec3 w = glm::cross(a.n, u);
            // Both triangles are laid out on the axes of the first one's plane, so their
            // coordinates can be compared and areas keep their true size.
            auto flat = [&](const Vec3& p) { return Vec2(glm::dot(p, u), glm::dot(p, w)); };
            Vec2 ta[3], tb[3];
            for (int k = 0; k < 3; ++k) {
                ta[k] = flat(a.p[k]);
                tb[k] = flat(b.p[k]);
            }
            // OverlapArea keeps what is left of each edge and so needs its triangle
            // counter-clockwise. Swapping two corners turns the winding round without changing the
            // shape.
            auto ccw = [](Vec2* t) {
                if ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x) <
                    0)
                    std::swap(t[1], t[2]);
            };
            ccw(ta);
            ccw(tb);
            if (OverlapArea({ta[0], ta[1], ta[2]}, tb) < 1e-5f) continue;  // 0.1 cm x 1 cm
            const Owners pair(a.owner, b.owner);
            // Two objects can meet in many pairs of triangles but are reported once. FacesSeen
            // adds its faces object by object, so a pair comes up in the same order each time.
            if (std::find(found.begin(), found.end(), pair) == found.end()) found.push_back(pair);
        }
    }
    return found;
}

class LootViewTest : public CatalogueTest {};

TEST_F(LootViewTest, TheCheckFindsFacesInOnePlaneThatOverlapAndNothingElse) {
    const platform::GameObject* a = engine().CreateObject("A");
    const platform::GameObject* b = engine().CreateObject("B");
    // A parallelogram of two triangles that share a diagonal. The normal comes from the order of
    // the sides, so swapping x and y turns the face round.
    auto quad = [](Vec3 o, Vec3 x, Vec3 y, const platform::GameObject* owner) {
        std::vector<Face> f(2);
        const Vec3 n = glm::normalize(glm::cross(x, y));
        f[0] = {{o, o + x, o + x + y}, n, glm::dot(n, o), owner};
        f[1] = {{o, o + x + y, o + y}, n, glm::dot(n, o), owner};
        return f;
    };
    struct Case {
        const char* what;
        Vec3 offset;  // of the second square
        Vec3 x, y;    // its sides
        bool found;
    };
    const Vec3 X(1, 0, 0), Y(0, 1, 0);
    // The hair in front is 0.001, five times the gap of 0.0002 allowed below. Squares edge to edge
    // lie in one plane but share no area, and swapping the sides in the last case points the
    // normal along -z.
    const Case cases[] = {
        {"the same square", Vec3(0), X, Y, true},
        {"half over it", Vec3(0.5f, 0, 0), X, Y, true},
        {"a hair in front", Vec3(0, 0, -0.001f), X, Y, false},
        {"edge to edge", Vec3(1, 0, 0), X, Y, false},
        {"facing the other way", Vec3(0), Y, X, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Face> faces = quad(Vec3(0), X, Y, a);
        for (const Face& f : quad(c.offset, c.x, c.y, b))
            faces.push_back(f);
        EXPECT_EQ(CoplanarOverlaps(faces, 2e-4f).empty(), !c.found);
    }
}

TEST_F(LootViewTest, NoLootViewShowsOverlappingCoplanarFaces) {
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (size_t i = 0; i < lm->levels.size(); ++i) {
        Level* tmpl = lm->levels[i].Get();
        ASSERT_NE(tmpl, nullptr);
        SCOPED_TRACE(tmpl->gameObject().name());
        Level* level = engine().Instantiate(*tmpl);
        level->gameObject().SetActive(true);
        Frames(1);
        platform::GameObject* view = level->CameraPosReward.Get();
        ASSERT_NE(view, nullptr);
        // The camera has to stand at the reward view before the faces are gathered, since both the
        // facing test and the view test are made from there.
        cam->transform().SetPosition(view->transform().position());
        cam->transform().SetRotation(view->transform().rotation());
        // The paths are read from the objects in the pairs, so the report must be written before
        // the level is destroyed.
        for (const Owners& p : CoplanarOverlaps(FacesSeen(*level, *cam), 2e-4f))
            ADD_FAILURE() << "coplanar faces overlap: " << PathOf(p.first) << " and "
                          << PathOf(p.second);
        engine().Destroy(&level->gameObject());
        Frames(1);
    }
}

}  // namespace
