// The HUD bar over a live level: stage icons built in reverse, the finished
// stage's icon moving with its check mark, and the police marker with the
// paused look of the timer booster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/LevelProgress.h"
#include "ui/UIToolsIcon.h"

namespace {

using Gameplay::GUI::LevelProgress;
using Gameplay::Tools::Tools;

class LevelProgressTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hud = Screen("Hud.json");
        bar = hud->GetComponent<LevelProgress>();
    }
    // A level whose stages use these tools (Not: a lock).
    void Play(const std::vector<Tools>& tools, float timePolice = 10) {
        std::vector<level_test::StageSpec> stages(tools.size());
        for (auto& s : stages)
            s.timePolice = timePolice;
        Level* t = MakeTemplate("L", stages);
        for (size_t i = 0; i < tools.size(); ++i)
            t->layers[i].Tools = tools[i];
        MakeCatalogue({t});
    }
    std::string Picture(size_t i) {
        auto* img = bar->items.at(i)->GetComponent<platform::ui::Image>();
        return img->sprite ? img->sprite->name : "";
    }

    platform::GameObject* hud = nullptr;
    LevelProgress* bar = nullptr;
};

TEST_F(LevelProgressTest, IconsStandLastStageFirstAndTheCurrentOneMovesWhenDone) {
    Play({Tools::Grinder, Tools::Not, Tools::Laser});
    ASSERT_EQ(bar->items.size(), 3u);
    // From the start position: the laser, the lock, the grinder.
    EXPECT_EQ(Picture(0), "ui/icon_1");
    EXPECT_EQ(Picture(1), "ui/icon_4");
    EXPECT_EQ(Picture(2), "ui/icon_0");
    EXPECT_EQ(bar->curMoveIcon, 2);
    EXPECT_TRUE(gm->IsPlaying());

    FinishStage(0);
    Seconds(1.2f);  // the icon's move
    auto* moved = bar->items[2]->GetComponent<platform::ui::RectTransform>();
    EXPECT_EQ(moved->anchoredPosition(), bar->imageEnd->anchoredPosition());
    EXPECT_EQ(Picture(2), "ui/icon_0_bw");
    EXPECT_TRUE(bar->items[2]->GetComponent<Gameplay::GUI::UIToolsIcon>()->check->activeSelf());
    EXPECT_EQ(Picture(1), "ui/icon_4") << "the next stage's icon stays";
    EXPECT_EQ(bar->curMoveIcon, 1);

    // More stage ends than icons (a rebuilt HUD) move nothing and break nothing.
    bar->curMoveIcon = -1;
    bar->LayerDone(0);
    EXPECT_EQ(bar->curMoveIcon, -1);
}

TEST_F(LevelProgressTest, PoliceMarkerRunsAlongTheBarFromTheCountdownsStart) {
    Play({Tools::Grinder}, 10);
    Frames(2);
    EXPECT_FALSE(bar->police->gameObject().activeInHierarchy()) << "hidden before the police";
    Live()->Police();
    Seconds(5);
    ASSERT_TRUE(bar->police->gameObject().activeInHierarchy());
    const float width = bar->policeLine->rect().width;
    EXPECT_NEAR(bar->police->anchoredPosition().x, width * 0.5f, width * 0.02f);
    EXPECT_NEAR(bar->imagePolice[0]->fillAmount, 0.5f, 0.02f);
    Live()->ResetPolicy();
    Frames(1);
    EXPECT_FALSE(bar->police->gameObject().activeInHierarchy());
    EXPECT_EQ(bar->imagePolice[0]->fillAmount, 0);
}

TEST_F(LevelProgressTest, APauseShowsThePausedLookThenBlinksThenReturns) {
    Play({Tools::Grinder}, 30);
    Live()->Police();
    Frames(2);
    Live()->StopPolice();  // the timer booster: 5 s
    // Sample the look every 0.1 s over the pause and a little after.
    std::string timeline;
    for (int i = 0; i < 56; ++i) {
        Seconds(0.1f);
        timeline += bar->pausedLook() ? 'P' : 'n';
    }
    // Paused throughout the first 3 s...
    EXPECT_EQ(timeline.substr(0, 29), std::string(29, 'P')) << timeline;
    // ...then blinking every 0.3 s for the last 2 s...
    const std::string blink = timeline.substr(31, 18);
    EXPECT_NE(blink.find('n'), std::string::npos) << timeline;
    EXPECT_NE(blink.find('P'), std::string::npos) << timeline;
    // ...then the normal look once the pause is over.
    EXPECT_EQ(timeline.back(), 'n') << timeline;
}

}  // namespace
