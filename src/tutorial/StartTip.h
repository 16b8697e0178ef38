#pragma once
// A start overlay of the first levels: it holds the level in its starting
// mode until the player taps it, and carries the vibration switch. The
// overlay's own tap only starts the level: the overlay takes it, so it never
// reaches a tool or a loot piece.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Image.h"

namespace Gameplay::Tutorial {

class StartTip : public platform::Component {
public:
    platform::Ref<platform::ui::Image> imageButton;
    // 0: the switch's "on" picture, 1: its "off" picture.
    std::vector<std::shared_ptr<platform::Sprite>> sprites;
    bool isButtonOn = true;

    template <class T>
    static void AddTipFields(platform::FieldTable<T>& t) {
        t.Add("imageButton", &StartTip::imageButton).Add("sprites", &StartTip::sprites);
    }
    template <class T>
    static void AddTipMethods(platform::MethodTable<T>& m) {
        m.Add("OnVibration", &StartTip::OnVibration).Add("OnClick", &StartTip::OnClick);
    }

    void OnVibration();
    void OnClick();
    // Tapped and on its way out.
    bool IsDismissed() const { return dismissed_; }

    void Start() override;

protected:
    void ShowPicture(bool on);
    static void HoldStarting();
    bool dismissed_ = false;
};

// The first level's overlay: a hand miming a swipe across the wall.
class SwipeTip : public StartTip {
    BREAKIN_COMPONENT(SwipeTip)
public:
    // The hand that sweeps to and fro (optional).
    platform::Ref<platform::GameObject> swipeHand;
    float swipeWidth = 260;  // reference pixels
    float swipeTime = 0.9f;  // one way, seconds

    static void Fields(platform::FieldTable<SwipeTip>& t) {
        AddTipFields(t);
        t.Add("swipeHand", &SwipeTip::swipeHand)
            .Add("swipeWidth", &SwipeTip::swipeWidth)
            .Add("swipeTime", &SwipeTip::swipeTime);
    }
    static void Methods(platform::MethodTable<SwipeTip>& m) { AddTipMethods(m); }
    void Start() override;
    void Update() override;
};

// The second level's overlay: a hand miming a tap.
class TapTip : public StartTip {
    BREAKIN_COMPONENT(TapTip)
public:
    platform::Ref<platform::ui::Image> MyImage;
    platform::Ref<platform::GameObject> MyGO;

    static void Fields(platform::FieldTable<TapTip>& t) {
        AddTipFields(t);
        t.Add("MyImage", &TapTip::MyImage).Add("MyGO", &TapTip::MyGO);
    }
    static void Methods(platform::MethodTable<TapTip>& m) { AddTipMethods(m); }
    void Update() override;
    // Shown this frame (level index 1).
    bool IsShown() const;
};

}  // namespace Gameplay::Tutorial
