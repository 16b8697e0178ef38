/*
 * Draws a FramePlan with OpenGL: changed instance data is sent first, then the shadow map is
 * drawn, then the camera passes, glow and interface go into an off-screen target that is finally
 * copied to the window. GPU copies of meshes, textures and batches are made on demand and kept in
 * maps; a weak pointer and a version tell when a mesh or texture copy is out of date. Create runs
 * Init before anyone can call Execute, and the calls here need the window's GL context to be
 * current. Many helpers change GL bindings, so the order of binds in the draw methods matters.
 */
#include "platform/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/GLShaderSources.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/PictureIO.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Window.h"

namespace platform {

namespace {

// One interleaved vertex as it lies in a mesh's buffer: 12 bytes of position, 12 of normal and 8
// of uv make the 32-byte stride used by BindMeshAttributes.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};
// These structs are copied to the GPU byte for byte, so padding or a new field would shift what
// the shaders read. An instance, for example, is a 64-byte matrix, a 16-byte colour and one 4-byte
// float, 84 in all.
static_assert(sizeof(MeshVertex) == 32);
static_assert(sizeof(InstanceData) == 84);
static_assert(sizeof(DynamicVertex) == 24);
static_assert(sizeof(UIVertex) == 20);

GLenum ToGL(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the cases above.
    return GL_ONE;
}

// While a buffer is bound, GL takes its pointer arguments as byte offsets into that buffer; this
// makes the cast in one place.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Makes a repeating RGBA texture and leaves it bound on the active texture unit, replacing
// whatever was bound there. Callers must pick the unit beforehand.
GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool linear) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (linear) {
        // The trilinear filter below needs the full mipmap chain; without it the texture would
        // count as incomplete and could not be sampled properly.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, and this branch makes none, so the filter
        // has to be set even for plain nearest sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return t;
}

// Converts the three colour channels from sRGB to linear light and drops alpha.
Vec3 Linear(const Color& c) {
    return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)};
}

// Mesa runs GL on a thread of its own (see Window::Create). A call that
// carries more data than one of its queued commands holds makes the game
// thread wait for that thread, then run everything still queued itself (the
// frame's vertex work included). Data goes over in pieces that fit, so the
// game thread only copies them into the queue.
constexpr size_t kUploadPiece = 4096;

// Writes into storage that must already be large enough. 10000 bytes go over as 4096, 4096 and
// 1808; zero bytes make no call at all.
void Upload(GLenum target, size_t offset, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t done = 0; done < bytes; done += kUploadPiece)
        glBufferSubData(target, static_cast<GLintptr>(offset + done),
                        static_cast<GLsizeiptr>(std::min(kUploadPiece, bytes - done)), p + done);
}

// Fills the buffer bound to target with bytes, growing its storage (with
// room to spare, never shrinking) when they do not fit.
void Stream(GLenum target, size_t& capacity, const void* data, size_t bytes, GLenum usage) {
    if (bytes > capacity) {
        // 10000 bytes reserve 15000, while 2000 would give 3000 and are raised to the minimum of
        // 4096. The spare half keeps data that grows a little every frame from reallocating each
        // time.
        capacity = std::max<size_t>(4096, bytes + bytes / 2);
        // New storage drops the old contents, which costs nothing here because the whole data is
        // written from offset 0 right after. The buffer keeps its name, so vertex arrays that
        // refer to it stay valid.
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    }
    Upload(target, 0, data, bytes);
}

}  // namespace

// Returns null when Init fails; the reason has been logged by then.
std::unique_ptr<GLRenderer> GLRenderer::Create(Window& window, int msaaSamples,
                                               RenderQuality quality) {
    std::unique_ptr<GLRenderer> r(new GLRenderer(window));
    if (!r->Init(msaaSamples, quality)) return nullptr;
    return r;
}

// Loads the GL functions, builds the programs, settles quality and sample count, then makes the
// shared textures and vertex arrays. Programs come before quality because the detail setting is a
// uniform of the mesh program. Frame targets are left to EnsureTargets, which knows the window
// size.
bool GLRenderer::Init(int msaaSamples, RenderQuality quality) {
#ifndef BREAKIN_GLES
    // Lets GLEW fetch entry points on a core context, where the old extension string it would
    // otherwise rely on is gone.
    glewExperimental = GL_TRUE;
    const GLenum err = glewInit();
    while (glGetError() != GL_NO_ERROR) {
    }  // GLEW trips an error on core contexts
    // GL itself loads before GLEW looks at GLX; a missing GLX display only
    // costs the GLX extensions, which nothing here uses.
    const bool loaded = err == GLEW_OK || err == GLEW_ERROR_NO_GLX_DISPLAY;
    if (!loaded || !GLEW_VERSION_3_3) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        Log::Error(std::string("GL: OpenGL 3.3 is not available (") +
                   (loaded ? (version ? version : "no version")
                           : reinterpret_cast<const char*>(glewGetErrorString(err))) +
                   ")");
        return false;
    }
