/*
 * Keeps the found, shown and claimed flags of the collection and connects them to the shelf's
 * views and the camera. Awake loads the flags and hands this manager's stations to the camera;
 * Start and OpenCollection then pass each active view its item. GetItem marks a find, completes
 * sets and saves. At most one view is in close-up, held in collectionView, which the camera checks
 * before it slides. Items are handed out as raw pointers into collections, so those vectors must
 * not grow or shrink while views hold them.
 */
#include "meta/CollectionManager.h"

#include "foundation/Player.h"
#include "foundation/Store.h"
#include "meta/CameraCollection.h"
#include "meta/CollectionFinalView.h"
#include "meta/CollectionView.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(CollectionManager)

namespace {

bool ReadFlag(const std::string& key) {
    // A key that was never stored reads as 0, so a new player starts with every flag false.
    return Common::Store::Get().GetInt(key, 0) == 1;
}

void LoadItem(CollectionItem& item) {
    item.isCollected = ReadFlag("col_c_" + item.id);
    item.isShow = ReadFlag("col_s_" + item.id);
    item.isGetFinal = ReadFlag("col_gf_" + item.id);
}

void SaveItem(const CollectionItem& item) {
    auto& store = Common::Store::Get();
    store.SetInt("col_c_" + item.id, item.isCollected ? 1 : 0);
    store.SetInt("col_s_" + item.id, item.isShow ? 1 : 0);
    store.SetInt("col_gf_" + item.id, item.isGetFinal ? 1 : 0);
}

// Views below root that are active, as the shelf shows them.
void ActiveViews(platform::GameObject& root, std::vector<CollectionView*>& out) {
    // An inactive object ends the search of its whole branch, as nothing below it can be active
    // either.
    if (!root.activeInHierarchy()) return;
    if (auto* v = root.GetComponent<CollectionView>()) out.push_back(v);
    for (platform::Transform* c : root.transform().children())
        ActiveViews(c->gameObject(), out);
}

}  // namespace

void CollectionManager::Fields(platform::FieldTable<CollectionManager>& t) {
    t.Add("collections", &CollectionManager::collections)
        .Add("TransparentMaterial", &CollectionManager::TransparentMaterial)
        .Add("effectNew", &CollectionManager::effectNew)
        .Add("cameraOverview", &CollectionManager::cameraOverview)
        .Add("shelfTop", &CollectionManager::shelfTop)
        .Add("shelfBottom", &CollectionManager::shelfBottom)
        .Add("standCollider", &CollectionManager::standCollider)
        .Add("IsCameraStartOn", &CollectionManager::IsCameraStartOn);
}

void CollectionManager::Methods(platform::MethodTable<CollectionManager>& m) {
    m.Add("BackCollectionView", &CollectionManager::BackCollectionView);
}

void CollectionManager::Awake() {
    // Read before anything can arrive: a piece collected before this
    // manager's first frame must not be saved over the stored flags.
    Load();
    instance = this;
    TakeCamera();
}

void CollectionManager::TakeCamera() {
    auto* cam = platform::Engine::Get().FindObjectOfType<::CameraCollection>(true);
    // A scene without the camera is allowed: later uses of the reference test it for null.
    if (!cam) return;
    CameraCollection = cam;
    ::CameraCollection::instance = cam;
    Camera = cam->gameObject().GetComponent<platform::Camera>();
    cam->manager = this;
    // The stations are copied once, so they have to be set before Awake; changing this manager's
    // fields later doesn't move the camera's.
    cam->cameraPos0 = cameraOverview;
    cam->cameraPos1 = shelfTop;
    cam->cameraPos2 = shelfBottom;
    cam->collectionCollider = standCollider;
}

void CollectionManager::Start() {
    InitViews(false);
    // With no hook set, the 540 by 960 default stays.
    if (auto& rect = ::CameraCollection::hooks().canvasRect) CanvasRect = rect();
    if (IsCameraStartOn) {
        if (::CameraCollection* cam = CameraCollection.Get()) {
            cam->gameObject().SetActive(true);
            cam->SetStartPosition();
        }
        if (auto& open = ::CameraCollection::hooks().lairOpen) open();
        OpenCollection(true);
    }
}

void CollectionManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
    // Another manager may have taken the camera over in the meantime, and its link must stay.
    if (::CameraCollection* cam = CameraCollection.Get(); cam && cam->manager.Get() == this)
        cam->manager.Reset();
}

