/*
 * Shows one shelf item and runs its close-up. The first Init runs Prepare, which records the
 * renderers, their own materials and the middle of their bounds; every Init then picks the look
 * from the item's state. A tap on a found item that is not final goes to the manager. Attach flies
 * the object to the camera and sets isAttach on arrival, which lets Update turn it by drag, and
 * Detach flies it back to the pose Start recorded.
 */
#include "meta/CollectionView.h"

#include <algorithm>

#include "foundation/Settings.h"
#include "meta/CameraCollection.h"
#include "meta/CollectionFinalView.h"
#include "meta/CollectionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(CollectionView)

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

void CollectionView::Start() {
    // This pose is where Detach returns to, so it has to be read before the first Attach moves the
    // object.
    startPos = transform().position();
    startRotation = transform().rotation();
}

void CollectionView::Prepare(CollectionManager& owner) {
    isInit = true;
    manager = &owner;
    bool any = false;
    Vec3 lo(0), hi(0);
    for (platform::MeshRenderer* r :
         gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
        meshRenderer.emplace_back(r);
        // Kept at the same index as its renderer. It must be read before Init swaps materials, or
        // the see-through one would be recorded as the item's own.
        currentMaterial.push_back(r->sharedMaterial());
        const platform::Bounds b = r->bounds();
        if (!any) {
            lo = b.Min();
            hi = b.Max();
            any = true;
        } else {
            lo = glm::min(lo, b.Min());
            hi = glm::max(hi, b.Max());
        }
    }
    // Offset from the pivot to the middle of the joined bounds: bounds from x 1 to 3 with the
    // pivot at 1.5 give 0.5.
    posCenter = any ? (lo + hi) * 0.5f - transform().position() : Vec3(0);
    // Copied after the loop above, so the effect's own renderers neither widen the bounds nor get
    // their materials swapped.
    if (GameObject* fx = owner.effectNew.Get()) {
        GameObject* copy = platform::Engine::Get().Instantiate(*fx, &transform(), false);
        copy->transform().SetLocalPosition(Vec3(0));
        copy->SetActive(false);
        objEffect = copy;
    }
}

void CollectionView::Init(CollectionItem* item, bool isOpen, CollectionManager& owner) {
    if (!isInit) Prepare(owner);
    if (!item)
        platform::Log::Error("Collection view " + gameObject().name() + " names no item (\"" +
                             collectionId + "\"); shown as not found");
    // A null item ends as not collected, and that is what guards the later reads through item.
    isCollected = item && item->isCollected;
    for (size_t i = 0; i < meshRenderer.size(); ++i)
        if (platform::MeshRenderer* r = meshRenderer[i].Get())
            r->SetSharedMaterial(isCollected || !owner.TransparentMaterial
                                     ? currentMaterial[i]
                                     : owner.TransparentMaterial);
    // Read before isShow is set on the next line, so the mark still shows on the visit that first
    // reveals the item and is gone at the next Init.
    if (GameObject* fx = objEffect.Get()) fx->SetActive(isCollected && !item->isShow);
    if (isOpen && isCollected) item->isShow = true;
    if (auto* final = gameObject().GetComponent<CollectionFinalView>()) {
        isFinal = true;
        final->Init(item);
    }
}

void CollectionView::OnTapped() {
    if (!isCollected || isFinal) return;
    CollectionManager* m = manager.Get();
    if (!m) return;
    platform::Log::Info("Collection item click " + collectionId);
    m->ClickItemCollection(*this);
}

void CollectionView::Attach() {
    // Seen up close: its new-item mark has done its work.
    if (GameObject* fx = objEffect.Get()) fx->SetActive(false);
    if (auto& h = CameraCollection::hooks(); h.showButtonCollectionBack)
        h.showButtonCollectionBack(false);
    CollectionManager* m = manager.Get();
    platform::Camera* cam = m ? m->Camera.Get() : nullptr;
    if (!cam) return;
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    const float offset = s ? s->CollectionViewCameraOffset : 2.f;
    // Puts the middle of the item, not its pivot, in front of the camera. With the camera at the
    // origin facing +z, offset 2 and posCenter (0, 0.5, 0), the pivot goes to (0, -0.5, 2).
    const Vec3 to = cam->transform().position() + cam->transform().forward() * offset - posCenter;
    Tween::Cancel(&gameObject());
    platform::Ref<GameObject> self(&gameObject());
    Tween::Move(&gameObject(), to, 1.f).SetOnComplete([this, self] {
        // The flight lasts a second and the object may be gone by its end. Only on arrival does
        // the item take input and fix the point it turns about.
        if (!self) return;
        isAttach = true;
        isDrag = false;
        centerRotation = transform().position() + posCenter;
    });
}

void CollectionView::Detach() {
    if (auto& h = CameraCollection::hooks(); h.showButtonCollectionBack)
        h.showButtonCollectionBack(true);
    // Cleared before the flight home, so Update cannot turn the item while the tweens move it.
    isAttach = false;
    isDrag = false;
    Tween::Cancel(&gameObject());
    Tween::Move(&gameObject(), startPos, 1.f);
    Tween::Rotate(&gameObject(), platform::QuatToEuler(startRotation), 1.f);
}

void CollectionView::Update() {
    if (!isAttach) return;
    using platform::Input;
    // Distances are divided by the screen height so that a drag feels the same at any resolution;
    // the floor of 1 avoids dividing by zero.
    const float height = std::max(1.f, static_cast<float>(platform::Screen::height()));
    if (Input::PointerDown()) {
        isDrag = true;
        lastMousePos = startDragMousePos = Input::PointerPosition();
    }
    if (Input::PointerUp() && isDrag) {
        isDrag = false;
        // On a screen 1000 pixels high, a release less than 5 pixels from the press counts as a
        // tap and closes the close-up.
        if (glm::length(Input::PointerPosition() - startDragMousePos) / height < kTapDistance) {
            if (CollectionManager* m = manager.Get()) m->BackCollectionView();
            return;
        }
    }
    if (!isDrag) return;
    platform::Camera* cam = manager ? manager->Camera.Get() : nullptr;
    if (!cam) return;
    const platform::Vec2 p = Input::PointerPosition();
    const float dx = (p.x - lastMousePos.x) / height;
    const float dy = (p.y - lastMousePos.y) / height;
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    const float speed = s ? s->SpeedCollectionRotation : 360.f;
    // The camera's axes keep the turn in line with the finger however the item already lies. A
    // drag of 0.1 screen heights to the right at speed 360 turns it by -36 degrees.
    Turn(cam->transform().up(), -speed * dx);
    Turn(cam->transform().right(), speed * dy);
    lastMousePos = p;
}

void CollectionView::Turn(const Vec3& axis, float degrees) {
    if (degrees == 0) return;
    const platform::Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The pivot orbits the centre by the same rotation the object gets, so the middle of the item
    // stays still on screen.
    const Vec3 pos = centerRotation + q * (transform().position() - centerRotation);
    transform().SetPositionAndRotation(pos, q * transform().rotation());
}
