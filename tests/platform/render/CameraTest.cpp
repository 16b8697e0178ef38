// Camera conversions both ways, rays, main-camera choice and the frustum
// visibility test that both renderers share.
#include <cmath>

#include "RenderTestUtil.h"
#include "platform/render/Frustum.h"

using namespace platform;

namespace {

// Checks the camera's arithmetic against numbers worked out by hand for a window of 540 by 960
// pixels, then against itself by converting points there and back. The visibility tests place
// cubes just inside or outside the view, mostly run a frame, and ask the renderers or the frame's
// counters what was seen. The two constants here give the view's edges: at depth d the top is d *
// kT30 up and the right side d * kT30 * kAspect across. Cameras look along +z when not turned, so
// depth grows with z.
constexpr float kT30 = 0.57735027f;  // tan(30 deg): half of the default 60 deg view
constexpr float kAspect = 540.f / 960.f;

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    // Measures the distance between the points, not each axis by itself. A NaN makes the
    // comparison false, so it is reported as a failure.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// The viewport's x and y run from 0 to 1 starting at the bottom left, and its z is the distance in
// front of the camera in world units. In "right half" the point is at depth 23 - 3 = 20 and
// halfway from the centre to the right edge, hence x = 0.5 + 0.25 = 0.75.
struct ConversionCase {
    const char* name;
    Vec3 cameraPos;
    Vec3 cameraEuler;
    bool ortho;
    Vec3 world;
    Vec3 viewport;  // expected
};

class CameraConversion : public RenderTest {};

// Expected values worked out by hand from the camera's placement: the view
// edges of a 60 degree camera at depth d lie at y = d tan 30 and
// x = d tan 30 * aspect; an orthographic camera of size 5 spans 10 units.
const ConversionCase kCases[] = {
    {"centre", {0, 0, -10}, {0, 0, 0}, false, {0, 0, 0}, {0.5f, 0.5f, 10}},
    {"top edge", {0, 0, 0}, {0, 0, 0}, false, {0, 10 * kT30, 10}, {0.5f, 1, 10}},
    {"bottom-left corner",
     {0, 0, 0},
     {0, 0, 0},
     false,
     {-4 * kT30 * kAspect, -4 * kT30, 4},
     {0, 0, 4}},
    {"right half",
     {1, 2, 3},
     {0, 0, 0},
     false,
     {1 + 0.5f * 20 * kT30 * kAspect, 2, 23},
     {0.75f, 0.5f, 20}},
    {"turned to +x", {0, 0, -10}, {0, 90, 0}, false, {5, 0, -10}, {0.5f, 0.5f, 5}},
    {"turned down", {0, 10, 0}, {90, 0, 0}, false, {0, 0, 0}, {0.5f, 0.5f, 10}},
    {"behind the camera keeps a negative depth",
     {0, 0, 0},
     {0, 0, 0},
     false,
     {0, 0, -5},
     {0.5f, 0.5f, -5}},
    {"orthographic", {0, 0, -10}, {0, 0, 0}, true, {0, 2.5f, 3}, {0.5f, 0.75f, 13}},
    {"orthographic corner", {0, 0, -10}, {0, 0, 0}, true, {5 * kAspect, -5, 0}, {1, 0, 10}},
};

TEST_F(CameraConversion, WorldToViewportAndBack) {
    for (const ConversionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.cameraPos, c.cameraEuler);
        cam->orthographic = c.ortho;
        EXPECT_TRUE(Near(cam->WorldToViewportPoint(c.world), c.viewport));
        // The way back is asked only for points in front of the camera; the case with depth -5 is
        // checked in one direction.
        if (c.viewport.z > 0) {
            EXPECT_TRUE(Near(cam->ViewportToWorldPoint(c.viewport), c.world));
        }
        // Screen pixels are the viewport scaled by the window, bottom-left origin.
        const Vec3 screen = cam->WorldToScreenPoint(c.world);
        // The tolerance is wider because it is in pixels: a viewport error of 0.00005 already
        // becomes about 0.05 over 960 pixels.
        EXPECT_TRUE(Near(screen, {c.viewport.x * 540, c.viewport.y * 960, c.viewport.z}, 0.05f));
        if (c.viewport.z > 0) {
            EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), c.world));
        }
        // Removed at once, so the next case starts without this camera.
        engine().DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraConversion, RoundTripsAcrossTheViewAndAPartialViewportRect) {
    // Turned about all three axes, so that a wrong order of rotations or a swapped axis can't
    // cancel out.
    Camera* cam = MakeCamera({3, -2, -7}, {20, -35, 10});
    cam->fieldOfView = 45;
    cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};  // top middle quarter of the window
    // Half the width and half the height leave the shape as it was, 270 by 480 pixels.
    EXPECT_NEAR(cam->aspect(), 270.f / 480.f, 1e-5f);
    for (float x : {0.f, 0.3f, 1.f})
        for (float y : {0.f, 0.5f, 0.9f})
            for (float d : {0.5f, 7.f, 300.f}) {
                const Vec3 w = cam->ViewportToWorldPoint(x, y, d);
                // The allowed error grows with depth, since float error in the world position does
                // too: 0.0005 at depth 0.5 and 0.3 at depth 300.
                EXPECT_TRUE(Near(cam->WorldToViewportPoint(w), {x, y, d}, 1e-3f * d))
                    << x << " " << y << " " << d;
                const Vec3 s = cam->ViewportToScreenPoint({x, y, d});
                // The rect starts at 0.25 * 540 = 135 pixels across and 0.5 * 960 = 480 up, and
                // the viewport's 0 to 1 covers just its 270 by 480 pixels.
                EXPECT_NEAR(s.x, 135 + x * 270, 1e-3f);
                EXPECT_NEAR(s.y, 480 + y * 480, 1e-3f);
            }
}