#endif
    // The chain stops at the first program that does not build, so one bad shader gives one error
    // line.
    if (!mesh_.Build("mesh", glsl::kMeshVS, glsl::kMeshFS) ||
        !shadow_.Build("shadow", glsl::kShadowVS, glsl::kShadowFS) ||
        !dynamic_.Build("dynamic", glsl::kDynamicVS, glsl::kDynamicFS) ||
        !background_.Build("background", glsl::kBackgroundVS, glsl::kBackgroundFS) ||
        !ui_.Build("ui", glsl::kUiVS, glsl::kUiFS) ||
        !glow_.Build("glow", glsl::kGlowVS, glsl::kGlowFS))
        return false;
    // A sampler uniform holds a texture unit number and belongs to its program, so setting it once
    // is enough. Pictures use unit 0 in every program; the shadow map has unit 1 to itself.
    glow_.Use();
    glow_.Set("uTex", 0);
    mesh_.Use();
    mesh_.Set("uTex", 0);
    mesh_.Set("uShadowMap", 1);
    dynamic_.Use();
    dynamic_.Set("uTex", 0);
    ui_.Use();
    ui_.Set("uTex", 0);

    const char* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The requested quality may depend on the driver's name, so quality_ holds the resolved value
    // and later code must test that, not the argument.
    quality_ = ResolveRenderQuality(quality, driver ? driver : "");
    Log::Info(fmt::format("GL: {} ({}), {} quality", driver ? driver : "unknown renderer",
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          RenderQualityName(quality_)));
    mesh_.Use();
    mesh_.Set("uDetail", quality_ == RenderQuality::High ? 1 : 0);
    if (quality_ == RenderQuality::Low) msaaSamples = 0;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 16 samples on a driver that allows 8 becomes 8, and a negative one becomes 0.
    samples_ = std::clamp(msaaSamples, 0, static_cast<int>(maxSamples));
    // One sample looks the same as none, so it is treated as none, which avoids a second target
    // and a resolve.
    if (samples_ == 1) samples_ = 0;

    // A single white texel, bound wherever a material or interface command has no usable picture,
    // so the shaders always have a texture to sample.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);
    // A soft round dot for particles without a picture.
    constexpr int kDot = 64;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Pixel centres mapped to -1..1: column 0 gives about -0.98 and column 63 about 0.98,
            // which keeps the dot symmetric.
            const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Falls from the centre to zero at the circle's edge; in the corners d is about 1.39
            // and the clamp keeps alpha from going negative.
            const float a = std::clamp(1.f - d, 0.f, 1.f);
            uint8_t* p = &dot[(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The power thins the rim: halfway out, a is 0.5 and alpha becomes 84 instead of 127.
            p[3] = static_cast<uint8_t>(std::pow(a, 1.6f) * 255.f);
        }
    softDot_ = MakeTexture(kDot, kDot, dot.data(), true);

    // A core context refuses to draw without a vertex array. This one has no attributes and serves
    // the full-screen triangles of the background and the glow.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenBuffers(1, &dynIbo_);
    // The vertex array remembers the element buffer binding, while each attribute remembers the
    // array buffer bound when its pointer was set. Both buffers must therefore be bound before the
    // pointers below.
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          Offset(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          Offset(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(2);
    // The four colour bytes starting at r are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex),
                          Offset(offsetof(DynamicVertex, r)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          Offset(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          Offset(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                          Offset(offsetof(UIVertex, r)));
    // Unbound so that a later element buffer bind cannot change the interface's vertex array.
    glBindVertexArray(0);

    // Only the names are made here; DrawShadowMap gives the texture its storage when it first runs
    // and whenever the size changes.
    glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
    // A stray error here (drivers differ in what they flag) is worth a line,
    // not a refusal to draw.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        Log::Warning("GL: error " + std::to_string(e) + " while setting up the renderer");
    return true;
}

// Frees the GL objects held by the maps and the fixed ones made in Init. The GL context must still
// be current at this point.
GLRenderer::~GLRenderer() {
    FreeTargets();
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, b] : batches_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.instances);
    }
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    // Batches still alive must send everything to whichever back end comes next.
    for (const auto& b : RenderWorld::Get().batches())
        b->allDirty = true;
    GLuint vaos[] = {emptyVao_, dynVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {dynVbo_, dynIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, bufs);
    GLuint texs[] = {white_, softDot_, shadowTex_};
    glDeleteTextures(3, texs);
    glDeleteFramebuffers(1, &shadowFbo_);
}

// Returns to the state before any target was made, so it can be called repeatedly; GL ignores the
// name 0 when deleting. Clearing haveFrame_ makes ReadPixels refuse until another frame is
// finished, and the zeroed glow size makes DrawGlow rebuild its textures.
void GLRenderer::FreeTargets() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[] = {msColor_, msDepth_, depth_};
    glDeleteRenderbuffers(3, rbs);
    if (color_) glDeleteTextures(1, &color_);
    msFbo_ = fbo_ = msColor_ = msDepth_ = depth_ = color_ = 0;
    if (glowFbo_[0]) glDeleteFramebuffers(2, glowFbo_);
    if (glowTex_[0]) glDeleteTextures(2, glowTex_);
    glowFbo_[0] = glowFbo_[1] = glowTex_[0] = glowTex_[1] = 0;
    glowW_ = glowH_ = 0;
    targetW_ = targetH_ = 0;
    haveFrame_ = false;
}

// Makes the off-screen frame for a size of w by h, and does nothing when it already exists at that
// size. fbo_ is the single-sample frame that is shown and read back; msFbo_ exists only with
// multisampling and is resolved into fbo_.
bool GLRenderer::EnsureTargets(int w, int h) {
    if (w == targetW_ && h == targetH_ && fbo_) return true;
    FreeTargets();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples_ > 0) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        // Colour and depth need the same sample count or the framebuffer is not complete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Drop multisampling rather than draw nothing.
            Log::Warning("GL: multisampled target not available; drawing without it");
            glDeleteFramebuffers(1, &msFbo_);
            GLuint rbs[] = {msColor_, msDepth_};
            glDeleteRenderbuffers(2, rbs);
            msFbo_ = msColor_ = msDepth_ = 0;
            // Remembered for good, so the next resize does not try and warn again.
            samples_ = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("GL: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                   " frame buffer");
        // The stored size goes back to zero as well, so the next frame tries again from the start.
        FreeTargets();
        return false;
    }
    targetW_ = w;
    targetH_ = h;
    return true;
}

