#include "minigames/BonusLevelComplete.h"

#include "platform/core/Engine.h"

BREAKIN_REGISTER_COMPONENT(BonusLevelComplete)

void BonusLevelComplete::Awake() {
    if (!Instance) Instance = this;
}

void BonusLevelComplete::Start() {
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void BonusLevelComplete::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void BonusLevelComplete::AddReward(platform::GameObject* newItem) {
    platform::GameObject* list = RewardList.Get();
    if (!newItem || !list) return;
    platform::GameObject* copy = platform::Engine::Get().Instantiate(*newItem, &list->transform());
    copy->SetActive(true);
}

void BonusLevelComplete::ClearRewards() {
    platform::GameObject* list = RewardList.Get();
    if (!list) return;
    // Destroy marks now and removes at the end of the frame; the count
    // below leaves the marked ones out.
    for (platform::Transform* child : list->transform().children())
        platform::Engine::Get().Destroy(&child->gameObject());
}

int BonusLevelComplete::RewardCount() const {
    platform::GameObject* list = RewardList.Get();
    if (!list) return 0;
    int n = 0;
    for (platform::Transform* child : list->transform().children())
        if (!child->gameObject().IsDestroying()) ++n;
    return n;
}
