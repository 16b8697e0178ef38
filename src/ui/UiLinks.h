#pragma once
// Where the screens reach parts that are built and plugged in separately:
// advertisements, the reward wheel, the collection, the lair and the
// tutorial. Each part sets its entries when it starts; an empty entry is
// answered as on a fresh install (no advertisement ready, no new collection
// items, the lair below its top level), so every screen works without them.
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace Gameplay::GUI {

struct UiLinks {
    // ---- advertisements (AdvModule) ----
    std::function<bool()> isRewardedReady;  // absent: false
    // Shows a rewarded advertisement for a placement ("Bribe", "X3"); true
    // when it is showing. onClosed(rewarded) runs once when it is gone,
    // possibly before this returns (a failure reported at once).
    std::function<bool(const std::string& placement, std::function<void(bool rewarded)> onClosed)>
        showRewardedAd;

    // ---- analytics (ProxyAnalytics), with Player.CurrentLevel ----
    std::function<void(int level)> eventStopCops;
    std::function<void(int level)> eventX3Pressed;
    std::function<void(int level)> eventX3Get;

    // ---- collection (CollectionManager) ----
    std::function<bool()> isNewItems;                     // absent: false
    std::function<bool()> isNewItemsFinal;                // absent: false
    std::function<bool()> isCollectionTutorialDone;       // IsTutorial (absent: true)
    std::function<void()> doneCollectionTutorial;         // DoneTutorial
    std::function<void(bool isTutorial)> openCollection;  // OnCollection's camera and shelves
    // OnBackGame's steps inside the collection (close-up back, shelf to
    // overview); true when it took one, false when the screen is to close.
    std::function<bool()> collectionBackStep;

    // ---- lair ----
    std::function<bool()> isLairMaxLevel;  // Lair.IsMaxLevelUpgrade (absent: false)

    // ---- reward wheel ----
    std::function<void()> showRoulette;  // the wheel screen (absent: the object only)

    // ---- tutorial ----
    std::function<void(int step, platform::Vec3 at)> activateTutorialStep;  // TutorialStep3/5/7
    std::function<void(int step)> deactivateTutorialStep;                   // TutorialStep7

    static UiLinks& Get();
    static void Reset();
};

}  // namespace Gameplay::GUI