// Position, normal and uv of the bound mesh buffer, as locations 0, 1, 2.
static void BindMeshAttributes() {
    // The pointers are recorded in the vertex array bound by the caller and refer to the array
    // buffer bound at that moment. MeshFor and BatchFor share this so that single and instanced
    // draws read the mesh in the same way.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, uv)));
}

// Finds or makes the GPU copy of a mesh and refills it when the mesh's version has moved on. It
// may leave no vertex array bound, so callers must bind theirs afterwards.
GLRenderer::GpuMesh& GLRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.mesh.lock() != mesh) g.version = 0;  // a new mesh at a reused address
    // The names and the vertex array are made once per entry. Later refills reuse the same
    // buffers, so the array need not be set up again.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        BindMeshAttributes();
        glBindVertexArray(0);
    }
    if (g.version != mesh->version()) {
        g.mesh = mesh;
        g.version = mesh->version();
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& uv = mesh->uv();
        std::vector<Vec3> computed;
        // Without one normal per vertex, normals are computed on a copy, leaving the caller's mesh
        // as it was.
        if (n.size() != v.size()) {
            Mesh tmp(*mesh);
            tmp.RecalculateNormals();
            computed = tmp.normals();
        }
        const std::vector<Vec3>& normals = computed.empty() ? n : computed;
        std::vector<MeshVertex> data(v.size());
        // Texture coordinates that do not match the vertex count are replaced by zero for the
        // whole mesh, which avoids reading past the end of a shorter list.
        for (size_t i = 0; i < v.size(); ++i)
            data[i] = {v[i], normals[i], uv.size() == v.size() ? uv[i] : Vec2(0)};
        // The element buffer binding is stored in the current vertex array, so binding g.ibo below
        // with another one active would swap that one's indices.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        Stream(GL_ARRAY_BUFFER, g.vboCapacity, data.data(), data.size() * sizeof(MeshVertex),
               GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const auto& t = mesh->triangles();
        Stream(GL_ELEMENT_ARRAY_BUFFER, g.iboCapacity, t.data(), t.size() * sizeof(int32_t),
               GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(t.size());
    }
    return g;
}

