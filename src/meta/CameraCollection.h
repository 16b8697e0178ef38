#pragma once
// The collection camera: the lair overview, and the shelf, along which a
// vertical drag slides the camera between two end points. Moves between the
// two stations are either a 0.5 s tween (input blocked meanwhile) or a jump
// 0.02 s later. The stations belong to the lair model and are handed over by
// its collection manager.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

class CollectionManager;

// What the camera and the collection ask of the screens; filled by the app
// when the screens are there (empty: nothing to show).
struct CollectionUiHooks {
    std::function<void(bool)> showCollectionScrollbar;
    std::function<void(bool)> showLairUpgrade;
    std::function<void(bool)> showButtonCollectionBack;
    std::function<void(float)> changeCollectionScrollbarPos;
    std::function<platform::Rect()> canvasRect;
    std::function<void()> lairOpen;  // LairManager.Open of the live lair
};

class CameraCollection : public platform::Component {
    BREAKIN_COMPONENT(CameraCollection)
public:
    static inline platform::Ref<CameraCollection> instance;
    static CollectionUiHooks& hooks();

    platform::Ref<platform::GameObject> cameraPos0;  // lair overview
    platform::Ref<platform::GameObject> cameraPos1;  // shelf, top end
    platform::Ref<platform::GameObject> cameraPos2;  // shelf, bottom end
    float speedMove = 1;
    platform::Ref<platform::Collider> collectionCollider;
    platform::Ref<platform::GameObject> canvas;
    platform::Ref<CollectionManager> manager;  // whose close-up stops the slide

    float camPos = 0;
    bool isDrag = false;
    platform::Vec2 lastMousePos{0};
    bool isBlockMove = false;
    int camState = 0;  // 0 overview, 1 shelf

    static void Fields(platform::FieldTable<CameraCollection>& t);
    static void Methods(platform::MethodTable<CameraCollection>& m);

    void SetStartPosition();
    void ToStartPosition();
    void SetCollectionPosition();
    void ToCollectionPosition();
    void Reset() { isDrag = false; }
    bool IsCollection() const { return camState == 1; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetState(int state);
    void EnableTapArea(bool on);
};
