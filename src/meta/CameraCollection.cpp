/*
 * Moves the collection camera between its two stations and slides it along the shelf while it is
 * dragged. The Set methods jump after a short delay, while the To methods start tweens and hold
 * isBlockMove until the rotation has finished. Both go through SetState, which records the station
 * and tells the screens which controls to show. Update turns pointer movement into camPos, a
 * fraction from 0 at cameraPos1 to 1 at cameraPos2, and stands still while the manager has an item
 * in close-up.
 */
#include "meta/CameraCollection.h"

#include <algorithm>

#include "meta/CollectionManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(CameraCollection)

using platform::GameObject;
using platform::Tween;

CollectionUiHooks& CameraCollection::hooks() {
    // One set shared by the whole program and built on the first call, so it can be filled before
    // a camera exists. Members may be empty, and calling an empty std::function throws, hence the
    // test before each call.
    static CollectionUiHooks h;
    return h;
}

void CameraCollection::Fields(platform::FieldTable<CameraCollection>& t) {
    t.Add("cameraPos0", &CameraCollection::cameraPos0)
        .Add("cameraPos1", &CameraCollection::cameraPos1)
        .Add("cameraPos2", &CameraCollection::cameraPos2)
        .Add("speedMove", &CameraCollection::speedMove)
        .Add("collectionCollider", &CameraCollection::collectionCollider)
        .Add("canvas", &CameraCollection::canvas);
}

void CameraCollection::Methods(platform::MethodTable<CameraCollection>& m) {
    m.Add("ToCollectionPosition", &CameraCollection::ToCollectionPosition)
        .Add("ToStartPosition", &CameraCollection::ToStartPosition);
}

void CameraCollection::Awake() {
    instance = this;
}

void CameraCollection::OnDestroy() {
    // A newer camera may have taken the slot already; its link must survive this one's end.
    if (instance.Get() == this) instance.Reset();
}

void CameraCollection::Start() {
    if (GameObject* p = cameraPos1.Get()) transform().SetPosition(p->transform().position());
}

void CameraCollection::OnEnable() {
    if (GameObject* c = canvas.Get()) c->SetActive(true);
}

void CameraCollection::OnDisable() {
    if (GameObject* c = canvas.Get()) c->SetActive(false);
    // The release may happen while the component is off and go unseen, which would let the old
    // drag carry on at the next visit.
    isDrag = false;
    // Leaving at once from a close-up must not leave the item hanging in
    // front of the camera for the next visit.
    if (CollectionManager* m = manager.Get(); m && m->IsCollectionView()) m->BackCollectionView();
}

void CameraCollection::SetState(int state) {
    camState = state;
    auto& h = hooks();
    if (h.showCollectionScrollbar) h.showCollectionScrollbar(camState == 1);
    if (h.showLairUpgrade) h.showLairUpgrade(camState == 0);
}

void CameraCollection::EnableTapArea(bool on) {
    if (platform::Collider* c = collectionCollider.Get()) c->SetEnabled(on);
}

void CameraCollection::SetStartPosition() {
    platform::Log::Info("SetStartPosition");
    SetState(0);
    EnableTapArea(true);
    platform::Ref<GameObject> self(&gameObject());
    // The object may be gone when the call fires, so self is tested before this is touched. The
    // station is read only then, so one assigned during the delay still counts.
    Tween::DelayedCall(&gameObject(), 0.02f, [this, self] {
        if (!self) return;
        if (GameObject* p = cameraPos0.Get())
            transform().SetPositionAndRotation(p->transform().position(),
                                               p->transform().rotation());
    });
}

void CameraCollection::SetCollectionPosition() {
    platform::Log::Info("SetCollectionPosition");
    EnableTapArea(false);
    SetState(1);
    // The jump lands on the top end, so the slide position and the scrollbar start from 0 as well.
    camPos = 0;
    if (auto& h = hooks(); h.changeCollectionScrollbarPos) h.changeCollectionScrollbarPos(camPos);
    platform::Ref<GameObject> self(&gameObject());
    Tween::DelayedCall(&gameObject(), 0.02f, [this, self] {
        if (!self) return;
        if (GameObject* p = cameraPos1.Get())
            transform().SetPositionAndRotation(p->transform().position(),
                                               p->transform().rotation());
    });
}

void CameraCollection::ToStartPosition() {
    SetState(0);
    EnableTapArea(true);
    GameObject* p = cameraPos0.Get();
    if (!p) return;
    isBlockMove = true;
    // Earlier tweens on the camera are dropped first, or two moves would pull it to different
    // places.
    Tween::Cancel(&gameObject());
    Tween::Move(&gameObject(), p->transform().position(), 0.5f);
    platform::Ref<GameObject> self(&gameObject());
    Tween::Rotate(&gameObject(), p->transform().eulerAngles(), 0.5f).SetOnComplete([this, self] {
        if (self) isBlockMove = false;
    });
}

void CameraCollection::ToCollectionPosition() {
    // camState becomes 1 only when the tween completes, so this stops a call made on the shelf but
    // not one made on the way there.
    if (camState == 1) return;
    GameObject* p = cameraPos1.Get();
    if (!p) return;
    EnableTapArea(false);
    isBlockMove = true;
    camPos = 0;
    Tween::Cancel(&gameObject());
    Tween::Move(&gameObject(), p->transform().position(), 0.5f);
    platform::Ref<GameObject> self(&gameObject());
    Tween::Rotate(&gameObject(), p->transform().eulerAngles(), 0.5f).SetOnComplete([this, self] {
        if (!self) return;
        // The scrollbar appears only on arrival, whereas ToStartPosition switches the state before
        // its move begins.
        SetState(1);
        isBlockMove = false;
    });
}

void CameraCollection::Update() {
    if (CollectionManager* m = manager.Get(); m && m->IsCollectionView()) return;
    using platform::Input;
    if (Input::PointerDown()) {
        isDrag = true;
        lastMousePos = Input::PointerPosition();
    }
    if (Input::PointerUp()) isDrag = false;
    if (!isDrag || camState != 1 || isBlockMove) return;
    GameObject* top = cameraPos1.Get();
    GameObject* bottom = cameraPos2.Get();
    if (!top || !bottom) return;
    const platform::Vec2 p = Input::PointerPosition();
    const float height = std::max(1.f, static_cast<float>(platform::Screen::height()));
    // On a screen 1000 high with speedMove 1, a change of 250 in p.y adds 0.25. The clamp keeps
    // the camera between the two ends.
    camPos = std::clamp(camPos + (p.y - lastMousePos.y) / height * speedMove, 0.f, 1.f);
    const platform::Vec3 a = top->transform().position();
    const platform::Vec3 b = bottom->transform().position();
    // The top station's rotation is used all along the slide, so that of cameraPos2 has no effect.
    transform().SetPositionAndRotation(a + (b - a) * camPos, top->transform().rotation());
    // The next step is measured from here; measured from the press point, the same distance would
    // be added again each frame.
    lastMousePos = p;
    if (auto& h = hooks(); h.changeCollectionScrollbarPos) h.changeCollectionScrollbarPos(camPos);
}
