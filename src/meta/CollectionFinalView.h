#pragma once
// A set's final item on the shelf. Once its set is complete a tap claims the
// set's reward: the boosters are granted and the claim stored at once, and
// only then does the reward icon fly, so a quit during the flight (or an
// icon missing from the registry) loses nothing.
#include <string>
#include <vector>

#include "meta/CollectionManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CollectionView;

class CollectionFinalView : public platform::Component {
    BREAKIN_COMPONENT(CollectionFinalView)
public:
    std::string rewardId;  // icon template in the registry
    std::vector<CollectionReward> rewards;
    bool isGet = false;
    CollectionItem* item = nullptr;  // owned by the manager's groups
    platform::Ref<CollectionView> view;

    static void Fields(platform::FieldTable<CollectionFinalView>& t) {
        t.Add("rewardId", &CollectionFinalView::rewardId)
            .Add("rewards", &CollectionFinalView::rewards);
    }

    void Init(CollectionItem* found);
    // The claim: grants in list order and stores it; false when there is
    // nothing to claim (set incomplete, already claimed).
    bool Claim();

    void OnTapped() override;
};