TEST_F(CameraConversion, ScreenRaysStartOnTheNearPlaneAndPassThroughThePoint) {
    Camera* cam = MakeCamera({0, 1, -10}, {10, 15, 0});
    const Vec3 target(1.5f, -0.5f, 4);
    const Vec3 screen = cam->WorldToScreenPoint(target);
    // Only the pixel is passed on and the depth is dropped, so the ray has to find the target by
    // direction alone.
    const Ray ray = cam->ScreenPointToRay(Vec2(screen.x, screen.y));
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    const Vec3 toTarget = target - ray.origin;
    EXPECT_TRUE(Near(glm::normalize(toTarget), ray.direction, 1e-4f));
    // The depth of the ray's origin equals the near distance: the ray does not start at the
    // camera's own position.
    EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
    // The centre of the window looks straight ahead.
    const Ray centre = cam->ScreenPointToRay(Vec2(270, 480));
    EXPECT_TRUE(Near(centre.direction, cam->transform().forward(), 1e-4f));

    // Without perspective the rays run parallel: every one points straight ahead, and the viewport
    // point shifts the origin instead of the direction.
    cam->orthographic = true;
    const Ray ortho = cam->ViewportPointToRay({0.2f, 0.7f, 0});
    EXPECT_TRUE(Near(ortho.direction, cam->transform().forward(), 1e-5f));
    EXPECT_TRUE(Near(cam->WorldToViewportPoint(ortho.origin), {0.2f, 0.7f, cam->nearClipPlane}));
}

TEST_F(CameraConversion, APointInTheCameraPlaneStaysFinite) {
    Camera* cam = MakeCamera({0, 0, 0});
    // The point is one unit to the side at depth 0, where the perspective divide would be by zero.
    // Its x and y have no meaningful value and need only be finite.
    const Vec3 v = cam->WorldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_EQ(v.z, 0);
}

