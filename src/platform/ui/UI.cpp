/*
 * Runs the canvases' layout, pointer events and draw list, all on one depth-first walk. Walk lays
 * out an object, works out what it inherits (group, clip, scale) and hands both to a visitor; hit
 * testing and drawing are two such visitors, so they agree on order and clipping. Attach hooks
 * event processing into the input phase and list building into the end of the frame. Hover, press
 * and drag state lasts between frames in a single EventState, and Reset clears it along with the
 * list.
 */
#include "platform/ui/UI.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

namespace {

// Outlives single frames, so objects are held through Ref and fetched again with Get() at each
// use; handlers may have removed them in between.
struct EventState {
    std::vector<Ref<GameObject>> hovered;  // enter sent: the element first, then its parents
    Ref<GameObject> pressed, clickHandler, dragHandler;
    bool dragging = false;
    Vec2 pressPosition{0};
    int processedFrame = -1;
};

EventState& Events() {
    static EventState s;
    return s;
}

DrawList2D& List() {
    static DrawList2D list;
    return list;
}

// What an object inherits from above while the tree is walked.
struct Context {
    CanvasGroup::Effect group;
    bool clipped = false;
    Rect clip;
    // Lets BuildDrawList skip a matrix product for the elements that are not under a shrunken
    // Selectable.
    bool scaled = false;  // visual differs from identity
    Mat4 visual{1};
    // The parent's rectangle, the window's when the parent has none (as
    // RectTransform::ParentRect works it out).
    bool parentRectKnown = false;
    Rect parentRect;
};

// Rectangles that do not overlap give a size of 0, not a negative one: x ranges 0 to 10 and 20 to
// 30 give x 20, width 0. BuildDrawList tests for this to skip hidden elements.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect WindowRect() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Depth first over the active objects below a root canvas, laying each out
// before its children; f(object, its rectangle or null, context).
template <class F>
void Walk(GameObject& go, const Context& above, F& f) {
    // Skipping here drops the whole subtree from layout, hit tests and drawing alike.
    if (!go.activeInHierarchy() || go.IsDestroying()) return;
    // Works on a copy, so changes reach this object and what is below it but not its siblings.
    Context ctx = above;
    ctx.group = CanvasGroup::Combine(go, above.group);
    RectTransform* rt = go.GetComponent<RectTransform>();
    ctx.parentRectKnown = true;
    if (rt) {
        // The rectangle worked out for the parent is handed down, so an object need not look it up
        // through its ancestors again. This relies on parents being laid out first.
        if (above.parentRectKnown) {
            rt->ApplyWithin(above.parentRect);
            ctx.parentRect = rt->RectWithin(above.parentRect);
        } else {  // the top of the walk: its parent's rectangle is not known yet
            rt->Apply();
            ctx.parentRect = rt->rect();
        }
        if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
            const Rect r = rt->ScreenRect();
            // Nested masks narrow each other. The clip is set before the visitor runs, so it
            // applies to the mask's own object as well.
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
            ctx.clipped = true;
        }
        if (auto* sel = go.GetComponent<Selectable>();
            sel && sel->enabled() && sel->visualScale() != 1.f) {
            // Scales about the object's position: move it to the origin, scale, move back. With
            // position x = 100 and scale 0.9, a point at x = 200 is drawn at 190. An outer scale
            // stands on the left and so applies last. The position is read after the layout above
            // has been applied.
            const Vec3 p = go.transform().position();
            const float k = sel->visualScale();
            ctx.visual = ctx.visual * glm::translate(Mat4(1), p) *
                         glm::scale(Mat4(1), Vec3(k, k, 1)) * glm::translate(Mat4(1), -p);
            ctx.scaled = true;
        }
    } else {
        ctx.parentRect = WindowRect();
    }
    // Visiting before the children makes visit order the draw order, with children on top of their
    // parent and later siblings on top of earlier ones.
    f(go, rt, ctx);
    const Transform& t = go.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i)->gameObject(), ctx, f);
}