void CollectionManager::Load() {
    for (CollectionItemGroup& g : collections) {
        LoadItem(g.FinalItem);
        for (CollectionItem& item : g.Items)
            LoadItem(item);
    }
}

void CollectionManager::Save() const {
    for (const CollectionItemGroup& g : collections) {
        SaveItem(g.FinalItem);
        for (const CollectionItem& item : g.Items)
            SaveItem(item);
    }
}

CollectionItem* CollectionManager::FindCollectionItem(const std::string& collectionId) {
    for (CollectionItemGroup& g : collections) {
        // Groups are searched in order, and in each the final item comes before the set items. Ids
        // need to be unique across all groups, because with a duplicate only the first match is
        // ever found.
        if (g.FinalItem.id == collectionId) return &g.FinalItem;
        for (CollectionItem& item : g.Items)
            if (item.id == collectionId) return &item;
    }
    platform::Log::Error("Error FindCollectionItem = " + collectionId);
    return nullptr;
}

void CollectionManager::GetItem(const std::string& collectionId) {
    CollectionItem* item = FindCollectionItem(collectionId);
    if (!item) return;
    item->isCollected = true;
    // Runs before Save, so a set completed by this piece is stored in the same pass.
    CheckDoneCollection();
    Save();
}

void CollectionManager::CheckDoneCollection() {
    for (CollectionItemGroup& g : collections) {
        // Skipping finished sets keeps their isShow; otherwise a final item already shown would be
        // marked new again on each check.
        if (g.FinalItem.isCollected) continue;
        // One missing item turns this false for good, while a set with no items stays true and
        // counts as complete.
        bool all = true;
        for (const CollectionItem& item : g.Items)
            all = all && item.isCollected;
        if (!all) continue;
        g.FinalItem.isCollected = true;
        // Makes IsNewItemsFinal report the set until the flag is set again.
        g.FinalItem.isShow = false;
    }
}

bool CollectionManager::IsNewItems() const {
    for (const CollectionItemGroup& g : collections)
        for (const CollectionItem& item : g.Items)
            if (item.isCollected && !item.isShow) return true;
    return false;
}

bool CollectionManager::IsNewItemsFinal() const {
    for (const CollectionItemGroup& g : collections)
        if (g.FinalItem.isCollected && !g.FinalItem.isShow) return true;
    return false;
}

bool CollectionManager::IsTutorial() {
    // True means the tutorial has been done, not that it is due.
    return Common::Store::Get().GetInt(kTutorialKey, 0) == 1;
}

void CollectionManager::DoneTutorial() {
    Common::Store::Get().SetInt(kTutorialKey, 1);
}

void CollectionManager::InitViews(bool isOpen) {
    std::vector<CollectionView*> views;
    ActiveViews(gameObject(), views);
    for (CollectionView* v : views) {
        // This is null when the view's id names no item, and Init is still called with it.
        CollectionItem* item = FindCollectionItem(v->collectionId);
        v->Init(item, isOpen, *this);
    }
}

void CollectionManager::OpenCollection(bool isOpen) {
    // Sets are completed first, so that the views of final items are initialised with up-to-date
    // flags.
    CheckDoneCollection();
    InitViews(isOpen);
    if (!isOpen) return;
    Common::Analytics::ProxyAnalytics::EventCollection(Player::Instance().CurrentLevel());
    // Comes after InitViews, so flags changed while the views are set up are stored too. A call
    // with isOpen false returns earlier and neither reports nor saves.
    Save();
}

void CollectionManager::ClickItemCollection(CollectionView& view) {
    ::CameraCollection* cam = CameraCollection.Get();
    // Taps count only at the shelf station, and a second tap on the item already in close-up
    // changes nothing.
    if (!cam || !cam->IsCollection() || collectionView.Get() == &view) return;
    if (collectionView) BackCollectionView();
    // Set before Attach, so IsCollectionView is already true while the view attaches.
    collectionView = &view;
    view.Attach();
}

bool CollectionManager::IsCollectionView() const {
    return collectionView.Get() != nullptr;
}

void CollectionManager::BackCollectionView() {
    // With no close-up, or one whose view is gone, there is nothing to detach and the call just
    // leaves the reference empty. The camera relies on this method when it is disabled.
    if (CollectionView* v = collectionView.Get()) v->Detach();
    collectionView.Reset();
}
