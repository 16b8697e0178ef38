// The GL renderer draws a lit scene into a window (a private Xvfb when there
// is no display) and captures it: the PNG has the window's size and shows the
// objects, their shadow and the interface where they should be.
#include <cstdio>
#include <filesystem>
#include <set>

#include "GLTestDisplay.h"
#include "RenderTestUtil.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/PictureIO.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Window.h"

using namespace platform;

// Mesa and D-Bus hold memory until exit (and unload their drivers before the
// leak check can name them); leaks of our own code are checked by test_render.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// Reads the pixel at a position as WorldToScreenPoint gives it. The position is cut to whole
// pixels and clamped, so a point off the screen reads the nearest edge pixel instead of memory
// outside the picture. y is used directly as the row, so the picture's first row must be the
// screen's y = 0.
Rgb At(const Picture& p, const Vec3& screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, p.width - 1);
    const int y = std::clamp(static_cast<int>(screen.y), 0, p.height - 1);
    const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

class GLRendererTest : public EngineTest {
protected:
    void SetUp() override {
        // GoogleTest still calls TearDown after a skip here, when both pointers are null;
        // resetting them is then a no-op.
        if (!GLTestDisplay::Ready()) GTEST_SKIP() << "no display and no Xvfb";
        window_ = Window::Create({.width = 270, .height = 480, .hidden = true});
        ASSERT_NE(window_, nullptr);
        gl_ = GLRenderer::Create(*window_);
        ASSERT_NE(gl_, nullptr) << (log.lines.empty() ? std::string() : log.lines.back());
        gl_->present = false;
    }
    void TearDown() override {
        // The renderer was created on the window, so it has to go while the window still exists.
        gl_.reset();
        window_.reset();
        RenderWorld::Get().ResetForTests();
    }
    MeshRenderer* Cube(const Vec3& pos, const Vec3& scale, const MaterialPtr& m) {
        auto* go = engine().CreateObject("cube");
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    std::unique_ptr<Window> window_;
    std::unique_ptr<GLRenderer> gl_;
};

TEST_F(GLRendererTest, CapturesALitShadowedSceneAtTheWindowSize) {
    auto* camGo = engine().CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 4, -10});
    camGo->transform().SetEulerAngles({20, 0, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    auto* sunGo = engine().CreateObject("sun");
    sunGo->transform().SetEulerAngles({55, 30, 0});
    Light* sun = sunGo->AddComponent<Light>();
    auto* lamp = engine().CreateObject("lamp");
    lamp->transform().SetPosition({-1.5f, 0.7f, -1.5f});
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->color = {1, 0.2f, 0.1f};
    point->range = 4;
    point->intensity = 3;

    auto floor = Material::Create("floor", ShaderKind::Lit, {0.8f, 0.8f, 0.8f});
    auto red = Material::Create("red", ShaderKind::Lit, {0.9f, 0.15f, 0.1f});
    auto blue = Material::Create("blue", ShaderKind::Lit, {0.1f, 0.3f, 0.9f});
    // One unit thick and centred at -0.5, so the floor's upper face is the plane y = 0 that the
    // sample points below rely on.
    Cube({0, -0.5f, 0}, {12, 1, 12}, floor);
    // This cube floats, spanning y = 1.5 to 2.5, so its shadow falls on the floor away from the
    // cube itself.
    Cube({0, 2, 0}, {1, 1, 1}, red);
    for (int i = 0; i < 5; ++i)
        Cube({-2.f + i, 0.4f, 3}, {0.8f, 0.8f, 0.8f}, blue);

    DrawList2D ui;
    ui.AddQuad(nullptr, {10, 10, 40, 30}, {0, 1, 0, 1});
    // The current list is a global pointer to a local variable, so it is cleared straight after
    // the frames, before any ASSERT could leave the test and leave it dangling.
    DrawList2D::SetCurrent(&ui);
    gl_->Attach(engine());
    Frames(2);
    DrawList2D::SetCurrent(nullptr);

    // Seven cubes are drawn, but those sharing a mesh and a material go out in one call: one
    // floor, one red cube and five blue ones.
    EXPECT_EQ(gl_->stats().shadowDrawCalls, 3);  // floor, red and blue batches
    const std::string path =
        (std::filesystem::temp_directory_path() / "breakin-render-test" / "shot.png").string();
    ASSERT_TRUE(gl_->CaptureScreenshot(path));
    PicturePtr shot = LoadPicture(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, window_->drawableWidth());
    EXPECT_EQ(shot->height, window_->drawableHeight());
    EXPECT_EQ(shot->width, Screen::width());

    std::set<uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out, so only visible differences
    // count as colours.
    for (size_t i = 0; i < shot->rgba.size(); i += 4)
        colours.insert(shot->rgba[i] << 16 | shot->rgba[i + 1] << 8 | shot->rgba[i + 2]);
    EXPECT_GT(colours.size(), 100u) << "the picture is (nearly) one flat colour";

    // The middle of the red cube's near face: the camera is on the -z side and the cube reaches
    // from z = -0.5 to 0.5.
    const Rgb redFace = At(*shot, cam->WorldToScreenPoint({0, 2, -0.5f}));
    EXPECT_GT(redFace.r, redFace.g + 60);
    EXPECT_GT(redFace.r, redFace.b + 60);
    // The cube made with i = 2 stands at x = 0, and its near face is at z = 3 - 0.4 = 2.6.
    const Rgb blueFace = At(*shot, cam->WorldToScreenPoint({0, 0.4f, 2.6f}));
    EXPECT_GT(blueFace.b, blueFace.r + 40);
    // The floor where the sun's ray through the red cube lands lies in its
    // shadow; open floor beside it does not.
    const Vec3 d = sun->direction();
    // Follows the sun's direction from the cube's centre at height 2 down to y = 0. d.y is
    // negative, so the factor -2 / d.y is a positive distance; with the sun pitched 55 degrees it
    // is about 2 / 0.82 = 2.4.
    const Vec3 onFloor = Vec3(0, 2, 0) + d * (-2 / d.y);
    const Rgb shadowed = At(*shot, cam->WorldToScreenPoint(onFloor));
    const Rgb open = At(*shot, cam->WorldToScreenPoint(onFloor + Vec3(-2, 0, 0)));
    // The sums add three channels, so a margin of 60 is about 20 levels in each.
    EXPECT_LT(shadowed.sum() + 60, open.sum());
    // The interface quad sits bottom-left, over everything.
    const Rgb hud = At(*shot, {25, 20, 0});
    EXPECT_EQ(hud.g, 255);
    EXPECT_LT(hud.r, 10);

    // The red point light tints the floor below it: compare with it switched off.
    const Vec3 below = cam->WorldToScreenPoint({-1.5f, 0, -1.5f});
    const Rgb withLamp = At(*shot, below);
    point->SetEnabled(false);
    Frames(1);
    Picture off;
    ASSERT_TRUE(gl_->ReadPixels(off.rgba, off.width, off.height));
    const Rgb withoutLamp = At(off, below);
    // The floor is grey, so overall brightness largely cancels out in red minus blue. What is left
    // is the tint, which a check on red alone could not tell from plain extra light.
    EXPECT_GT(withLamp.r - withLamp.b, withoutLamp.r - withoutLamp.b + 20);
}

TEST_F(GLRendererTest, HigherQualityGlowsAroundBrightThingsAndLeavesTheInterfaceAlone) {
    auto* camGo = engine().CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    auto beam = Material::Create("beam", ShaderKind::Unlit, {1, 0.9f, 0.6f});
    Cube({0, 0, 0}, {0.3f, 0.3f, 0.3f}, beam);
    DrawList2D ui;
    ui.AddQuad(nullptr, {10, 10, 40, 30}, {0, 1, 0, 1});
    // The cube ends at x = 0.15, so this point lies 0.3 units clear of its side, where only
    // spilled light can brighten the background.
    const Vec3 beside = cam->WorldToScreenPoint({0.45f, 0, -0.15f});
    int glowAt[2] = {0, 0};
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
        SCOPED_TRACE(RenderQualityName(q));
        // Destroys the old renderer before its successor is made. A plain assignment would build
        // the new one first, with both alive on the same window.
        gl_.reset();
        gl_ = GLRenderer::Create(*window_, 4, q);
        ASSERT_NE(gl_, nullptr);
        EXPECT_EQ(gl_->quality(), q);
        gl_->present = false;
        DrawList2D::SetCurrent(&ui);
        gl_->Render();
        gl_->Render();
        DrawList2D::SetCurrent(nullptr);
        Picture p;
        ASSERT_TRUE(gl_->ReadPixels(p.rgba, p.width, p.height));
        // The comparison serves as the index: 0 holds the low quality result and 1 the high one.
        glowAt[q == RenderQuality::High] = At(p, beside).sum();
        const Rgb hud = At(p, {25, 20, 0});
        EXPECT_EQ(hud.g, 255);
        EXPECT_LT(hud.r + hud.b, 10) << "the glow is the world's, not the interface's";
        // GL records errors silently until asked, so this catches a bad call anywhere in the two
        // frames even when the picture looks right.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_GT(glowAt[1], glowAt[0] + 15) << "no glow round the beam";
}

TEST_F(GLRendererTest, ScreenshotBeforeAnyFrameFailsCleanly) {
    EXPECT_FALSE(gl_->CaptureScreenshot("never.png"));
    EXPECT_TRUE(log.Contains("nothing has been drawn yet"));
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

}  // namespace

namespace {

// The window pumps SDL events in the engine's input phase: every event
// reaches the handler, quit stops the engine, the drawable size reaches
// Screen (and the next capture), F11 toggles full screen.
TEST_F(GLRendererTest, WindowForwardsEventsAndFollowsItsSize) {
    window_->Attach(engine());
    gl_->Attach(engine());
    std::vector<Uint32> seen;
    // The handler is static and captures a local by reference, so it is taken off again at the end
    // of the test, before seen is destroyed.
    Window::SetEventHandler([&](const SDL_Event& e) { seen.push_back(e.type); });

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    // SDL copies the event into its queue, which is why the same variable can be changed and
    // pushed again for F11.
    SDL_PushEvent(&key);
    Frames(1);
    // The window system may send events of its own, so the key is searched for rather than
    // expected to be the only entry.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_KEYDOWN)), seen.end());
    EXPECT_FALSE(engine().quitRequested());

    SDL_SetWindowSize(window_->sdl(), 300, 400);
    // Resizing is asynchronous, so frames are pumped until the new width arrives, for at most 500
    // * 10 ms = 5 s of waiting.
    for (int i = 0; i < 500 && Screen::width() != 300; ++i) {  // the X server replies
        SDL_Delay(10);
        Frames(1);
    }
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 400);
    // Gives the renderer a full frame at the new size before its pixels are read.
    Frames(1);
    Picture p;
    ASSERT_TRUE(gl_->ReadPixels(p.rgba, p.width, p.height));
    EXPECT_EQ(p.width, 300);
    EXPECT_EQ(p.height, 400);

    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    Frames(1);
    EXPECT_TRUE(window_->fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    // The earlier key press left this false, so it is the quit event that sets it.
    EXPECT_TRUE(engine().quitRequested());
    Window::SetEventHandler(nullptr);
}

}  // namespace
