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

// The once-a-run look round the shelf: the first new piece brought into
// view, then a close-up that is turned and sent back. One bot runs per
// process, so its progress can live here.
struct LookRound {
    bool done = false;
    double since = -1;    // when the current step began
    int dragged = 0;      // turning drag, frames so far
    int tries = 0;        // taps that were to bring a close-up
    double atShelf = -1;  // when the camera last arrived at the shelf
};
LookRound look;

}  // namespace

// One frame of sliding the shelf so that `at` (screen) comes into the
// middle band; true when it is there.
bool AutoplayBot::State::SlideShelfTo(Vec2 at) {
    const Vec2 size = ScreenSize();
    const float lo = size.y * 0.3f, hi = size.y * 0.7f;
    if (at.y >= lo && at.y <= hi && OnScreen(at)) {
        if (!down) return true;
        Release();
        return false;
    }
    // Drag up to bring what lies below into view, down for what lies above;
    // the slide clamps at the shelf's ends.
    const float step = at.y < lo ? 40.f : -40.f;
    if (!down) {
        Press(EmptySpot());
        return false;
    }
    Vec2 next = finger + Vec2(0, step);
    if (next.y < 20 || next.y > size.y - 20) {
        Release();
        return false;
    }
    Move(next);
    return false;
}

bool AutoplayBot::State::ClaimPending() const {
    if (!visitLair) return false;
    auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    if (ui && Shown(ui->PanelCollection)) return true;
    // A visit that gave up on this screen (no way in) holds nothing.
    if (lairVisited) return false;
    CollectionManager* m = CollectionManager::instance.Get();
    return m && Claimable(*m);
}

bool AutoplayBot::State::VisitCollection() {
    auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    CollectionManager* m = CollectionManager::instance.Get();
    CameraCollection* cam = m ? m->CameraCollection.Get() : nullptr;
    if (!ui || !m || !cam || !Shown(ui->PanelCollection)) return false;
    if (cam->isBlockMove || Busy()) return true;
    const double now = GameSeconds();
    auto centre = [](const CollectionView& v) {
        return ScreenOf(v.transform().position() + v.posCenter);
    };
    // Presses go down where no item lies (see EmptySpot), so a drag never
    // starts a close-up by mistake.
    if (CollectionView* close = m->collectionView.Get()) {
        if (!close->isAttach) return true;
        if (look.since < 0) look.since = now;
        if (now - look.since < 1.0) return true;
        // Turned by a sideways drag of a quarter screen, then a short tap
        // sends it back.
        if (look.dragged < 12) {
            if (!down)
                Press(EmptySpot());
            else
                Move(finger + Vec2(ScreenSize().y * 0.25f / 12, 0));
            ++look.dragged;
            return true;
        }
        if (down) {
            Release();
            look.since = now;
            return true;
        }
        if (now - look.since < 1.0) return true;
        Tap(EmptySpot());
        look.done = true;
        look.since = -1;
        return true;
    }
    CollectionFinalView* f = Claimable(*m);
    if (!cam->IsCollection()) look.atShelf = -1;
    // A moment's look at the shelf when the camera gets there.
    if (cam->IsCollection() && look.atShelf < 0) look.atShelf = now;
    if (cam->IsCollection() && now - look.atShelf < 1.0) return true;
    if (!cam->IsCollection()) {
        if (!f) return false;
        // The shelf's tap area takes the camera to the shelf.
        Release();
        if (platform::Collider* area = m->standCollider.Get(); area && area->enabled())
            Tap(ScreenOf(area->bounds().center));
        return true;
    }
    if (f) {
        if (!f->view) return false;
        if (SlideShelfTo(centre(*f->view))) Tap(centre(*f->view));
        return true;
    }
    if (!look.done) {
        // A new piece first, for a look at its mark; then any found piece
        // for the close-up.
        CollectionView* pick = nullptr;
        for (CollectionView* v : m->gameObject().GetComponentsInChildren<CollectionView>())
            if (v->isCollected && !v->isFinal && v->objEffect && v->objEffect->activeSelf()) {
                pick = v;
                break;
            }
        if (!pick)
            for (CollectionView* v : m->gameObject().GetComponentsInChildren<CollectionView>())
                if (v->isCollected && !v->isFinal) {
                    pick = v;
                    break;
                }
        if (pick) {
            if (!SlideShelfTo(centre(*pick))) return true;
            if (look.since < 0) look.since = now;
            if (now - look.since < 1.5) return true;  // a moment on the new mark
            look.since = -1;
            look.dragged = 0;
            look.done = ++look.tries >= 3;  // a piece that will not come is left
            Tap(centre(*pick));
            return true;
        }
    }
    Release();
    if (auto at = PressableButton(ui->PanelCollection.Get(), "Back")) {
        Tap(*at);
        // Back at the overview the lair's own buttons show a frame after the
        // camera lands: the visit looks for them a moment later.
        lairNextAt = now + 1;
    }
    return true;
}

}  // namespace app
