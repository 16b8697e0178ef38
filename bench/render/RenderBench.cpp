// Frame cost of a 128 x 128 grid of cubes of one material (16,384 instances,
// the densest breakable wall) with the null renderer and with the GL
// renderer on a hidden window, and the cost of taking 50 cubes out of that
// batch in one frame. Counters give the draw calls of a frame.
//
// The GL figures time preparing and submitting a frame on the CPU; the GPU
// (Mesa's software rasteriser under Xvfb) finishes its work outside the
// timed region. Run with a display, e.g. under Xvfb: DISPLAY=:99.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

constexpr int kSide = 128;

struct Scene {
    Engine engine{std::make_unique<VirtualClock>(), {.fixedFrameDelta = 1.0 / 60}};
    std::vector<MeshRenderer*> cubes;
    MaterialPtr material = Material::Create("wall", ShaderKind::Lit, {0.8f, 0.7f, 0.5f});

    Scene() {
        Log::SetEcho(false);
        Screen::SetSize(540, 960);
        auto* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -120});
        cam->AddComponent<Camera>();
        auto* sun = engine.CreateObject("sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        auto* grid = engine.CreateObject("grid");
        cubes.reserve(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                auto* go = engine.CreateObject("cube", &grid->transform());
                go->transform().SetLocalPosition({x - kSide / 2.f, y - kSide / 2.f, 0});
                go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
                auto* r = go->AddComponent<MeshRenderer>();
                r->SetSharedMaterial(material);  // casts shadows: the worst case
                cubes.push_back(r);
            }
    }
    ~Scene() { RenderWorld::Get().ResetForTests(); }
};

void Report(benchmark::State& state, const Renderer& r) {
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["shadowDraws"] = r.stats().shadowDrawCalls;
    state.counters["instances"] = r.stats().instancesDrawn;
}

// ---- null renderer ----------------------------------------------------------------

void BM_Frame16k_Null(benchmark::State& state) {
    Scene s;
    NullRenderer r;
    r.Render();  // first upload out of the way
    for (auto _ : state)
        r.Render();
    Report(state, r);
}
BENCHMARK(BM_Frame16k_Null)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Takes 50 cubes out (as destroying them does) and draws the frame.
template <class R>
void Remove50(benchmark::State& state, R& r, Scene& s, bool wholeFrame) {
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i)
            s.cubes[(next + i * 331) % s.cubes.size()]->SetEnabled(false);
        if (wholeFrame) r.Render();
        state.PauseTiming();
        if (!wholeFrame) r.Render();
        for (int i = 0; i < 50; ++i)
            s.cubes[(next + i * 331) % s.cubes.size()]->SetEnabled(true);
        r.Render();
        if constexpr (std::is_same_v<R, GLRenderer>) glFinish();
        next += 50;
        state.ResumeTiming();
    }
}

void BM_Remove50_Null(benchmark::State& state) {
    Scene s;
    NullRenderer r;
    r.Render();
    Remove50(state, r, s, false);
}
BENCHMARK(BM_Remove50_Null)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_Remove50AndFrame_Null(benchmark::State& state) {
    Scene s;
    NullRenderer r;
    r.Render();
    Remove50(state, r, s, true);
    state.counters["uploaded"] = static_cast<double>(r.stats().instancesUploaded);
}
BENCHMARK(BM_Remove50AndFrame_Null)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// ---- GL renderer -----------------------------------------------------------------------

// One hidden window for every GL run (made on first use, kept to the end).
struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderer> renderer;
    static Gl& Get() {
        static Gl gl;
        return gl;
    }
    Gl() {
        if (!DisplayAvailable()) return;
        window = Window::Create({.vsync = false, .hidden = true});
        if (window) renderer = GLRenderer::Create(*window);
        if (renderer) renderer->present = false;
    }
    ~Gl() {
        renderer.reset();
        window.reset();
    }
};

void BM_Frame16k_GL(benchmark::State& state) {
    Gl& gl = Gl::Get();
    if (!gl.renderer) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    Scene s;
    gl.renderer->Render();
    glFinish();
    for (auto _ : state) {
        gl.renderer->Render();
        state.PauseTiming();
        glFinish();  // the rasteriser's work is not the CPU cost of the frame
        state.ResumeTiming();
    }
    Report(state, *gl.renderer);
}
BENCHMARK(BM_Frame16k_GL)->Unit(benchmark::kMicrosecond)->Repetitions(5)->Iterations(200);

void BM_Remove50AndFrame_GL(benchmark::State& state) {
    Gl& gl = Gl::Get();
    if (!gl.renderer) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    Scene s;
    gl.renderer->Render();
    glFinish();
    Remove50(state, *gl.renderer, s, true);
    state.counters["uploaded"] = static_cast<double>(gl.renderer->stats().instancesUploaded);
}
BENCHMARK(BM_Remove50AndFrame_GL)->Unit(benchmark::kMicrosecond)->Repetitions(5)->Iterations(100);

// The frame at each drawing quality, the wall in a patterned material. The
// CPU cost (the figure the frame budget counts) and, in "withGpu", the time
// until the software rasteriser has drawn it too, which is where the
// surface detail and multisampling of the higher quality cost.
struct GlAt {
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderer> renderer;
    static GlAt& Get(RenderQuality q) {
        static GlAt low(RenderQuality::Low), high(RenderQuality::High);
        return q == RenderQuality::Low ? low : high;
    }
    explicit GlAt(RenderQuality q) {
        if (!DisplayAvailable()) return;
        window = Window::Create({.vsync = false, .hidden = true});
        if (window) renderer = GLRenderer::Create(*window, 4, q);
        if (renderer) renderer->present = false;
    }
    ~GlAt() {
        renderer.reset();
        window.reset();
    }
};

void BM_Frame16k_GL_Quality(benchmark::State& state) {
    const RenderQuality q = state.range(0) == 0 ? RenderQuality::Low : RenderQuality::High;
    const bool withGpu = state.range(1) != 0;
    GlAt& gl = GlAt::Get(q);
    if (!gl.renderer) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    gl.window->MakeCurrent();
    Scene s;
    s.material->SetInt("_Pattern", 8);  // brick
    gl.renderer->Render();
    glFinish();
    for (auto _ : state) {
        gl.renderer->Render();
        if (withGpu) {
            glFinish();
        } else {
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(RenderQualityName(q)) + (withGpu ? " cpu+gpu" : " cpu"));
    Report(state, *gl.renderer);
}
BENCHMARK(BM_Frame16k_GL_Quality)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
