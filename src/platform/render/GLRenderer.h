#pragma once
// OpenGL 3.3 core back end. Draws each frame's plan into an off-screen
// multisampled buffer, resolves it, and shows it in the window; screenshots
// read the resolved picture, so they work for hidden windows too.
//
// GPU copies follow the CPU side: meshes and pictures are uploaded on first
// use and again when their version moves on; each batch has one instance
// buffer that takes only the slots marked since the last frame.
#include "platform/render/GLHeaders.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/GLProgram.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"

namespace platform {

class Window;
class Mesh;

class GLRenderer : public Renderer {
public:
    // Null, with one error line, when GL 3.3 or the shaders are not there.
    // High quality multisamples with msaaSamples; Auto picks by the driver.
    [[nodiscard]] static std::unique_ptr<GLRenderer> Create(
        Window& window, int msaaSamples = 4, RenderQuality quality = RenderQuality::Auto);
    RenderQuality quality() const { return quality_; }
    ~GLRenderer() override;

    [[nodiscard]] bool CaptureScreenshot(const std::string& path) override;
    bool headless() const override { return false; }

    // The last frame as RGBA rows, bottom row first; false when none yet.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // Present after drawing (off for benchmarks that time only the CPU side).
    bool present = true;
    // Drawn over the interface into the same picture, so screenshots hold it
    // (the development overlays); unset in a normal run.
    std::function<void(int width, int height)> overlayPass;

protected:
    void Execute(const FramePlan& plan, RenderStats& stats) override;

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        size_t vboCapacity = 0, iboCapacity = 0;  // bytes of storage
        GLsizei indexCount = 0;
    };
    struct GpuBatch {
        GLuint vao = 0, instances = 0;
        size_t capacity = 0;
        GLuint meshVbo = 0;
        uint64_t frame = 0;  // frame it was last fully uploaded in
    };
    struct GpuTexture {
        std::weak_ptr<Picture> picture;
        uint64_t version = 0;
        GLuint id = 0;
    };

    explicit GLRenderer(Window& window) : window_(window) {}
    bool Init(int msaaSamples, RenderQuality quality);
    bool EnsureTargets(int w, int h);
    void FreeTargets();
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    GpuBatch& BatchFor(const Batch& b);
    GLuint TextureFor(const PicturePtr& picture, GLuint fallback);
    void UploadBatches(RenderStats& stats);
    void DrawShadowMap(const FramePlan& plan);
    void DrawPass(const FramePlan& plan, const CameraPass& pass);
    void DrawUi(const DrawList2D& ui, int w, int h);
    // Adds the blurred bright parts of the drawn frame back onto `target`.
    void DrawGlow(GLuint target, int w, int h);
    void ApplyState(const RenderState& s, bool cull);
    void SetLights(const FramePlan& plan, const CameraPass& pass);
    void PurgeStale();

    Window& window_;
    GLProgram mesh_, shadow_, dynamic_, background_, ui_, glow_;
    int samples_ = 0;
    RenderQuality quality_ = RenderQuality::High;
    int targetW_ = 0, targetH_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;  // resolved (or the only one without MSAA)
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // Glow at a quarter of the frame: two targets the blur goes back and forth in.
    GLuint glowFbo_[2] = {0, 0}, glowTex_[2] = {0, 0};
    int glowW_ = 0, glowH_ = 0;
    int shadowSize_ = 0;
    GLuint emptyVao_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    size_t dynVboCapacity_ = 0, dynIboCapacity_ = 0, uiVboCapacity_ = 0, uiIboCapacity_ = 0;
    GLuint white_ = 0, softDot_ = 0;
    bool haveFrame_ = false;
    uint64_t frameNo_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuBatch> batches_;
    std::unordered_map<const Picture*, GpuTexture> textures_;
    std::vector<std::pair<uint32_t, uint32_t>> runs_;
};

}  // namespace platform