TEST_F(CameraConversion, AspectFollowsTheWindow) {
    Camera* cam = MakeCamera();
    Screen::SetSize(1920, 1080);
    EXPECT_NEAR(cam->aspect(), 1920.f / 1080.f, 1e-5f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 960, 1e-2f);
    Screen::SetSize(0, 0);  // minimised window: no division by zero
    // With no height there is no ratio to take, so the aspect falls back to 1.
    EXPECT_EQ(cam->aspect(), 1);
}

// ---- main camera --------------------------------------------------------------

TEST_F(RenderTest, MainCameraIsTheTaggedEnabledOneElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = engine().CreateObject("first")->AddComponent<Camera>();
    // Created second and still chosen, so the tag wins over the order of creation.
    auto* tagged = MakeCamera({0, 0, -10}, {0, 0, 0}, "tagged");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // Enabled again before its object is hidden, so that the hidden object alone is what rules the
    // camera out.
    tagged->SetEnabled(true);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    engine().DestroyImmediate(&first->gameObject());
    // The tagged camera still exists, but its object is inactive, so there is none to choose.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, CamerasDrawInDepthOrder) {
    auto* a = engine().CreateObject("a")->AddComponent<Camera>();
    auto* b = engine().CreateObject("b")->AddComponent<Camera>();
    auto* c = engine().CreateObject("c")->AddComponent<Camera>();
    a->depth = 5;
    b->depth = -1;
    c->depth = 5;
    // Lowest depth first; a and c tie at 5 and keep the order they were created in.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
}

// ---- visibility -----------------------------------------------------------------

TEST(FrustumTest, ClassifiesBoxesAgainstEveryPlane) {
    // An aspect of 1 makes all four sides alike: at depth 10 each lies 5.77 from the axis. Near
    // and far are 1 and 100.
    const Mat4 vp = glm::perspectiveLH_NO(60 * kDeg2Rad, 1.f, 1.f, 100.f);
    const Frustum f = Frustum::FromMatrix(vp);
    // A box is its centre and half its size. The one touching the right edge starts at 5.77 + 0.9
    // - 1 = 5.67, just inside 5.77. The box around the camera crosses the planes without lying
    // wholly beyond one of them, so it must not count as outside.
    struct Case {
        const char* name;
        Bounds box;
        Frustum::Result want;
    } cases[] = {
        {"inside", {{0, 0, 10}, {1, 1, 1}}, Frustum::Result::Inside},
        {"across the near plane", {{0, 0, 1}, {0.5f, 0.5f, 0.5f}}, Frustum::Result::Intersects},
        {"behind", {{0, 0, -5}, {1, 1, 1}}, Frustum::Result::Outside},
        {"beyond far", {{0, 0, 105}, {1, 1, 1}}, Frustum::Result::Outside},
        {"left of the view", {{-20, 0, 10}, {1, 1, 1}}, Frustum::Result::Outside},
        {"touching the right edge",
         {{10 * kT30 + 0.9f, 0, 10}, {1, 1, 1}},
         Frustum::Result::Intersects},
        {"above the view", {{0, 30, 10}, {1, 1, 1}}, Frustum::Result::Outside},
        {"enclosing the camera", {{0, 0, 0}, {500, 500, 500}}, Frustum::Result::Intersects},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Classify(c.box), c.want) << c.name;
}

