/*
 * Copies reward icons under RewardList, lays them out as one centred row, and closes the
 * bonus-complete screen. No separate record of the icons is kept: the list's children are the
 * state, and both the layout and the count pass over children already marked for destruction. One
 * object serves callers through Instance, claimed in Awake, and a duplicate removes itself in
 * Start.
 */
#include "minigames/BonusLevelComplete.h"

#include "feedback/GameFeedback.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(BonusLevelComplete)

void BonusLevelComplete::Awake() {
    if (!Instance) Instance = this;
}

void BonusLevelComplete::Start() {
    // The first Awake has claimed Instance, so a duplicate goes here with its whole game object,
    // not just this component.
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void BonusLevelComplete::OnDestroy() {
    // A duplicate that is destroyed must leave the surviving object's Instance in place.
    if (Instance.Get() == this) Instance.Reset();
}

void BonusLevelComplete::AddReward(platform::GameObject* newItem) {
    platform::GameObject* list = RewardList.Get();
    if (!newItem || !list) return;
    platform::GameObject* copy = platform::Engine::Get().Instantiate(*newItem, &list->transform());
    copy->SetActive(true);
    // One row, centred under the title.
    std::vector<platform::ui::RectTransform*> row;
    for (platform::Transform* child : list->transform().children())
        if (!child->gameObject().IsDestroying())
            if (auto* r = child->gameObject().GetComponent<platform::ui::RectTransform>())
                row.push_back(r);
    // Three icons start at -150 and stand at -150, 0 and 150; a single icon stands at 0.
    const float start = -kIconSpacing * static_cast<float>(row.size() - 1) / 2;
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->SetAnchoredPosition(
            platform::Vec2(start + kIconSpacing * static_cast<float>(i), 0));
}

void BonusLevelComplete::Close() {
    Gameplay::GameFeedback::ButtonPressed();
    auto* ui = Gameplay::GUI::UIManager::Instance.Get();
    if (platform::GameObject* screen = ui ? ui->BonusCompleteUI.Get() : nullptr)
        screen->SetActive(false);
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
