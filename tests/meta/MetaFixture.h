#pragma once
// A live level of two stages with a booster keeper beside it (stock as on a
// fresh install: one of each kind, refills of 5, 1500 and 1 minutes).
#include "level/LevelFixture.h"
#include "meta/BoosterManager.h"

namespace meta_test {

using Gameplay::Boosters::Booster;
using Gameplay::Boosters::BoosterManager;
using Gameplay::Boosters::BoosterType;

class MetaTest : public level_test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        level_test::StageSpec first, second;
        second.c4Place = false;
        MakeCatalogue({MakeTemplate("L", {first, second})});
        Frames(2);
        Restart();
    }

    // A keeper made anew, as after the game was closed and started again.
    BoosterManager* Restart() {
        if (keeper) engine().DestroyImmediate(&keeper->gameObject());
        platform::GameObject* go = engine().CreateObject("Boosters");
        keeper = go->AddComponent<BoosterManager>();
        keeper->boosters = {Record(BoosterType::c4, 1, 5), Record(BoosterType::laser, 1, 1500),
                            Record(BoosterType::timer, 1, 1)};
        Frames(1);
        return keeper;
    }

    static Booster Record(BoosterType type, int defaultCount, int minutes) {
        Booster b;
        b.Type = type;
        b.defaultCount = defaultCount;
        b.timeAddMinutes = minutes;
        return b;
    }

    BoosterManager* keeper = nullptr;
};

}  // namespace meta_test
