/*
 * Steps a breakable object through its parts. A switch-off of the standing view, reported by its
 * DisableListener, or of this object itself leads to Broken, which runs Activate under a guard.
 * Activate either puts the next part in place and watches it, or ends with the burst, the items'
 * layer change and the chained activator. Blows noted along the way are kept and shape the holes
 * of later parts.
 */
#include "level/DestroyActivator.h"

#include <algorithm>

#include "content/ShapeMesh.h"
#include "content/Shapes.h"

#include "foundation/GameExit.h"
#include "level/DisableListener.h"
#include "level/Level.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/sdk/MeshExploder.h"

namespace Gameplay::Game {

using namespace platform;

void DestroyActivator::Awake() {
    if (GameObject* v = view.Get()) Watch(*v);
    // The extra one stands for the view already in place at the start.
    partCount = static_cast<int32_t>(parts.size()) + 1;
}

void DestroyActivator::Watch(GameObject& go) {
    DisableListener* l = go.GetComponent<DisableListener>();
    // An existing listener is reused, so one switch-off is reported once.
    if (!l) l = go.AddComponent<DisableListener>();
    l->Init(this);
}

void DestroyActivator::OnDisable() {
    if (IsDestroying() || gameObject().IsDestroying()) return;
    if (gameObject().activeInHierarchy()) return;  // only the component disabled
    Broken();
}

void DestroyActivator::Done() {
    Broken();
}

void DestroyActivator::Broken() {
    // Once ended it stays ended: a second switch-off (the view and this
    // object going off together) must not burst or chain again.
    if (GameExit::IsQuit || isDone || activating_) return;
    activating_ = true;
    // False means a new part now stands: isDone stays false, and the next switch-off is accepted.
    const bool ended = Activate();
    activating_ = false;
    if (ended) isDone = true;
}

void DestroyActivator::NoteStrike(const Vec3& worldPoint) {
    GameObject* v = view.Get();
    if (!v) return;
    const Vec3 local = v->transform().InverseTransformPoint(worldPoint);
    // Kept in the view's own space, because the next part takes over the same local pose.
    strikes_.emplace_back(local.x, local.y);
}

void DestroyActivator::PlaceHoles(GameObject& part) const {
    auto* shape = part.GetComponent<Content::ShapeMesh>();
    if (!shape || shape->shape != Content::ShapeKind::PanelWithHoles || strikes_.empty()) return;
    // A zero measure is the shape's own size.
    const float w = shape->size.x > 0 ? shape->size.x : 2.f;
    const float h = shape->size.y > 0 ? shape->size.y : 2.f;
    std::vector<Vec2> centres;
    for (const Vec2& s : strikes_) {
        const Vec2 c = Content::Shapes::FitHole(s, w, h, shape->holeRadius);
        // Blows that fit to the same centre make a single hole.
        if (std::find(centres.begin(), centres.end(), c) == centres.end()) centres.push_back(c);
    }
    shape->holeCentres = std::move(centres);
    if (auto* filter = part.GetComponent<MeshFilter>()) filter->SetSharedMesh(shape->Make());
}

bool DestroyActivator::Activate() {
    Engine& engine = Engine::Get();
    // Parts whose template is gone are passed over.
    while (!parts.empty() && !parts.front())
        parts.erase(parts.begin());

    // A forced end skips whatever parts remain.
    if (parts.empty() || isForceDone) {
        for (const auto& ref : items)
            if (GameObject* go = ref.Get()) go->SetLayer(static_cast<int>(itemsLayer));
        if (GameObject* v = view.Get()) {
            MeshExploder::Options options;
            options.parent = Level::DebrisParent(*v);
            MeshExploder::Explode(*v, options);
        }
        if (BaseActivator* a = activator.Get()) a->Done();
        return true;
    }

    GameObject* tmpl = parts.front().Get();
    parts.erase(parts.begin());
    GameObject* old = view.Get();
    // The replacement goes under the old view's parent, or under this object's parent when there
    // is no view.
    Transform* parent = old ? old->transform().parent() : transform().parent();
    GameObject* next = engine.Instantiate(*tmpl, parent);
    if (old) {
        const Transform& o = old->transform();
        next->transform().SetLocalPosition(o.localPosition());
        next->transform().SetLocalRotation(o.localRotation());
        next->transform().SetLocalScale(o.localScale());
        engine.Destroy(old);
    }
    PlaceHoles(*next);
    view = next;
    Watch(*next);
    next->SetActive(true);
    return false;
}

bool DestroyActivator::IsDone() {
    return isDone;
}

float DestroyActivator::GetProgress() {
    if (isDone) return 1.f;
    if (partCount <= 0) return 0.f;
    // With three parts partCount is 4: progress starts at 0, is 0.25 after the first replacement
    // and 0.75 while the last part stands. Only isDone brings it to 1.
    return 1.f - static_cast<float>(parts.size() + 1) / static_cast<float>(partCount);
}

void DestroyActivator::ForceDone() {
    // Set before the switch-off, since OnDisable leads to Activate, which must already see the
    // flag.
    isForceDone = true;
    // Already off: no switch-off will come, so end it here.
    if (!gameObject().activeInHierarchy())
        Broken();
    else
        gameObject().SetActive(false);
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::DestroyActivator)