TEST_F(RenderTest, RendererIsVisibleOnlyWhenAnEnabledCameraSeesIt) {
    auto mat = Material::Create("m");
    Camera* cam = MakeCamera({0, 0, -10});
    MeshRenderer* front = MakeCube({0, 0, 0}, mat);
    MeshRenderer* behind = MakeCube({0, 0, -20}, mat);
    MeshRenderer* aside = MakeCube({30, 0, 0}, mat);
    // The centre lies 0.4 above the view's edge at depth 10, so the lower face of the unit cube is
    // 0.1 inside it.
    MeshRenderer* edge = MakeCube({0, 10 * kT30 + 0.4f, 0}, mat);  // half in the top edge
    MeshRenderer* far = MakeCube({0, 0, 2000}, mat);
    Frames(1);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(aside->isVisible());
    EXPECT_TRUE(edge->isVisible());
    EXPECT_FALSE(far->isVisible());

    // A second camera looking back sees the one behind.
    auto* back = engine().CreateObject("back")->AddComponent<Camera>();
    // Not turned, so it looks along +z from -40 and has the cube at -20 in front of it at depth
    // 20.
    back->transform().SetPosition({0, 0, -40});
    Frames(1);
    EXPECT_TRUE(behind->isVisible());

    // No camera: nothing is visible; a disabled renderer never is.
    cam->SetEnabled(false);
    back->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(front->isVisible());
    cam->SetEnabled(true);
    Frames(1);
    // The frame just before made the cube visible again, and none runs after this line, so
    // isVisible must heed the switch at once.
    front->SetEnabled(false);
    EXPECT_FALSE(front->isVisible());
}

TEST_F(RenderTest, VisibilityUsesTheBoundsOfTheCurrentPlacement) {
    auto mat = Material::Create("m");
    MakeCamera({0, 0, -10});
    MeshRenderer* cube = MakeCube({0, 0, 0}, mat);
    // Scaled to 100 wide, the cube spans x = -5 to 95 when centred at 45, covering the view
    // although its centre is far outside. At 200 it starts at 150.
    cube->transform().SetLocalScale({100, 1, 1});  // reaches into the view from far aside
    cube->transform().SetPosition({45, 0, 0});
    Frames(1);
    EXPECT_TRUE(cube->isVisible());
    cube->transform().SetPosition({200, 0, 0});
    // Asked without another frame, so the answer must come from the cube's present position and
    // not from what was last drawn.
    EXPECT_FALSE(cube->isVisible());
}

TEST_F(RenderTest, CulledBatchesAreCountedAndNotDrawn) {
    // Two materials keep the cubes in separate batches, so that one can be culled while the other
    // is drawn.
    auto a = Material::Create("a"), b = Material::Create("b");
    MakeCamera({0, 0, -10});
    MakeCube({0, 0, 0}, a);
    MakeCube({0, 0, -50}, b);  // behind the camera
    Frames(1);
    const RenderStats& s = renderer().stats();
    EXPECT_EQ(s.batchesDrawn, 1);
    EXPECT_EQ(s.batchesCulled, 1);
    EXPECT_EQ(s.drawCalls, 2);  // the cube and the gradient background
}

TEST_F(RenderTest, CullingMaskHidesLayersFromACamera) {
    auto mat = Material::Create("m");
    Camera* cam = MakeCamera({0, 0, -10});
    MeshRenderer* cube = MakeCube({0, 0, 0}, mat);
    cube->gameObject().SetLayer(9);
    // One bit per layer; this clears bit 9 and leaves the rest, bit 20 among them, set.
    cam->cullingMask = ~(1 << 9);
    Frames(1);
    EXPECT_EQ(renderer().stats().batchesDrawn, 0);
    // Moving the object to a shown layer brings it back.
    cube->gameObject().SetLayer(20);
    Frames(1);
    EXPECT_EQ(renderer().stats().batchesDrawn, 1);
}

TEST_F(RenderTest, LayerChangedWhileNoCameraMasksCountsOnceOneDoes) {
    auto mat = Material::Create("m");
    Camera* cam = MakeCamera({0, 0, -10});
    MeshRenderer* cube = MakeCube({0, 0, 0}, mat);
    Frames(1);
    // A frame passes with the new layer while the mask still shows everything. The change has to
    // be kept even though it makes no difference yet, because the mask below later depends on it.
    cube->gameObject().SetLayer(9);
    Frames(1);
    EXPECT_EQ(renderer().stats().batchesDrawn, 1);
    cam->cullingMask = ~(1 << 9);
    Frames(1);
    EXPECT_EQ(renderer().stats().batchesDrawn, 0);
}

}  // namespace