template <class F>
void WalkCanvas(Canvas& canvas, F&& f) {
    Context root;
    Walk(canvas.gameObject(), root, f);
}

// Collects the enabled components that implement I. It returns Refs instead of calling them
// directly, so a handler may change the component list while Send goes through the result.
template <class I>
std::vector<Ref<Component>> HandlersOn(GameObject& go) {
    std::vector<Ref<Component>> out;
    for (auto& c : go.components())
        if (ComponentAs<I>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying())
            out.emplace_back(c.get());
    return out;
}

// Returns the nearest object, from itself upwards, with a working handler. A press on a button's
// label thus reaches the button.
template <class I>
GameObject* FindUp(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<I>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

template <class I, class Call>
void Send(GameObject* go, Call call) {
    if (!go) return;
    for (auto& r : HandlersOn<I>(*go)) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler turned it off
        call(*ComponentAs<I>(c));
    }
}

// Compares the old and new chains from the hit element to its root and notifies just the
// difference. Moving from a button's label to the button's own area sends exit to the label and
// nothing to the button, since it is in both chains.
void UpdateHover(GameObject* hit, const PointerEventData& data) {
    EventState& s = Events();
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& g) {
        return std::find(v.begin(), v.end(), g) != v.end();
    };
    // The new chain is stored before any handler runs, so the shared state is already current
    // during the calls. Exits go out before enters.
    const auto old = s.hovered;
    s.hovered = chain;
    for (auto& g : old)
        if (!contains(chain, g))
            Send<IPointerExitHandler>(g.Get(), [&](auto& h) { h.OnPointerExit(data); });
    for (auto& g : chain)
        if (!contains(old, g))
            Send<IPointerEnterHandler>(g.Get(), [&](auto& h) { h.OnPointerEnter(data); });
}

// Visits canvases from the topmost down and gives the callback one list of hits per canvas, in
// draw order. The callback returns false to stop.
template <class Hit>
void RaycastCanvases(Vec2 p, Hit&& onCanvasHits) {
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<GameObject*> hits;  // in draw order
        WalkCanvas(**it, [&](GameObject& go, RectTransform* rt, const Context& ctx) {
            // Ends the visit for this object only; its children are still walked and tested with
            // their own context.
            if (!rt || !ctx.group.blocksRaycasts) return;
            if (ctx.clipped && !ctx.clip.Contains(p)) return;
            bool target = false;
            for (auto& c : go.components())
                if (auto* g = ComponentAs<Graphic>(c.get());
                    g && g->raycastTarget && g->enabled() && !g->IsDestroying())
                    target = true;
            // Tests the laid-out rectangle and not ctx.visual, so a button that shrinks while held
            // does not slip out from under the pointer.
            if (target && rt->ContainsScreenPoint(p)) hits.push_back(&go);
        });
        if (!onCanvasHits(hits)) return;
    }
}

}  // namespace

void UI::Attach(Engine& engine) {
    Input::Attach(engine);
    Events().processedFrame = -1;
    engine.AddHook(Phase::Input, [] {
        // Remembers the frame number so that events go out once per frame even if this phase runs
        // more often. The number is stored before processing, which also stops a nested run.
        const int frame = Time::frameCount();
        if (Events().processedFrame == frame) return;
        Events().processedFrame = frame;
        ProcessEvents();
    });
    engine.AddHook(Phase::EndOfFrame, [] {
        // Headless, nothing draws the list: it is built only if it is read.
        const Renderer* r = Renderer::Current();
        if (r && r->headless())
            List().BuildWhenRead(&BuildDrawList);
        else
            BuildDrawList(List());
        DrawList2D::SetCurrent(&List());
    });
}

// Detaches the current draw list only if it is this one, so a list set by someone else stays.
void UI::Reset() {
    Events() = EventState();
    List().Clear();
    if (DrawList2D::Current() == &List()) DrawList2D::SetCurrent(nullptr);
}

