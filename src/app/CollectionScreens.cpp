/*
 * Installs the callbacks through which the end screen, the shop, the collection's camera and the
 * level flow reach the collection, and names the collection's current view for screenshots. Every
 * callback that needs the manager or the screen manager looks it up when it runs, not when it is
 * connected, so connecting can come before the scene exists and outlast a reload. When the object
 * is absent, the callbacks answer false or do nothing, except that a found piece goes straight to
 * the store.
 */
#include "app/CollectionScreens.h"

#include "foundation/Store.h"
#include "level/LevelFlowLinks.h"
#include "meta/CameraCollection.h"
#include "meta/CollectionManager.h"
#include "meta/CollectionView.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "ui/UIManager.h"
#include "ui/UiLinks.h"

namespace app {

namespace {

using Gameplay::GUI::UIManager;

CollectionManager* Manager() {
    return CollectionManager::instance.Get();
}

UIManager* Ui() {
    return UIManager::Instance.Get();
}

}  // namespace

void ConnectCollectionScreens() {
    auto& ui = Gameplay::GUI::UiLinks::Get();
    ui.isNewItems = [] {
        CollectionManager* m = Manager();
        return m && m->IsNewItems();
    };
    ui.isNewItemsFinal = [] {
        CollectionManager* m = Manager();
        return m && m->IsNewItemsFinal();
    };
    ui.isCollectionTutorialDone = [] { return CollectionManager::IsTutorial(); };
    ui.doneCollectionTutorial = [] { CollectionManager::DoneTutorial(); };
    // The camera is placed before the collection opens: at the shelf for the tutorial or when
    // IsNewItemsFinal holds, otherwise at its start position. The lairOpen hook runs last and may
    // be unset, hence the test.
    ui.openCollection = [](bool isTutorial) {
        CollectionManager* m = Manager();
        if (!m) return;
        if (CameraCollection* cam = m->CameraCollection.Get()) {
            if (isTutorial || m->IsNewItemsFinal())
                cam->SetCollectionPosition();
            else
                cam->SetStartPosition();
        }
        m->OpenCollection(true);
        if (auto& open = CameraCollection::hooks().lairOpen) open();
    };
    // Undoes one level per call, innermost first: an open piece view, then the shelf. True means
    // the press was used up here; false means there was no inner step left to undo.
    ui.collectionBackStep = [] {
        CollectionManager* m = Manager();
        if (!m) return false;
        if (m->IsCollectionView()) {
            m->BackCollectionView();
            return true;
        }
        CameraCollection* cam = m->CameraCollection.Get();
        if (cam && cam->IsCollection()) {
            cam->ToStartPosition();
            return true;
        }
        return false;
    };

    auto& hooks = CameraCollection::hooks();
    hooks.showCollectionScrollbar = [](bool show) {
        UIManager* u = Ui();
        if (!u) return;
        u->ShowCollectionScrollbar(show);
        // The shelf's how-to line belongs to the shelf, not to the lair.
        if (platform::GameObject* panel = u->PanelCollection.Get())
            if (platform::Transform* hint = panel->transform().Find("Hint"))
                hint->gameObject().SetActive(show);
    };
    hooks.showLairUpgrade = [](bool show) {
        if (UIManager* u = Ui()) u->ShowLairUpgrade(show);
    };
    hooks.showButtonCollectionBack = [](bool show) {
        if (UIManager* u = Ui()) u->ShowButtonCollectionBack(show);
    };
    hooks.changeCollectionScrollbarPos = [](float value) {
        if (UIManager* u = Ui()) u->ChangeCollectionScrollbarPos(value);
    };

    Gameplay::LevelFlowLinks::Get().getCollectionItem = [](const std::string& id) {
        if (CollectionManager* m = Manager()) {
            m->GetItem(id);
            return;
        }
        // No shelf in the scene: the piece is still the player's; the
        // shelf reads it and completes its set when it next loads.
        platform::Log::Error("Collection piece " + id + " found with no collection loaded; stored");
        Common::Store::Get().SetInt("col_c_" + id, 1);
    };
}

std::string CollectionScreenName() {
    CollectionManager* m = Manager();
    UIManager* u = Ui();
    CameraCollection* cam = m ? m->CameraCollection.Get() : nullptr;
    // A camera that is blocked, dragged or away from the shelf gives no name, so no picture is
    // taken in mid-movement.
    if (!m || !u || !cam || !u->PanelCollection || !u->PanelCollection->activeInHierarchy() ||
        !cam->gameObject().activeInHierarchy() || !cam->IsCollection() || cam->isBlockMove ||
        cam->isDrag)
        return "";
    // An existing view decides alone: until isAttach is set the answer is empty, never the shelf.
    if (CollectionView* v = m->collectionView.Get()) return v->isAttach ? "collection-closeup" : "";
    const platform::Camera* view = m->Camera.Get();
    if (!view) return "collection-shelf";
    for (CollectionView* v : m->gameObject().GetComponentsInChildren<CollectionView>()) {
        platform::GameObject* fx = v->objEffect.Get();
        if (!fx || !fx->activeInHierarchy()) continue;
        const platform::Vec3 p =
            view->WorldToViewportPoint(v->transform().position() + v->posCenter);
        // The mark must lie in front of the camera and well inside the frame: x 0.5, y 0.5 counts,
        // x 0.95 does not. Without the z test a point behind the camera could pass.
        if (p.z > 0 && p.x > 0.1f && p.x < 0.9f && p.y > 0.25f && p.y < 0.75f)
            return "collection-new";
    }
    return "collection-shelf";
}

}  // namespace app
