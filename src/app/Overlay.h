#pragma once
// A plain overlay on the game's canvas until the real HUD and end screens
// exist: the level and stage, the police countdown once it runs, a hint in
// the loot phase, and the end of a run ("LEVEL N COMPLETE" or "ARRESTED")
// with a full-screen button to go on; the tools' upgrade buttons sit on the
// end card above it (scene-made), so a purchase never ends the card. It takes
// the win-screen call of the level flow, so the stored progress moves on
// exactly when a win is shown.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Gameplay::Game {
class Level;
}

namespace app {

class Overlay : public platform::Component {
    BREAKIN_COMPONENT(Overlay)
public:
    platform::Ref<platform::ui::Text> stageText;
    platform::Ref<platform::ui::Text> timerText;
    platform::Ref<platform::ui::Text> hintText;
    platform::Ref<platform::ui::Text> moneyText;  // the wallet
    platform::Ref<platform::GameObject> endPanel;
    platform::Ref<platform::ui::Text> endTitle;
    platform::Ref<platform::ui::Text> endMoney;
    platform::Ref<platform::ui::Text> endHint;
    platform::Ref<platform::ui::Button> continueButton;

    static void Fields(platform::FieldTable<Overlay>& t) {
        t.Add("stageText", &Overlay::stageText)
            .Add("timerText", &Overlay::timerText)
            .Add("hintText", &Overlay::hintText)
            .Add("moneyText", &Overlay::moneyText)
            .Add("endPanel", &Overlay::endPanel)
            .Add("endTitle", &Overlay::endTitle)
            .Add("endMoney", &Overlay::endMoney)
            .Add("endHint", &Overlay::endHint)
            .Add("continueButton", &Overlay::continueButton);
    }

    // The end of a run: the level flow's win-screen call.
    void ShowEnd(int levelIndex, int money, bool isWin, bool isNext);
    // The button: the next level after a win (or after repeated failures),
    // else the same level again.
    void Continue();
    bool IsEndShown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    const Gameplay::Game::Level* seenLevel_ = nullptr;
    int stageCount_ = 0;
    bool goNext_ = false;
};

}  // namespace app
