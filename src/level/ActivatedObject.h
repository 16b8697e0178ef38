#pragma once
// An object held by connectors (a panel held by bolts). Each connector
// registers itself when it is created and removes itself when it breaks; once
// the broken share reaches percentComplete the release is scheduled, and the
// release drops the object (and its drop objects) towards the viewer or
// hides them, moves the items onto a tool layer and switches objects off.
#include <cstdint>
#include <vector>

#include "level/BaseActivator.h"
#include "level/DestructibleType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class Connector;

class ActivatedObject : public BaseActivator {
    BREAKIN_COMPONENT(ActivatedObject)
public:
    int32_t percentComplete = 100;
    DestructibleType itemsLayer = static_cast<DestructibleType>(0);
    std::vector<platform::Ref<platform::GameObject>> items;
    float timeDelay = 0.5f;
    // Connectors still holding the object; filled by the connectors.
    std::vector<platform::Ref<Connector>> connectors;
    int32_t countConnectors = 0;
    bool isDone = false;
    std::vector<platform::Ref<platform::GameObject>> dropObjects;
    bool isDestroyHide = false;
    std::vector<platform::Ref<platform::GameObject>> disableObjects;

    static void Fields(platform::FieldTable<ActivatedObject>& t) { BaseFields(t); }

protected:
    // Shared with the kinds built on this one.
    template <class T>
    static void BaseFields(platform::FieldTable<T>& t) {
        t.Add("percentComplete", &ActivatedObject::percentComplete)
            .Add("itemsLayer", &ActivatedObject::itemsLayer)
            .Add("items", &ActivatedObject::items)
            .Add("timeDelay", &ActivatedObject::timeDelay)
            .Add("dropObjects", &ActivatedObject::dropObjects)
            .Add("isDestroyHide", &ActivatedObject::isDestroyHide)
            .Add("disableObjects", &ActivatedObject::disableObjects);
    }

public:
    void SetConnector(Connector* connector);
    void RemoveConnector(Connector* connector);

    bool IsDone() override;
    float GetProgress() override;
    void ForceDone() override;

    // Impulse given to each dropped object (world space): towards the viewer.
    static constexpr float kDropImpulseZ = -2.f;

protected:
    virtual void Activate();
    // Broken share of the connectors, in percent.
    float CompleteShare() const;
    void MoveItemsToLayer();
    void DisableObjects();

private:
    void Release();
};

}  // namespace Gameplay::Game
