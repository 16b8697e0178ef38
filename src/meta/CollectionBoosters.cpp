/*
 * Publishes the live registry through instance and searches boosters in list order, skipping empty
 * slots, so the first of two equal names wins.
 */
#include "meta/CollectionBoosters.h"

BREAKIN_REGISTER_COMPONENT(CollectionBoosters)

platform::GameObject* CollectionBoosters::GetTemplate(const std::string& id) const {
    for (const auto& b : boosters)
        if (platform::GameObject* go = b.Get(); go && go->name() == id) return go;
    return nullptr;
}

void CollectionBoosters::Awake() {
    instance = this;
}

void CollectionBoosters::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}