// Refresh comes first because a headless run has merely registered the builder and not yet filled
// the list.
DrawList2D& UI::drawList() {
    List().Refresh();
    return List();
}

// The visitor is empty because Walk itself applies the layout.
void UI::UpdateLayout() {
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
        WalkCanvas(*c, [](GameObject&, RectTransform*, const Context&) {});
}

// Takes the last hit of the topmost canvas that has any, which is the element drawn over the
// others.
GameObject* UI::Raycast(Vec2 p) {
    GameObject* top = nullptr;
    RaycastCanvases(p, [&](std::vector<GameObject*>& hits) {
        if (hits.empty()) return true;
        top = hits.back();
        return false;
    });
    return top;
}

// Each canvas's hits are appended in reverse, so the full list runs from front to back.
std::vector<GameObject*> UI::RaycastAll(Vec2 p) {
    std::vector<GameObject*> all;
    RaycastCanvases(p, [&](std::vector<GameObject*>& hits) {
        all.insert(all.end(), hits.rbegin(), hits.rend());
        return true;
    });
    return all;
}

bool UI::IsScreenPointOverUI(Vec2 p) {
    return Raycast(p) != nullptr;
}

bool UI::IsPointerOverUI() {
    return Input::PointerPresent() && IsScreenPointOverUI(Input::PointerPosition());
}

GameObject* UI::ElementUnderPointer() {
    return Input::PointerPresent() ? Raycast(Input::PointerPosition()) : nullptr;
}

// The order is layout, hit test, hover, press, drag, release. Layout runs on its own first because
// Raycast stops at the first canvas with a hit, and does not run at all without a pointer, which
// would leave other canvases with old rectangles.
void UI::ProcessEvents() {
    EventState& s = Events();
    UpdateLayout();
    const Vec2 pos = Input::PointerPosition();
    // A finger hovers only while it touches; the mouse hovers whenever known.
    const bool finger =
        !Input::raw().touches.empty() && !Input::raw().mouseHeld[0] && !Input::raw().mouseUp[0];
    const bool present =
        Input::PointerPresent() && (!finger || Input::PointerHeld() || Input::PointerUp());
    GameObject* hit = present ? Raycast(pos) : nullptr;

    // Starts from the state of the previous frame; the press and drag branches below update the
    // fields they change before sending.
    PointerEventData data;
    data.position = pos;
    data.delta = Input::PointerDelta();
    data.hovered = hit;
    data.pressPosition = s.pressPosition;
    data.pressed = s.pressed;
    data.dragging = s.dragging;

    UpdateHover(hit, data);

    if (Input::PointerDown()) {
        if (GameObject* stale = s.pressed.Get())  // a release we never saw
            Send<IPointerUpHandler>(stale, [&](auto& h) { h.OnPointerUp(data); });
        s.pressPosition = pos;
        s.dragging = false;
        GameObject* down = FindUp<IPointerDownHandler>(hit);
        GameObject* click = FindUp<IPointerClickHandler>(hit);
        // Falls back to the click handler, so an element that handles clicks but not presses is
        // still reported as pressed.
        s.pressed = down ? down : click;
        s.clickHandler = click;
        s.dragHandler = FindUp<IDragHandler>(hit);
        data.pressPosition = pos;
        data.pressed = s.pressed;
        Send<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(data); });
    }

    // The frame of the press itself is left out, so a drag begins in a later frame at the
    // earliest.
    if (Input::PointerHeld() && !Input::PointerDown()) {
        if (GameObject* d = s.dragHandler.Get()) {
            // Distance is measured from the press point, not per frame, so a slow movement adds up
            // to the threshold. The frame that crosses it sends OnBeginDrag and then OnDrag; after
            // that, frames without movement send nothing.
            if (!s.dragging && glm::length(pos - s.pressPosition) >= dragThreshold) {
                s.dragging = true;
                data.dragging = true;
                Send<IDragHandler>(d, [&](auto& h) { h.OnBeginDrag(data); });
                Send<IDragHandler>(d, [&](auto& h) { h.OnDrag(data); });
            } else if (s.dragging && data.delta != Vec2(0)) {
                Send<IDragHandler>(d, [&](auto& h) { h.OnDrag(data); });
            }
        }
    }

    if (Input::PointerUp()) {
        Send<IPointerUpHandler>(s.pressed.Get(), [&](auto& h) { h.OnPointerUp(data); });
        GameObject* clickNow = FindUp<IPointerClickHandler>(hit);
        // A click needs the release to resolve to the same handler as the press. Pressing a
        // button, sliding off and letting go sends up without click; moving from its label to its
        // edge still clicks.
        if (GameObject* c = s.clickHandler.Get(); c && c == clickNow)
            Send<IPointerClickHandler>(c, [&](auto& h) { h.OnPointerClick(data); });
        if (s.dragging)
            Send<IDragHandler>(s.dragHandler.Get(), [&](auto& h) { h.OnEndDrag(data); });
        // Cleared after up, click and end of drag have gone out, since those calls read these
        // fields.
        s.pressed.Reset();
        s.clickHandler.Reset();
        s.dragHandler.Reset();
        s.dragging = false;
        if (finger) UpdateHover(nullptr, data);  // the finger left the glass
    }
}

