#pragma once
// The icons that fly when the lair or the collection pays boosters: the
// templates, found by object name, and the place on screen they fly to.
// One on the collection screen; instance is the last one created.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class CollectionBoosters : public platform::Component {
    BREAKIN_COMPONENT(CollectionBoosters)
public:
    static inline platform::Ref<CollectionBoosters> instance;

    platform::Ref<platform::GameObject> FlyTarget;
    std::vector<platform::Ref<platform::GameObject>> boosters;

    static void Fields(platform::FieldTable<CollectionBoosters>& t) {
        t.Add("FlyTarget", &CollectionBoosters::FlyTarget)
            .Add("boosters", &CollectionBoosters::boosters);
    }

    // The first template whose object name is exactly id, or null.
    platform::GameObject* GetTemplate(const std::string& id) const;

    void Awake() override;
    void OnDestroy() override;
};
