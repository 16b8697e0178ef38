/*
 * Pays a set's reward once and hides the item afterwards. Init has to supply the item first, since
 * without one both OnTapped and Claim return without effect. A tap runs Claim, which sets the
 * flags, saves and grants the boosters, and only a successful claim goes on to the icon's flight.
 */
#include "meta/CollectionFinalView.h"

#include "meta/Booster.h"
#include "meta/BoosterManager.h"
#include "meta/CollectionView.h"
#include "meta/RewardFlight.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(CollectionFinalView)

void CollectionFinalView::Init(CollectionItem* found) {
    item = found;
    view = gameObject().GetComponent<CollectionView>();
    // A claimed reward leaves the shelf for good.
    if (item && item->isGetFinal) gameObject().SetActive(false);
}

bool CollectionFinalView::Claim() {
    // isGet guards this view alone, while isGetFinal belongs to the item and is what the manager
    // stores, so it still blocks a claim after a restart.
    if (isGet || !item || !item->isCollected || item->isGetFinal) return false;
    isGet = true;
    CollectionView* v = view.Get();
    CollectionManager* manager = v ? v->manager.Get() : nullptr;
    item->isGetFinal = true;
    if (manager) manager->Save();
    platform::Log::Info("Collection reward");
    using Gameplay::Boosters::BoosterManager;
    for (const CollectionReward& r : rewards) {
        platform::Log::Info("Collection reward: " + Gameplay::Boosters::BoosterName(r.BoosterType) +
                            " x " + std::to_string(r.count));
        // Boosters go in one at a time: a count of 3 makes three calls, and a count of zero or
        // less grants nothing.
        for (int32_t i = 0; i < r.count; ++i) {
            if (BoosterManager* b = BoosterManager::instance.Get())
                b->AddBooster(r.BoosterType);
            else
                Gameplay::Boosters::Booster::AddPending(r.BoosterType, 1);
        }
    }
    return true;
}

void CollectionFinalView::OnTapped() {
    if (!item || !item->isCollected || isGet) return;
    const platform::Vec3 from =
        transform().position() + (view ? view->posCenter : platform::Vec3(0));
    CollectionView* v = view.Get();
    CollectionManager* manager = v ? v->manager.Get() : nullptr;
    if (!Claim()) return;
    gameObject().SetActive(false);
    // Decoration only: the reward is already paid.
    RewardFlight::FromWorld(rewardId, from, manager ? manager->Camera.Get() : nullptr);
}
