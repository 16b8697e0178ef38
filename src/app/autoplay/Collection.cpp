// The collection at the shelf, during a lair visit: when a set is complete
// and its reward not yet taken, the bot goes from the overview to the shelf
// by tapping the shelf, slides the shelf by dragging until the final item is
// in view, taps it, and when nothing is left to claim steps back to the
// overview with the screen's back button.
#include <optional>

#include "app/autoplay/BotState.h"
#include "meta/CameraCollection.h"
#include "meta/CollectionFinalView.h"
#include "meta/CollectionManager.h"
#include "meta/CollectionView.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"

namespace app {

namespace {

bool Shown(const platform::Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

std::optional<Vec2> BackButton(GameObject* panel) {
    if (!panel) return std::nullopt;
    GameObject* go = FindNamed(*panel, "Back");
    auto* button = go ? go->GetComponent<platform::ui::Button>() : nullptr;
    auto* rect = go ? go->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!button || !rect || !button->IsInteractable()) return std::nullopt;
    return rect->ScreenRect().center();
}

// A final item on the shelf whose set is complete and whose reward is
// still there.
CollectionFinalView* Claimable(CollectionManager& m) {
    for (CollectionFinalView* f : m.gameObject().GetComponentsInChildren<CollectionFinalView>())
        if (f->item && f->item->isCollected && !f->item->isGetFinal && !f->isGet) return f;
    return nullptr;
}

// A screen point whose press lands on no shelf item (so it neither starts
// a close-up nor swaps one for another): the shelf's sides and gaps.
Vec2 EmptySpot() {
    const Vec2 size = ScreenSize();
    platform::Camera* cam = Cam();
    for (float y : {0.5f, 0.42f, 0.58f, 0.34f, 0.66f, 0.26f, 0.74f})
        for (float x : {0.03f, 0.97f, 0.5f, 0.25f, 0.75f}) {
            const Vec2 p(size.x * x, size.y * y);
            platform::RaycastHit hit;
            if (!cam || !platform::Physics::Raycast(cam->ScreenPointToRay(p), hit, 1e6f)) return p;
            bool item = false;
            for (platform::Transform* t = &hit.collider()->transform(); t && !item; t = t->parent())
                item = t->gameObject().GetComponent<CollectionView>() != nullptr;
            if (!item) return p;
        }
    return Vec2(size.x * 0.03f, size.y * 0.5f);
}

}  // namespace

bool AutoplayBot::State::VisitCollection() {
    auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    CollectionManager* m = CollectionManager::instance.Get();
    CameraCollection* cam = m ? m->CameraCollection.Get() : nullptr;
    if (!ui || !m || !cam || !Shown(ui->PanelCollection)) return false;
    if (cam->isBlockMove || Busy()) return true;
    // Presses go down where no item lies (see EmptySpot), so a drag
    // never starts a close-up; a close-up that came anyway is tapped away.
    const Vec2 side = down ? finger : EmptySpot();
    if (m->IsCollectionView()) {
        if (!m->collectionView->isAttach) return true;
        Tap(side);
        return true;
    }
    CollectionFinalView* f = Claimable(*m);
    if (!cam->IsCollection()) {
        if (!f) return false;
        // The shelf's tap area takes the camera to the shelf.
        Release();
        if (platform::Collider* area = m->standCollider.Get(); area && area->enabled())
            Tap(ScreenOf(area->bounds().center));
        return true;
    }
    if (!f) {
        Release();
        if (auto at = BackButton(ui->PanelCollection.Get())) Tap(*at);
        return true;
    }
    const Vec2 size = ScreenSize();
    const Vec2 at = ScreenOf(f->transform().position() + (f->view ? f->view->posCenter : Vec3(0)));
    const float lo = size.y * 0.3f, hi = size.y * 0.7f;
    if (at.y >= lo && at.y <= hi && OnScreen(at)) {
        if (down) {
            Release();
            return true;
        }
        Tap(at);
        return true;
    }
    // Drag up to bring what lies below into view, down for what lies above;
    // the slide clamps at the shelf's ends.
    const float step = at.y < lo ? 40.f : -40.f;
    if (!down) {
        Press(side);
        return true;
    }
    Vec2 next = finger + Vec2(0, step);
    if (next.y < 20 || next.y > size.y - 20) {
        Release();
        return true;
    }
    Move(next);
    return true;
}

}  // namespace app
