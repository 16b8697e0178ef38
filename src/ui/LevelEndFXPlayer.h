#pragma once
// The end screen's effects by outcome. The first one made is Instance; a
// later copy removes its own object.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::GUI {

class LevelEndFXPlayer : public platform::Component {
    BREAKIN_COMPONENT(LevelEndFXPlayer)
public:
    static inline platform::Ref<LevelEndFXPlayer> Instance;

    platform::Ref<platform::GameObject> Failed, OneStar, TwoStars, ThreeStars;

    static void Fields(platform::FieldTable<LevelEndFXPlayer>& t) {
        t.Add("Failed", &LevelEndFXPlayer::Failed)
            .Add("OneStar", &LevelEndFXPlayer::OneStar)
            .Add("TwoStars", &LevelEndFXPlayer::TwoStars)
            .Add("ThreeStars", &LevelEndFXPlayer::ThreeStars);
    }

    void Turnoff();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Gameplay::GUI
