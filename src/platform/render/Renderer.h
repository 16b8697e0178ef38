#pragma once
// The drawing side of a frame, shared by both back ends: bring batches up to
// date, cull batches and drawables against every camera's frustum, build the
// per-frame geometry, sort, set up lights and the shadow map, and hand the
// resulting plan to the back end. GLRenderer draws the plan with OpenGL;
// NullRenderer draws nothing but does all the CPU work of the 3D view and
// counts the same draw calls, so headless runs see the same visibility; the
// interface overlay it neither builds nor counts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class Batch;
class Engine;

struct RenderStats {
    int drawCalls = 0;        // every draw of the frame, shadow and interface ones included
    int shadowDrawCalls = 0;  // of which into the shadow map
    int uiDrawCalls = 0;      // of which for the interface overlay
    int cameras = 0;
    int batchesDrawn = 0;
    int batchesCulled = 0;
    int instancesDrawn = 0;
    int drawablesDrawn = 0;
    int drawablesCulled = 0;
    size_t instancesUploaded = 0;  // instance slots sent to the GPU this frame
    int instanceUploads = 0;       // pieces they were sent in
};

struct DrawItem {
    enum class Kind : uint8_t {
        Batch,     // every instance of a batch, one instanced call
        Instance,  // one instance of a sorted (transparent) batch
        Dynamic    // a range of the pass's per-frame geometry
    };
    Kind kind = Kind::Batch;
    const Batch* batch = nullptr;
    uint32_t instance = 0;
    const Material* material = nullptr;
    PicturePtr texture;  // dynamic items: replaces the material's picture when set
    uint32_t firstIndex = 0, indexCount = 0;
    int queue = 2000;
    int sortingOrder = 0;
    float distance = 0;  // view depth of the bounds centre
    bool receiveShadows = true;
};

struct CameraPass {
    const Camera* camera = nullptr;
    Rect viewport;  // window pixels
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    CameraClearFlags clear = CameraClearFlags::Gradient;
    Color top, bottom;
    std::vector<DrawItem> items;  // in drawing order
    DynamicGeometry geometry;
};

constexpr int kMaxPointLights = 8;

struct LightSetup {
    Color ambientSky, ambientGround;
    bool hasDirectional = false;
    Vec3 direction{0, -1, 0};  // travel direction
    Vec3 directionalColor{0};  // linear colour * intensity
    bool shadows = false;
    float shadowStrength = 0;
    Mat4 shadowViewProjection{1};
    int pointCount = 0;
    Vec3 pointPosition[kMaxPointLights];
    Vec3 pointColor[kMaxPointLights];  // linear colour * intensity
    float pointRange[kMaxPointLights] = {};
};

struct FramePlan {
    int width = 0, height = 0;
    LightSetup lights;
    std::vector<const Batch*> shadowCasters;
    std::vector<CameraPass> passes;
    const DrawList2D* ui = nullptr;
    float exposure = 1;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer made last that still exists, or null.
    static Renderer* Current();

    // Draws every frame in the engine's Render phase.
    void Attach(Engine& engine);
    void Detach();

    // One frame: plan, then draw.
    void Render();

    // Writes the last drawn frame (3D view and interface) as a PNG.
    [[nodiscard]] virtual bool CaptureScreenshot(const std::string& path) = 0;
    virtual bool headless() const = 0;

    const RenderStats& stats() const { return stats_; }
    const FramePlan& lastPlan() const { return plan_; }
    uint64_t framesRendered() const { return frames_; }
    int shadowMapSize = 2048;

protected:
    // Draws the plan; stats already hold the planned counts.
    virtual void Execute(const FramePlan& plan, RenderStats& stats) = 0;

private:
    void BuildPlan();
    void SetupLights(const CameraPass* mainPass);
    FramePlan plan_;
    RenderStats stats_;
    uint64_t frames_ = 0;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

// Linear-light value of an sRGB colour component (as the shaders use).
float SrgbToLinear(float c);

}  // namespace platform
