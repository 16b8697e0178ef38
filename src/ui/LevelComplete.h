#pragma once
// The end screen of a level run, won ("LEVEL N COMPLETE") or lost
// ("ARRESTED"): stars by the share of loot taken, the money of the run, the
// triple-money offer, and the buttons to go on. A won screen always offers
// Next; a lost one never shows stars and offers Next only after repeated
// failures. The first one made is Instance.
#include <memory>
#include <string>
#include <vector>

#include "foundation/ReloadScene.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gameplay::GUI {

class LevelComplete : public platform::Component {
    BREAKIN_COMPONENT(LevelComplete)
public:
    static inline platform::Ref<LevelComplete> Instance;

    using GoRef = platform::Ref<platform::GameObject>;
    GoRef Title, TitleLose;
    GoRef ButtonRoulette, ButtonRouletteGlow1, ButtonRouletteGlow2;
    GoRef ButtonRestart, ButtonNext, ButtonCollection, CollectionEffect;
    GoRef Star1Slot, Star2Slot, Star3Slot, Star1Full, Star2Full, Star3Full;
    platform::Ref<platform::ui::Text> textTitle, textScore;
    platform::Ref<platform::ui::Image> BGimage, RetryButtonImage, ContinueButtonImage;
    std::vector<std::shared_ptr<platform::Sprite>> BgSprite, RetrySprite, ContinueSprite;
    std::string WinColor = "#FFD94D";
    std::string ArrestedColor = "#FF5A4A";
    platform::Vec3 ScoresPos1{0}, ScoresPos2{0}, X3Pos1{0}, X3Pos2{0};
    GoRef PanelHide;
    GoRef Roulette;
    platform::Ref<platform::ui::Button> x3button;
    platform::Ref<ReloadScene> reloadScene;
    // Between the middles of Retry and Next when both show.
    float buttonSpacing = 224;
    bool isTutorial = false;
    platform::Color titleColor = platform::Color::White();

    static void Fields(platform::FieldTable<LevelComplete>& t);
    static void Methods(platform::MethodTable<LevelComplete>& m) {
        m.Add("X3Pressed", &LevelComplete::X3Pressed)
            .Add("OnRoulette", &LevelComplete::OnRoulette)
            .Add("OnCollection", &LevelComplete::OnCollection)
            .Add("OnRestart", &LevelComplete::OnRestart)
            .Add("OnNextLevel", &LevelComplete::OnNextLevel);
    }

    // What the screen shows for a loot share (percent) and outcome.
    struct Layout {
        bool retry = false, next = false, x3 = false;
        int stars = 0;
        // 0 none, 1 OneStar, 2 TwoStars, 3 ThreeStars, -1 Failed
        int effect = 0;
        bool operator==(const Layout&) const = default;
    };
    static Layout LayoutFor(float lootPercent, bool isWin, bool isNext, int levelScore, float star1,
                            float star2, float star3);

    void Init(int levelNum, int money, bool isWin, bool isNext);
    void X3Pressed();
    void X3GetRewards();
    void OnRoulette();
    void OnCollection();
    void OnRestart();
    void OnNextLevel();

    bool isWin() const { return isWin_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool isWin_ = false;
    bool x3Used_ = false;
    int levelIndex_ = 0;
};

}  // namespace Gameplay::GUI
