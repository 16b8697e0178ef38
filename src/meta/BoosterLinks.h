#pragma once
// Where the booster buttons reach the tutorial, which is built and plugged in
// separately: it sets these entries when it starts. An empty entry answers as
// when no tutorial is running: the buttons come out from the stage where the
// laser tutorial would stand (level index 3, stage index 1) and nobody keeps
// a list of them. Whether a tutorial holds the buttons back is the flow's
// `LevelFlowLinks::isTutorial` entry, shared with the tools.
#include <functional>

namespace Gameplay::Boosters {

class UIBooster;

struct BoosterLinks {
    // Tutorial.IsActiveFirst: the buttons may be revealed.
    std::function<bool()> isActiveFirst;
    // Tutorial.AddBoosterButton: a button made itself known when it started.
    std::function<void(UIBooster*)> addBoosterButton;

    // Where the buttons come out when no tutorial says otherwise.
    static constexpr int kRevealLevel = 3;
    static constexpr int kRevealLayer = 1;

    // The entry's answer, or the fixed rule above for the live level.
    static bool IsActiveFirst();
    // Whether a tutorial is in progress (LevelFlowLinks::isTutorial; absent: no).
    static bool IsTutorial();

    static BoosterLinks& Get();
    static void Reset();
};

}  // namespace Gameplay::Boosters