// Finds or makes the vertex array that joins a mesh's buffers with the batch's own instance
// buffer. It does not fill the instances; UploadBatches does that.
GLRenderer::GpuBatch& GLRenderer::BatchFor(const Batch& b) {
    GpuBatch& g = batches_[b.id];
    GpuMesh& m = MeshFor(b.mesh);
    // When the batch's mesh has a different vertex buffer, the array is pointed at the new one;
    // the instance buffer and its contents are kept.
    if (!g.vao || g.meshVbo != m.vbo) {
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.instances);
        }
        g.meshVbo = m.vbo;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        BindMeshAttributes();
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        // A matrix attribute takes one location per column, here 3 to 6, with column 2 starting 32
        // bytes into the matrix. Divisor 1 moves to the next value once per instance instead of
        // once per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(offsetof(InstanceData, model) + sizeof(Vec4) * c));
            glVertexAttribDivisor(3 + c, 1);
        }
        // Colour at 7 and neighbours at 8 must agree with the constant attributes DrawPass sets
        // when it draws a single instance.
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(offsetof(InstanceData, color)));
        glVertexAttribDivisor(7, 1);
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(offsetof(InstanceData, neighbours)));
        glVertexAttribDivisor(8, 1);
        glBindVertexArray(0);
    }
    return g;
}

// Returns the texture of a picture, uploading it when it is new or its version has changed. The
// fallback is used for a null or empty picture and for one with too few bytes, since GL would read
// past the end of those; a 2x2 picture needs 16. An upload changes the binding of the active unit.
GLuint GLRenderer::TextureFor(const PicturePtr& pic, GLuint fallback) {
    if (!pic || pic->width <= 0 || pic->height <= 0 ||
        pic->rgba.size() < static_cast<size_t>(pic->width) * pic->height * 4)
        return fallback;
    GpuTexture& t = textures_[pic.get()];
    // A new entry has an empty weak pointer and so counts as changed. The pointer test also
    // catches a different picture that was given the address of a deleted one.
    if (t.picture.lock() != pic || t.version != pic->version) {
        if (t.id) glDeleteTextures(1, &t.id);
        t.id = MakeTexture(pic->width, pic->height, pic->rgba.data(), pic->linearFilter);
        t.picture = pic;
        t.version = pic->version;
    }
    return t.id;
}

// Sends changed instances to the GPU. The callback receives either a range of instances or a
// request for the whole batch, and g.frame records the frame in which a batch was last sent whole.
void GLRenderer::UploadBatches(RenderStats& stats) {
    ConsumeBatchUploads(stats, runs_, [&](Batch& b, uint32_t first, uint32_t count, bool all) {
        GpuBatch& g = BatchFor(b);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        if (b.size() > g.capacity) {
            // Counted in instances: 10 reserve 64, and 100 reserve 150.
            g.capacity = std::max<size_t>(64, b.size() + b.size() / 2);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(g.capacity * sizeof(InstanceData)), nullptr,
                         GL_DYNAMIC_DRAW);
            // The new storage is empty, so a range alone would leave the other instances
            // undefined.
            all = true;
        }
        if (all) {
            // One full upload per frame already holds the current data.
            if (g.frame == frameNo_) return;
            Upload(GL_ARRAY_BUFFER, 0, b.instances.data(), b.size() * sizeof(InstanceData));
            g.frame = frameNo_;
            return;
        }
        if (g.frame == frameNo_) return;  // already sent whole this frame
        // Offsets are in bytes: a range starting at instance 3 begins at 252.
        Upload(GL_ARRAY_BUFFER, first * sizeof(InstanceData), b.instances.data() + first,
               count * sizeof(InstanceData));
    });
}

