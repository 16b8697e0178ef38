#pragma once
// The collection: items found in levels, grouped into sets, each set with a
// final item whose reward is claimed by tapping it once the set is complete.
// Found, shown and claimed flags are stored per item ("col_c_", "col_s_",
// "col_gf_" + id). One manager sits on the shelf of each lair model; it
// finds the collection camera itself, so a rebuilt lair gets it too.
#include <cstdint>
#include <string>
#include <vector>

#include "level/BoosterType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

class CameraCollection;
class CollectionView;

struct CollectionItem {
    std::string id;
    bool isCollected = false;
    bool isShow = false;
    bool isGetFinal = false;

    static void Fields(platform::FieldTable<CollectionItem>& t) {
        t.Add("id", &CollectionItem::id);
    }
};

struct CollectionItemGroup {
    std::vector<CollectionItem> Items;
    CollectionItem FinalItem;

    static void Fields(platform::FieldTable<CollectionItemGroup>& t) {
        t.Add("Items", &CollectionItemGroup::Items)
            .Add("FinalItem", &CollectionItemGroup::FinalItem);
    }
};

struct CollectionReward {
    Gameplay::Boosters::BoosterType BoosterType = Gameplay::Boosters::BoosterType::c4;
    int32_t count = 1;

    static void Fields(platform::FieldTable<CollectionReward>& t) {
        t.Add("BoosterType", &CollectionReward::BoosterType).Add("count", &CollectionReward::count);
    }
};

class CollectionManager : public platform::Component {
    BREAKIN_COMPONENT(CollectionManager)
public:
    static constexpr const char* kTutorialKey = "collection_tutor";

    std::vector<CollectionItemGroup> collections;
    platform::MaterialPtr TransparentMaterial;
    platform::Ref<platform::GameObject> effectNew;
    // The camera's stations: the lair overview (set by the lair model) and
    // the two ends of the shelf slide, with the stand's tap area.
    platform::Ref<platform::GameObject> cameraOverview;
    platform::Ref<platform::GameObject> shelfTop;
    platform::Ref<platform::GameObject> shelfBottom;
    platform::Ref<platform::Collider> standCollider;

    platform::Rect CanvasRect{0, 0, 540, 960};
    platform::Ref<platform::Camera> Camera;
    platform::Ref<::CameraCollection> CameraCollection;
    bool IsCameraStartOn = false;
    platform::Ref<CollectionView> collectionView;

    static void Fields(platform::FieldTable<CollectionManager>& t);
    static void Methods(platform::MethodTable<CollectionManager>& m);

    // A collected piece: marks it found, completes sets, saves. An id that
    // names no item only logs.
    void GetItem(const std::string& collectionId);
    // The final item if the id names one, else the first set item with it.
    CollectionItem* FindCollectionItem(const std::string& collectionId);
    void OpenCollection(bool isOpen);
    bool IsNewItems() const;
    bool IsNewItemsFinal() const;
    static bool IsTutorial();
    static void DoneTutorial();
    void ClickItemCollection(CollectionView& view);
    bool IsCollectionView() const;
    void BackCollectionView();
    void CheckDoneCollection();
    void Save() const;
    void Load();

    // Every live manager's collection is the same stored state; the last
    // one created answers the links.
    static inline platform::Ref<CollectionManager> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitViews(bool isOpen);
    void TakeCamera();
};