// Turns each visible graphic into window-space triangles, in walk order so that later ones cover
// earlier ones. One mesh and one vertex buffer are reused throughout, which is why the mesh is
// cleared before each Populate.
void UI::BuildDrawList(DrawList2D& out) {
    out.Clear();
    UiMesh mesh;
    std::vector<UIVertex> verts;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        WalkCanvas(*canvas, [&](GameObject& go, RectTransform* rt, const Context& ctx) {
            // An object without a RectTransform, or with a fully faded group, draws nothing
            // itself, but the walk goes on to its children.
            if (!rt || ctx.group.alpha <= 0) return;
            if (ctx.clipped && (ctx.clip.width <= 0 || ctx.clip.height <= 0)) return;
            const Mat4 m = ctx.scaled ? ctx.visual * go.transform().localToWorldMatrix()
                                      : go.transform().localToWorldMatrix();
            for (size_t i = 0; i < go.components().size(); ++i) {
                auto* g = ComponentAs<Graphic>(go.components()[i].get());
                if (!g || !g->enabled() || g->IsDestroying()) continue;
                mesh.Clear();
                g->Populate(mesh);
                if (mesh.indices.empty()) continue;
                verts.resize(mesh.vertices.size());
                // Tint and group alpha are multiplied in here and not inside Populate, so a colour
                // fade does not force Text to rebuild its cached mesh. Group alpha touches the
                // alpha channel alone: a colour alpha of 0.8 with tint 1 and group 0.5 gives 0.4.
                const Color t = g->tint;
                for (size_t v = 0; v < mesh.vertices.size(); ++v) {
                    const UiVertex& src = mesh.vertices[v];
                    const Vec4 p = m * Vec4(src.position, 0.f, 1.f);
                    UIVertex& d = verts[v];
                    d.x = p.x;
                    d.y = p.y;
                    d.u = src.uv.x;
                    d.v = src.uv.y;
                    d.r = DrawList2D::ToByte(src.color.r * t.r);
                    d.g = DrawList2D::ToByte(src.color.g * t.g);
                    d.b = DrawList2D::ToByte(src.color.b * t.b);
                    d.a = DrawList2D::ToByte(src.color.a * t.a * ctx.group.alpha);
                }
                out.AddTriangles(mesh.picture, verts.data(), verts.size(), mesh.indices.data(),
                                 mesh.indices.size(), ctx.clipped ? &ctx.clip : nullptr);
            }
        });
    }
}

}  // namespace platform::ui
