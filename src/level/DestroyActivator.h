#pragma once
// An object broken in several successive parts: each time the standing view
// is broken (switched off) the next part replaces it; when no part is left
// the view bursts into fragments, the items move onto their tool layer and
// the chained activator is told.
#include <cstdint>
#include <vector>

#include "level/BaseActivator.h"
#include "level/DestructibleType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class DestroyActivator : public BaseActivator {
    BREAKIN_COMPONENT(DestroyActivator)
public:
    platform::Ref<platform::GameObject> view;
    DestructibleType itemsLayer = static_cast<DestructibleType>(0);
    // Templates of the parts that replace the view, in order.
    std::vector<platform::Ref<platform::GameObject>> parts;
    std::vector<platform::Ref<platform::GameObject>> items;
    platform::Ref<BaseActivator> activator;
    bool isDone = false;
    bool isForceDone = false;
    int32_t partCount = 0;

    static void Fields(platform::FieldTable<DestroyActivator>& t) {
        t.Add("view", &DestroyActivator::view)
            .Add("itemsLayer", &DestroyActivator::itemsLayer)
            .Add("parts", &DestroyActivator::parts)
            .Add("items", &DestroyActivator::items)
            .Add("activator", &DestroyActivator::activator);
    }

    // A blow landed on the standing view here (world space): the parts that
    // come next show their holes where the blows fell.
    void NoteStrike(const platform::Vec3& worldPoint);
    // Advances one part, or ends with the burst; true when it ended.
    bool Activate();
    bool IsDone() override;
    void Done() override;
    float GetProgress() override;
    void ForceDone() override;

    void Awake() override;
    void OnDisable() override;

private:
    void Broken();
    void Watch(platform::GameObject& go);
    void PlaceHoles(platform::GameObject& part) const;

    std::vector<platform::Vec2> strikes_;  // in the view's own space

    // Inside Activate: bursting or replacing the view switches things off,
    // and those switch-offs must not start another round.
    bool activating_ = false;
};

}  // namespace Gameplay::Game
