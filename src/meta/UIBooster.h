#pragma once
// One round booster button of the HUD: its icon, the stock on hand or, with
// none left, the refill countdown, and a usable or greyed look that follows
// the level every frame. A press spends one booster when usable; while a
// tutorial runs, only a button the tutorial gave an action to takes presses.
#include <functional>
#include <memory>
#include <vector>

#include "level/BoosterType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gameplay::Boosters {

class UIBooster : public platform::Component {
    BREAKIN_COMPONENT(UIBooster)
public:
    platform::Ref<platform::ui::Image> buttonImage;
    platform::Ref<platform::ui::Image> icon;
    // Backgrounds: 0 usable, 1 not usable (scene-set); icons the same (Init).
    std::vector<std::shared_ptr<platform::Sprite>> buttonSprites;
    std::vector<std::shared_ptr<platform::Sprite>> iconSprites;
    platform::Ref<platform::ui::Text> text;
    // The hand and glow the tutorial shows over this button.
    std::vector<platform::Ref<platform::GameObject>> tutorialObjects;
    bool isActive = false;
    std::function<void()> tutorialAction;
    BoosterType type = BoosterType::c4;

    static void Fields(platform::FieldTable<UIBooster>& t) {
        t.Add("buttonImage", &UIBooster::buttonImage)
            .Add("icon", &UIBooster::icon)
            .Add("buttonSprites", &UIBooster::buttonSprites)
            .Add("iconSprites", &UIBooster::iconSprites)
            .Add("text", &UIBooster::text)
            .Add("tutorialObjects", &UIBooster::tutorialObjects)
            .Add("type", &UIBooster::type);
    }
    static void Methods(platform::MethodTable<UIBooster>& m) {
        m.Add("OnClick", &UIBooster::OnClick);
    }

    // Takes the kind and its icons and shows the not-usable look.
    void Init(BoosterType t, std::vector<std::shared_ptr<platform::Sprite>> icons);
    void OnClick();
    BoosterType GetBoosterType() const { return type; }
    void ShowTutorial(bool show);
    // The tutorial's action, run after the next press (empty: none); the look
    // is refreshed at once.
    void SetTutorialAction(std::function<void()> action);

    void Start() override;
    void Update() override;

private:
    void SetLook(bool usable);
    bool Usable() const;
};

}  // namespace Gameplay::Boosters
