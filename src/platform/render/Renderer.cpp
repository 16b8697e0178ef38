/*
 * Turns the world into a frame plan and passes it to Execute once per engine render phase.
 * BuildPlan syncs the batches, then for each camera culls batches and drawables, turns the
 * survivors into draw items and sorts them. SetupLights follows, because it fits the shadow map to
 * the main camera's finished pass. The plan and its passes are kept between frames and refilled,
 * so whatever a frame does not overwrite has to be cleared.
 */
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
Renderer* gCurrent = nullptr;

// A transparent batch larger than this draws in one call, sorted as a whole
// by its centre: thousands of single draws would cost more than the rare
// overlap error inside one faded wall.
constexpr size_t kMaxSortedInstances = 64;

// The colour is made linear before scaling, so doubling the intensity doubles the light. Alpha is
// dropped.
Vec3 LinearColor(const Color& c, float intensity) {
    return Vec3(SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)) * intensity;
}

bool DrawBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // From queue 3000 on, blending order matters more than state changes, so sortingOrder decides
    // before depth. Below it sortingOrder is ignored.
    if (a.queue >= 3000) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;  // far first
    }
    // Opaque: group by shader and material so state changes are few.
    const ShaderKind sa = a.material->shader(), sb = b.material->shader();
    if (sa != sb) return sa < sb;
    // Address order has no meaning of its own; it just puts equal materials next to each other.
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;  // near first saves fill
}
}  // namespace

float SrgbToLinear(float c) {
    // A negative base with a fractional exponent would give NaN, hence the cut at zero. An input
    // of 0.5 becomes about 0.22.
    return c <= 0 ? 0.f : std::pow(c, 2.2f);
}

Renderer::Renderer() {
    gCurrent = this;
}

Renderer::~Renderer() {
    // The hook's lambda captures this, so it must be gone before the object is.
    Detach();
    // A renderer created later has already taken over gCurrent and must keep it.
    if (gCurrent == this) gCurrent = nullptr;
    RenderWorld::Get().ClearLastFrustums();
}

Renderer* Renderer::Current() {
    return gCurrent;
}

void Renderer::Attach(Engine& engine) {
    // Drops an earlier hook first, so attaching twice does not render twice per frame.
    Detach();
    engine_ = &engine;
    hook_ = engine.AddHook(Phase::Render, [this] { Render(); });
}

