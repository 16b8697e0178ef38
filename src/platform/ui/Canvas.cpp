/*
 * Sizes root canvases to the screen and lists them in draw order. Enabling a canvas puts it in a
 * shared live list and, if it is a root, binds it to its RectTransform through rootCanvas_;
 * disabling undoes both. The draw-order query checks the binding again for each active canvas it
 * visits.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::Canvas)

namespace platform::ui {

namespace {
std::vector<Ref<Canvas>>& Live() {
    static std::vector<Ref<Canvas>> live;
    return live;
}
// Never reset, so a canvas enabled again gets a higher number and moves behind its equals in the
// sort.
uint64_t gEnableCounter = 0;
}  // namespace

bool Canvas::isRootCanvas() const {
    // Disabled canvases among the ancestors are passed over, so a canvas nested only under those
    // still counts as a root.
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::ComputeScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    // At least one pixel, which keeps the ratios above zero and their logarithms finite.
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : w;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : h;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w / rw, h / rh);
        case ScreenMatchMode::Shrink:
            return std::max(w / rw, h / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blend in log space so that 0.5 treats halving and doubling alike.
            const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            // With ratios 2 and 0.5 and m = 0.5, the logs 1 and -1 blend to 0, giving a factor of
            // 1; a plain average would give 1.25.
            const float lw = std::log2(w / rw), lh = std::log2(h / rh);
            return std::exp2(lw + (lh - lw) * m);
        }
    }
}

Vec2 Canvas::canvasSize() const {
    const float s = ComputeScaleFactor();
    // A 1920x1080 screen at factor 2 is 960x540 canvas units.
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
}

RectTransform& Canvas::rectTransform() {
    return RequireRect(gameObject());
}

void Canvas::ApplyRoot(RectTransform& rt) {
    // The window's rectangle, centred: what readers of its pivot expect.
    rt.pivot_ = Vec2(0.5f);
    const float s = ComputeScaleFactor();
    Transform& t = rt.transform();
    const Vec3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f);
    Vec3 scale(s, s, 1.f);
    if (Transform* p = t.parent()) {
        const Vec3 ps = p->lossyScale();
        // Cancels the parent's scale: s = 2 under a parent scaled by 4 gives a local 0.5. A zero
        // parent axis can't be divided out, so s is used as is.
        scale = Vec3(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, 1.f);
    }
    if (t.localScale() != scale) t.SetLocalScale(scale);
    if (t.position() != centre) t.SetPosition(centre);
}

void Canvas::Bind() {
    RectTransform& rt = RequireRect(gameObject());
    rt.rootCanvas_ = isRootCanvas() ? this : nullptr;
    if (rt.rootCanvas_) rt.Apply();
}

void Canvas::Unbind() {
    // The comparison leaves another canvas's binding alone.
    if (auto* rt = gameObject().GetComponent<RectTransform>(); rt && rt->rootCanvas_ == this)
        rt->rootCanvas_ = nullptr;
}

void Canvas::Awake() {
    RequireRect(gameObject());
}

void Canvas::OnEnable() {
    enableOrder_ = ++gEnableCounter;
    auto& live = Live();
    // Removing its own entry first prevents a duplicate; dead references go too.
    std::erase_if(live, [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
    live.push_back(this);
    Bind();
}

void Canvas::OnDisable() {
    Unbind();
    std::erase_if(Live(), [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

void Canvas::OnDestroy() {
    // Harmless after an earlier OnDisable: the binding no longer matches and the list has no entry
    // left.
    OnDisable();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (auto& r : Live()) {
        Canvas* c = r.Get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        // Whether it is a root can change with its parent; keep the binding true.
        const bool root = c->isRootCanvas();
        RectTransform& rt = c->rectTransform();
        if (root != (rt.rootCanvas_ == c)) rt.rootCanvas_ = root ? c : nullptr;
        if (root) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Lower orders come first; equal ones keep the order in which they were enabled.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

}  // namespace platform::ui
