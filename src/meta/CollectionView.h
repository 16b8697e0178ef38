#pragma once
// One item on the shelf (a set item or a final item): shows its own look
// when found and a see-through look when not, carries the new-item effect,
// and is the close-up that comes to the camera and turns by drag.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

struct CollectionItem;
class CollectionManager;

class CollectionView : public platform::Component {
    BREAKIN_COMPONENT(CollectionView)
public:
    // A release closer than this to the press, in screen heights, is a tap.
    static constexpr float kTapDistance = 0.005f;

    std::string collectionId;

    std::vector<platform::MaterialPtr> currentMaterial;
    bool isInit = false;
    std::vector<platform::Ref<platform::MeshRenderer>> meshRenderer;
    platform::Ref<platform::GameObject> objEffect;
    platform::Vec3 startPos{0};
    platform::Quat startRotation{1, 0, 0, 0};
    bool isAttach = false;
    bool isDrag = false;
    platform::Vec2 lastMousePos{0};
    platform::Vec2 startDragMousePos{0};
    bool isCollected = false;
    bool isFinal = false;
    platform::Vec3 posCenter{0};
    platform::Vec3 centerRotation{0};
    platform::Ref<CollectionManager> manager;

    static void Fields(platform::FieldTable<CollectionView>& t) {
        t.Add("collectionId", &CollectionView::collectionId);
    }

    // item null: the id names no item; shown as not found.
    void Init(CollectionItem* item, bool isOpen, CollectionManager& owner);
    // Off to the camera (the manager has checked the station).
    void Attach();
    void Detach();

    void Start() override;
    void Update() override;
    void OnTapped() override;

private:
    void Prepare(CollectionManager& owner);
    // Turns about centerRotation by degrees round a world axis.
    void Turn(const platform::Vec3& axis, float degrees);
};