void Renderer::Detach() {
    // The stored pointer is only compared, not followed, until the engine is known to exist and to
    // be the same one. Otherwise the hook is simply forgotten.
    if (engine_ && Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveHook(hook_);
    engine_ = nullptr;
    hook_ = 0;
}

void Renderer::Render() {
    BuildPlan();
    Execute(plan_, stats_);
    ++frames_;
}

void Renderer::BuildPlan() {
    RenderWorld& world = RenderWorld::Get();
    // Culling below reads batch bounds and instance matrices, which are stale until this has run.
    world.Sync();
    stats_ = {};
    plan_.width = Screen::width();
    plan_.height = Screen::height();
    plan_.exposure = world.settings.exposure;

    const std::vector<Camera*> cams = Camera::allCameras();
    // Passes left from the last frame are reused, so items and geometry are cleared by hand below.
    // Sizing the vector before the loop also keeps mainPass valid, as it points into it.
    plan_.passes.resize(cams.size());
    std::vector<Frustum> frustums;
    frustums.reserve(cams.size());
    const CameraPass* mainPass = nullptr;
    const Camera* mainCam = Camera::main();

    for (size_t ci = 0; ci < cams.size(); ++ci) {
        const Camera& cam = *cams[ci];
        CameraPass& pass = plan_.passes[ci];
        pass.camera = &cam;
        pass.items.clear();
        pass.geometry.Clear();
        pass.viewport = cam.pixelRect();
        pass.view = cam.worldToCameraMatrix();
        pass.projection = cam.projectionMatrix();
        pass.viewProjection = pass.projection * pass.view;
        pass.position = cam.transform().position();
        pass.forward = cam.transform().forward();
        pass.clear = cam.clearFlags;
        pass.top = cam.backgroundColor;
        pass.bottom = cam.backgroundColorBottom;
        if (&cam == mainCam) mainPass = &pass;
        const Frustum frustum = Frustum::FromMatrix(pass.viewProjection);
        frustums.push_back(frustum);
        // Depth along the view direction, not straight-line distance: points on a plane parallel
        // to the screen get the same value.
        const auto depthOf = [&](const Vec3& p) {
            return glm::dot(p - pass.position, pass.forward);
        };

        for (const auto& bp : world.batches()) {
            const Batch& b = *bp;
            // Layer 3 tests the bit worth 8. Masking with 31 keeps the shift within the 32-bit
            // width.
            if (!(static_cast<uint32_t>(cam.cullingMask) & (1u << (b.layer & 31)))) continue;
            const Frustum::Result fit = frustum.Classify(b.bounds);
            if (fit == Frustum::Result::Outside) {
                ++stats_.batchesCulled;
                continue;
            }
            const Material& mat = *b.material;
            const RenderState& st = mat.state();
            DrawItem item;
            item.batch = &b;
            item.material = &mat;
            item.queue = st.queue;
            item.receiveShadows = b.receiveShadows;
            // A sorted batch of 64 gives up to 64 items, one of 65 gives a single item.
            if (st.sorted() && b.size() <= kMaxSortedInstances) {
                // Transparent instances are sorted one by one.
                item.kind = DrawItem::Kind::Instance;
                for (uint32_t i = 0; i < b.size(); ++i) {
                    const Bounds ib = TransformBounds(b.instances[i].model, b.mesh->bounds());
                    // A batch wholly inside the frustum needs no test per instance; one that
                    // straddles the edge does.
                    if (fit != Frustum::Result::Inside && !frustum.Intersects(ib)) continue;
                    item.instance = i;
                    item.distance = depthOf(ib.center);
                    pass.items.push_back(item);
                    ++stats_.instancesDrawn;
                }
            } else {
                item.kind = DrawItem::Kind::Batch;
                item.distance = depthOf(b.bounds.center);
                pass.items.push_back(item);
                // Counts the whole batch, including instances outside the view, because they are
                // all drawn by the one call.
                stats_.instancesDrawn += static_cast<int>(b.size());
            }
            ++stats_.batchesDrawn;
        }

        ViewInfo view;
        view.position = pass.position;
        view.forward = pass.forward;
        view.right = cam.transform().right();
        view.up = cam.transform().up();
        view.orthographic = cam.orthographic;
        for (RendererComponent* d : world.drawables()) {
            if (!(static_cast<uint32_t>(cam.cullingMask) & (1u << (d->gameObject().layer() & 31))))
                continue;
            const Bounds bb = d->bounds();
            if (!frustum.Intersects(bb)) {
                ++stats_.drawablesCulled;
                continue;
            }
            // Drawables append to one geometry buffer per pass, and an item remembers its index
            // range. If 12 indices are there and 6 are added, first is 12 and count is 6, which
            // stays right after the items are sorted.
            const auto first = static_cast<uint32_t>(pass.geometry.indices.size());
            d->BuildGeometry(view, pass.geometry);
            const auto count = static_cast<uint32_t>(pass.geometry.indices.size()) - first;
            if (count == 0) continue;
            DrawItem item;
            item.kind = DrawItem::Kind::Dynamic;
            item.material = &d->drawMaterial();
            item.texture = d->drawTexture();
            item.firstIndex = first;
            item.indexCount = count;
            item.queue = item.material->state().queue;
            item.sortingOrder = d->sortingOrder;
            item.distance = depthOf(bb.center);
            item.receiveShadows = false;
            pass.items.push_back(item);
            ++stats_.drawablesDrawn;
        }
        // Stable, so items that compare equal keep their order from frame to frame instead of
        // flickering.
        std::stable_sort(pass.items.begin(), pass.items.end(), DrawBefore);
        stats_.drawCalls += static_cast<int>(pass.items.size());
        if (pass.clear == CameraClearFlags::Gradient) ++stats_.drawCalls;
    }
    stats_.cameras = static_cast<int>(cams.size());
    world.SetLastFrustums(std::move(frustums));

    // Without a main camera among the passes the first pass stands in; with no passes at all, null
    // means no shadows.
    SetupLights(mainPass ? mainPass : (plan_.passes.empty() ? nullptr : &plan_.passes[0]));
    stats_.shadowDrawCalls = static_cast<int>(plan_.shadowCasters.size());
    stats_.drawCalls += stats_.shadowDrawCalls;

    // The headless renderer draws no interface: its list is not even built.
    plan_.ui = headless() ? nullptr : DrawList2D::Current();
    if (plan_.ui)
        for (const DrawCmd2D& c : plan_.ui->commands)
            if (c.indexCount) ++stats_.uiDrawCalls;
    stats_.drawCalls += stats_.uiDrawCalls;
}

void Renderer::SetupLights(const CameraPass* mainPass) {
    RenderWorld& world = RenderWorld::Get();
    LightSetup& L = plan_.lights;
    // Starting from defaults lets the early returns below leave hasDirectional and shadows false.
    L = LightSetup{};
    const float amb = world.settings.ambientIntensity;
    L.ambientSky = world.settings.ambientSky;
    L.ambientGround = world.settings.ambientGround;
    L.ambientSky = {SrgbToLinear(L.ambientSky.r) * amb, SrgbToLinear(L.ambientSky.g) * amb,
                    SrgbToLinear(L.ambientSky.b) * amb, 1};
    L.ambientGround = {SrgbToLinear(L.ambientGround.r) * amb, SrgbToLinear(L.ambientGround.g) * amb,
                       SrgbToLinear(L.ambientGround.b) * amb, 1};
    plan_.shadowCasters.clear();

    const Light* sun = nullptr;
    std::vector<const Light*> points;
    for (const Light* l : world.lights()) {
        if (l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            // The strongest directional light wins, and on a tie the one registered first.
            if (!sun || l->intensity > sun->intensity) sun = l;
        } else {
            points.push_back(l);
        }
    }
    const Vec3 eye = mainPass ? mainPass->position : Vec3(0);
    // The nearest point lights (relative to their reach) light the frame.
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        // A light 20 away with range 15 scores 5 and comes before one 8 away with range 2, which
        // scores 6.
        return glm::distance(a->transform().position(), eye) - a->range <
               glm::distance(b->transform().position(), eye) - b->range;
    });
    for (const Light* l : points) {
        if (L.pointCount == kMaxPointLights) break;
        L.pointPosition[L.pointCount] = l->transform().position();
        L.pointColor[L.pointCount] = LinearColor(l->color, l->intensity);
        L.pointRange[L.pointCount] = std::max(l->range, 1e-3f);
        ++L.pointCount;
    }
    if (!sun) return;
    L.hasDirectional = true;
    L.direction = glm::normalize(sun->direction());
    L.directionalColor = LinearColor(sun->color, sun->intensity);
    if (sun->shadows == LightShadows::None || !mainPass || shadowMapSize <= 0) return;

    // Fit the shadow map around the part of the main view within shadow
    // distance, as a sphere so its size does not swim when the camera turns.
    const Camera& cam = *mainPass->camera;
    const float nearD = std::max(cam.nearClipPlane, 1e-3f);
    const float farD = std::min(cam.farClipPlane, world.settings.shadowDistance);
    // With no depth between the near plane and the shadow distance there is nothing to fit.
    if (farD <= nearD) return;
    Vec3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float y : {0.f, 1.f})
            for (float x : {0.f, 1.f})
                corners[k++] = cam.ViewportToWorldPoint(x, y, d);
    Vec3 centre(0);
    for (const Vec3& c : corners)
        centre += c / 8.f;
    float radius = 0;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::distance(c, centre));
    // Rounding up to sixteenths hides float noise in the corners: 10.03 becomes 161 / 16 =
    // 10.0625, and the texel size stays put.
    radius = std::ceil(radius * 16.f) / 16.f;

    const Vec3 f = L.direction;
    // For a nearly vertical light the Y axis is almost parallel to f, and their cross product
    // would be too short to normalise reliably.
    const Vec3 upHint = std::abs(f.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 r = glm::normalize(glm::cross(upHint, f));
    const Vec3 u = glm::cross(f, r);
    Mat4 view(1);
    // glm stores columns, so this lays r, u and f out as the rows of a rotation, with z growing
    // along the light's direction. There is no translation, which keeps the texel grid fixed in
    // the world.
    view[0] = Vec4(r.x, u.x, f.x, 0);
    view[1] = Vec4(r.y, u.y, f.y, 0);
    view[2] = Vec4(r.z, u.z, f.z, 0);
    Vec3 c = Vec3(view * Vec4(centre, 1));
    const float texel = 2 * radius / static_cast<float>(shadowMapSize);
    // Moving the centre in whole texels stops shadow edges from crawling as the camera moves. With
    // radius 16 and a 1024 map a texel is 0.03125, so 1.05 snaps to 1.03125.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;

    // Depth range: the view slice, pulled towards the light to reach casters.
    float zMin = c.z - radius, zMax = c.z + radius;
    for (const auto& bp : world.batches()) {
        const Batch& b = *bp;
        if (!b.castShadows || !b.hasBounds) continue;
        const RenderState& st = b.material->state();
        // Blended materials stop casting once their alpha falls below one half.
        if (st.sorted() && b.material->color().a < 0.5f) continue;
        const Bounds lb = TransformBounds(view, b.bounds);
        // Batches beside the sphere or beyond its far side are skipped. One nearer to the light
        // than zMin is kept, since its shadow can still fall into the view, and zMin moves out to
        // include it.
        if (lb.Max().x < c.x - radius || lb.Min().x > c.x + radius || lb.Max().y < c.y - radius ||
            lb.Min().y > c.y + radius || lb.Min().z > zMax)
            continue;
        zMin = std::min(zMin, lb.Min().z);
        plan_.shadowCasters.push_back(&b);
    }
    if (plan_.shadowCasters.empty()) return;
    // Left-handed to match z growing away from the light, with depth mapped to -1..1 as GL
    // expects. The half unit at both ends keeps casters on the boundary from being clipped.
    const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                      zMin - 0.5f, zMax + 0.5f);
    L.shadows = true;
    L.shadowStrength = std::clamp(sun->shadowStrength, 0.f, 1.f);
    L.shadowViewProjection = proj * view;
}

}  // namespace platform