void GLRenderer::ApplyState(const RenderState& s, bool cull) {
    if (s.blends()) {
        glEnable(GL_BLEND);
        // Colour uses the material's factors, but alpha builds up as coverage whatever they are:
        // 0.5 drawn over 0.5 gives 0.75.
        glBlendFuncSeparate(ToGL(s.src), ToGL(s.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Draws the shadow casters' depth as seen from the light. It leaves shadowFbo_ and a square
// viewport bound, so Execute has to bind the frame target and set the viewport again.
void GLRenderer::DrawShadowMap(const FramePlan& plan) {
    if (shadowSize_ != shadowMapSize) {
        shadowSize_ = shadowMapSize;
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        // 24-bit depth from unsigned ints: the one form OpenGL ES accepts too.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the shader's lookup return the result of a depth comparison instead of the depth
        // itself; with linear filtering, neighbouring results are blended and shadow edges soften.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // The framebuffer has no colour attachment, so colour output and reading are switched off.
        // Both settings belong to the framebuffer and need no repeating each frame.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Scissor and depth mask also apply to glClear; left over from earlier drawing, they could
    // keep parts of the old depths.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 3.f);
    shadow_.Use();
    shadow_.Set("uViewProj", plan.lights.shadowViewProjection);
    for (const Batch* b : plan.shadowCasters) {
        GpuBatch& g = BatchFor(*b);
        const GpuMesh& m = MeshFor(b->mesh);
        glBindVertexArray(g.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b->size()));
    }
    // Switched off again, or the depths in the camera passes would be shifted too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sends what the mesh shader needs once per pass. Uniforms go to the program in use, so mesh_ must
// be current, as DrawPass makes sure.
void GLRenderer::SetLights(const FramePlan& plan, const CameraPass& pass) {
    const LightSetup& L = plan.lights;
    GLProgram& p = mesh_;
    p.Set("uViewProj", pass.viewProjection);
    p.Set("uCameraPos", pass.position);
    p.Set("uAmbientSky", Vec3(L.ambientSky.r, L.ambientSky.g, L.ambientSky.b));
    p.Set("uAmbientGround", Vec3(L.ambientGround.r, L.ambientGround.g, L.ambientGround.b));
    p.Set("uHasSun", L.hasDirectional ? 1 : 0);
    p.Set("uSunDir", L.direction);
    p.Set("uSunColor", L.directionalColor);
    p.Set("uShadowStrength", L.shadowStrength);
    p.Set("uShadowVP", L.shadowViewProjection);
    if (L.shadows) {
        const Mat4& m = L.shadowViewProjection;
        // In an orthographic projection the x row has length 2 / width, so this recovers the width
        // the map covers. A length of 0.05 gives 40 units; on a 2048 map a texel is then about
        // 0.02 units and the bias about 0.03. The lower limit avoids dividing by zero.
        const float width = 2.f / std::max(glm::length(Vec3(m[0][0], m[1][0], m[2][0])), 1e-9f);
        p.Set("uShadowTexel", 1.f / static_cast<float>(shadowSize_));
        p.Set("uNormalBias", width / static_cast<float>(shadowSize_) * 1.5f);
    }
    p.Set("uPointCount", L.pointCount);
    // With no lights the arrays are left alone and the count of zero is what the shader gets.
    if (L.pointCount > 0) {
        glUniform3fv(p.Location("uPointPos"), L.pointCount, &L.pointPosition[0].x);
        glUniform3fv(p.Location("uPointColor"), L.pointCount, &L.pointColor[0].x);
        glUniform1fv(p.Location("uPointRange"), L.pointCount, L.pointRange);
    }
    p.Set("uExposure", plan.exposure);
    // Asks for at most 8 boxes near the camera, the size of the two arrays below; raising one
    // means raising the other, and the shader's arrays as well.
    const std::vector<Bounds> boxes =
        ContactShadow::Nearest(RenderWorld::Get().occluders(), pass.position, pass.forward, 8);
    Vec3 centres[8], halves[8];
    // Split into two arrays because centres and half sizes are separate uniforms.
    for (size_t i = 0; i < boxes.size(); ++i) {
        centres[i] = boxes[i].center;
        halves[i] = boxes[i].extents;
    }
    const auto count = static_cast<GLsizei>(boxes.size());
    p.Set("uOccluderCount", static_cast<int>(count));
    if (count > 0) {
        glUniform3fv(p.Location("uOccluderCentre"), count, &centres[0].x);
        glUniform3fv(p.Location("uOccluderHalf"), count, &halves[0].x);
    }
}

// Draws one camera's view into its part of the frame: clears as the camera asks, then draws the
// items in the order the plan gives, switching program and material only when they change.
void GLRenderer::DrawPass(const FramePlan& plan, const CameraPass& pass) {
    const auto vx = static_cast<GLint>(std::lround(pass.viewport.x));
    const auto vy = static_cast<GLint>(std::lround(pass.viewport.y));
    const auto vw = static_cast<GLsizei>(std::lround(pass.viewport.width));
    const auto vh = static_cast<GLsizei>(std::lround(pass.viewport.height));
    // Rounding can shrink a thin viewport to nothing, and then there is nothing to draw.
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear, but the scissor does, so one camera's clear leaves the
    // rest of the frame alone.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case CameraClearFlags::Gradient:
            // Colour needs no clearing because the full-screen triangle covers it. With the depth
            // test off the triangle writes no depth, so the scene starts from cleared depths.
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            background_.Use();
            background_.Set("uTop", Vec3(pass.top.r, pass.top.g, pass.top.b));
            background_.Set("uBottom", Vec3(pass.bottom.r, pass.bottom.g, pass.bottom.b));
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(pass.top.r, pass.top.g, pass.top.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // Turned on again here because the gradient background switches it off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // clockwise seen from outside, as meshes are wound
    glCullFace(GL_BACK);

    // What has been set so far in this pass. Camera values differ between passes, so the first
    // item of each kind sets its program up afresh.
    bool dynamicUploaded = false;
    const GLProgram* current = nullptr;
    const Material* lastMat = nullptr;
    for (const DrawItem& item : pass.items) {
        const Material& mat = *item.material;
        const RenderState& st = mat.state();
        if (item.kind == DrawItem::Kind::Dynamic) {
            // The pass's dynamic geometry is sent once, when the first such item turns up; each
            // item then draws its own stretch of the shared indices. A pass without dynamic items
            // uploads nothing.
            if (!dynamicUploaded) {
                dynamicUploaded = true;
                glBindVertexArray(dynVao_);
                glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
                Stream(GL_ARRAY_BUFFER, dynVboCapacity_, pass.geometry.vertices.data(),
                       pass.geometry.vertices.size() * sizeof(DynamicVertex), GL_STREAM_DRAW);
                Stream(GL_ELEMENT_ARRAY_BUFFER, dynIboCapacity_, pass.geometry.indices.data(),
                       pass.geometry.indices.size() * sizeof(uint32_t), GL_STREAM_DRAW);
            }
            if (current != &dynamic_) {
                dynamic_.Use();
                dynamic_.Set("uViewProj", pass.viewProjection);
                current = &dynamic_;
                // Dynamic items bind their own pictures on unit 0, so the next mesh item has to
                // bind its material again even if it is the same one as before.
                lastMat = nullptr;
            }
            const Color c = mat.color();
            dynamic_.Set("uColor", Vec4(c.r, c.g, c.b, c.a));
            dynamic_.Set("uAlphaTest", st.alphaTest ? 1 : 0);
            dynamic_.Set("uCutoff", st.cutoff);
            dynamic_.Set("uPremultiply", st.premultiply ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            // Particles without a picture show the soft dot; other dynamic items use plain white.
            const GLuint fallback = mat.shader() == ShaderKind::Particle ? softDot_ : white_;
            glBindTexture(GL_TEXTURE_2D,
                          TextureFor(item.texture ? item.texture : mat.mainTexture(), fallback));
            // Dynamic geometry is drawn without culling, so both sides of a quad show.
            ApplyState(st, false);
            glBindVertexArray(dynVao_);
            // firstIndex counts indices and GL wants bytes: index 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                           Offset(item.firstIndex * sizeof(uint32_t)));
            continue;
        }

        const Batch& b = *item.batch;
        if (current != &mesh_) {
            mesh_.Use();
            SetLights(plan, pass);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            current = &mesh_;
            lastMat = nullptr;
        }
        // Neighbouring items with the same material skip all of this; materials are compared by
        // address.
        if (lastMat != &mat) {
            lastMat = &mat;
            const Color c = mat.color();
            mesh_.Set("uColor", Vec4(c.r, c.g, c.b, c.a));
            mesh_.Set("uTexST", Vec4(mat.mainTextureScale, mat.mainTextureOffset));
            const bool lit = mat.shader() == ShaderKind::Lit;
            mesh_.Set("uLit", lit ? 1 : 0);
            const Color e = mat.GetColor("_EmissionColor");
            // Lit materials have their emission converted to linear light, while unlit ones pass
            // it on as stored.
            mesh_.Set("uEmission", lit ? Linear(e) : Vec3(e.r, e.g, e.b));
            mesh_.Set("uGloss", std::clamp(mat.GetFloat("_Glossiness"), 0.f, 1.f));
            mesh_.Set("uPattern", lit ? mat.GetInt("_Pattern") : 0);
            mesh_.Set("uMetal", std::clamp(mat.GetFloat("_Metallic"), 0.f, 1.f));
            mesh_.Set("uAlphaTest", st.alphaTest ? 1 : 0);
            mesh_.Set("uCutoff", st.cutoff);
            mesh_.Set("uPremultiply", st.premultiply ? 1 : 0);
            // Through a see-through or cut-out grid the inner sides show.
            mesh_.Set("uHideInner", st.blends() || st.alphaTest ? 0 : 1);
            // Unit 1 may still be active from the shadow map bind above. Without this, TextureFor
            // or the bind would replace the shadow map.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(mat.mainTexture(), white_));
        }
        // Set for each item because objects that share a material may differ in whether they
        // receive shadows.
        mesh_.Set("uShadows", plan.lights.shadows && item.receiveShadows ? 1 : 0);
        ApplyState(st, true);
        // Fetched before any vertex array is bound, since MeshFor may unbind it.
        const GpuMesh& m = MeshFor(b.mesh);
        if (item.kind == DrawItem::Kind::Batch) {
            glBindVertexArray(BatchFor(b).vao);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.size()));
        } else {
            // A single instance is drawn from the mesh's own vertex array, where locations 3 to 8
            // are not enabled. GL then uses these constant values for every vertex, so the same
            // shader works without an instance buffer.
            const InstanceData& d = b.instances[item.instance];
            glBindVertexArray(m.vao);
            for (int c = 0; c < 4; ++c)
                glVertexAttrib4fv(3 + c, &d.model[c][0]);
            glVertexAttrib4fv(7, &d.color[0]);
            glVertexAttrib1f(8, d.neighbours);
            glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    // The last material may have turned depth writes off, which would also stop later depth
    // clears.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the interface over the finished world in command order, without depth, so later commands
// cover earlier ones. Vertices and indices are sent once and each command draws a stretch of them.
void GLRenderer::DrawUi(const DrawList2D& ui, int w, int h) {
    if (ui.Empty()) return;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha itself builds up as coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Use();
    ui_.Set("uScreen", Vec2(static_cast<float>(w), static_cast<float>(h)));
    // Must be bound before the index upload, because the element buffer that Stream fills is the
    // one this array remembers.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    Stream(GL_ARRAY_BUFFER, uiVboCapacity_, ui.vertices.data(),
           ui.vertices.size() * sizeof(UIVertex), GL_STREAM_DRAW);
    Stream(GL_ELEMENT_ARRAY_BUFFER, uiIboCapacity_, ui.indices.data(),
           ui.indices.size() * sizeof(uint32_t), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const auto total = static_cast<uint32_t>(ui.indices.size());
    for (const DrawCmd2D& c : ui.commands) {
        // Keeps a command within the index list: with 100 indices, an offset of 90 and a count of
        // 20 draw just 10, and an offset of 100 draws nothing.
        if (!c.indexCount || c.indexOffset >= total) continue;
        const uint32_t count = std::min(c.indexCount, total - c.indexOffset);
        if (c.clip) {
            // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10
            // to 21.
            const auto x0 = static_cast<GLint>(std::floor(c.clipRect.x));
            const auto y0 = static_cast<GLint>(std::floor(c.clipRect.y));
            const auto x1 = static_cast<GLint>(std::ceil(c.clipRect.xMax()));
            const auto y1 = static_cast<GLint>(std::ceil(c.clipRect.yMax()));
            // An empty clip hides the command; a negative size would be a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(c.picture, white_));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       Offset(c.indexOffset * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws one frame from the plan. Uploads come before any drawing, and the world, glow, interface
// and overlay follow in that order, each on top of the last, before the frame is resolved and
// shown.
void GLRenderer::Execute(const FramePlan& plan, RenderStats& stats) {
    ++frameNo_;
    // Frees the GPU side of batches that no longer exist; those never sent here have no entry and
    // are skipped.
    for (uint32_t id : RenderWorld::Get().TakeRetiredBatches()) {
        auto it = batches_.find(id);
        if (it == batches_.end()) continue;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.instances);
        batches_.erase(it);
    }
    // Done before the size test, so instance changes are sent even while the window is minimised.
    UploadBatches(stats);
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w <= 0 || h <= 0 || !EnsureTargets(w, h)) return;  // minimised

    if (plan.lights.shadows && !plan.shadowCasters.empty()) DrawShadowMap(plan);

    // With multisampling everything is drawn into msFbo_ and resolved at the end; otherwise
    // straight into fbo_.
    const GLuint target = msFbo_ ? msFbo_ : fbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // The whole frame starts black, so areas that no camera covers do not show the previous frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraPass& pass : plan.passes)
        DrawPass(plan, pass);
    // The passes leave the scissor at their own viewport, which would cut off both full-screen
    // drawing and blits.
    glDisable(GL_SCISSOR_TEST);
    // Under the interface: the glow is the world's, not the buttons'.
    if (quality_ == RenderQuality::High) DrawGlow(target, w, h);
    if (plan.ui) DrawUi(*plan.ui, w, h);
    if (overlayPass) overlayPass(w, h);

    // Resolves the samples into one colour per pixel. Source and destination must have the same
    // size for this.
    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // fbo_ keeps the picture after it is copied to the window, which lets ReadPixels fetch it
    // later.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    haveFrame_ = true;
    // About every ten seconds at 60 frames a second, so the maps are not walked each frame.
    if (frameNo_ % 600 == 0) PurgeStale();
    if (present) window_.Present();
}

// Adds a glow to the frame: picks it out at a quarter of the size, blurs it across and then down,
// and adds it back onto target. The small size makes the blur cheap and wide.
void GLRenderer::DrawGlow(GLuint target, int w, int h) {
    // A 1280x720 frame uses 320x180; the lower limit of 1 keeps tiny windows from asking for an
    // empty texture.
    const int gw = std::max(1, w / 4), gh = std::max(1, h / 4);
    if (gw != glowW_ || gh != glowH_) {
        if (glowFbo_[0]) glDeleteFramebuffers(2, glowFbo_);
        if (glowTex_[0]) glDeleteTextures(2, glowTex_);
        glGenFramebuffers(2, glowFbo_);
        glGenTextures(2, glowTex_);
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, glowTex_[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gw, gh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Clamped so that the blur does not pull in colour from the opposite edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, glowFbo_[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glowTex_[i],
                                   0);
        }
        glowW_ = gw;
        glowH_ = gh;
    }
    // The frame so far, resolved, is what the bright pass reads.
    if (target != fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glow_.Use();
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    // One full-screen step from a texture into a framebuffer; mode tells the shader which step it
    // is.
    auto pass = [&](GLuint into, GLuint from, int mode, Vec2 step) {
        glBindFramebuffer(GL_FRAMEBUFFER, into);
        glBindTexture(GL_TEXTURE_2D, from);
        glow_.Set("uMode", mode);
        glow_.Set("uStep", step);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    glViewport(0, 0, gw, gh);
    // The two textures take turns because a texture must not be read while it is being drawn into.
    // Each blur step moves by one small texel along a single axis, and the result ends in
    // glowTex_[0].
    pass(glowFbo_[0], color_, 0, Vec2(0));
    pass(glowFbo_[1], glowTex_[0], 1, Vec2(1.f / gw, 0));
    pass(glowFbo_[0], glowTex_[1], 1, Vec2(0, 1.f / gh));
    // Back to full size for the last step, where linear filtering smooths the enlarged glow.
    glViewport(0, 0, w, h);
    glEnable(GL_BLEND);
    // Plain addition: the glow can brighten the frame but not darken it.
    glBlendFunc(GL_ONE, GL_ONE);
    glow_.Set("uStrength", 0.7f);
    pass(target, glowTex_[0], 2, Vec2(0));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Drops textures and meshes whose owners are gone, as the weak pointers show. Batches are not
// looked at here because Execute frees them from the retired list.
void GLRenderer::PurgeStale() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the loop must not step on by itself here.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the last finished frame as tightly packed RGBA, bottom row first as GL delivers it.
// Before the first frame, or after the targets were freed, it returns false and leaves the
// arguments untouched.
bool GLRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!haveFrame_) return false;
    width = targetW_;
    height = targetH_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // Reads the resolved frame, since glReadPixels cannot read a multisampled one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;  // the window is opaque
    return true;
}

// Writes the last finished frame to a PNG file; false when there is no frame yet or saving fails.
bool GLRenderer::CaptureScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        Log::Error("Screenshot \"" + path + "\" not written: nothing has been drawn yet");
        return false;
    }
    if (!SavePng(path, px.data(), w, h)) return false;
    Log::Info("Screenshot " + std::to_string(w) + "x" + std::to_string(h) + " written to " + path);
    return true;
}

}  // namespace platform
