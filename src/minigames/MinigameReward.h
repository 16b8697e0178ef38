#pragma once
// A prize that a minigame hands out: what it pays, the icon copied into the
// complete screen, and a halo behind it that turns and brightens from black
// to white. The four fly-outs move it out of its game.
#include "meta/RewardsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

class RewardCatcher;
class VaseObject;
class Pinata;

class MinigameReward : public platform::Component {
    BREAKIN_COMPONENT(MinigameReward)
public:
    Gameplay::Rewards::RewardsManager::RewardItem MyReward;
    platform::Ref<platform::GameObject> MyBG;
    platform::Ref<platform::GameObject> MyImage;
    platform::Ref<platform::GameObject> MySprite;
    float transparencyChangeTime = 1;
    float BGTransparency = 0;

    static void Fields(platform::FieldTable<MinigameReward>& t) {
        t.Add("MyReward", &MinigameReward::MyReward)
            .Add("MyBG", &MinigameReward::MyBG)
            .Add("MyImage", &MinigameReward::MyImage)
            .Add("MySprite", &MinigameReward::MySprite)
            .Add("transparencyChangeTime", &MinigameReward::transparencyChangeTime);
    }

    // The puzzle's ball reached the catcher: the reward found on the
    // colliding object (or below it) flies through the catcher's three
    // points, then the puzzle pays and its bonus level is won.
    void AnimateOutOfPuzzleBox(RewardCatcher& myPillow, const platform::Collision& collision);
    void AnimateOutOfVase(VaseObject& myVase);
    void AnimateOutOfPinata(Pinata& myPinata);
    // The ropes game's win: the prize loses its bodies, `curReward` turns
    // its sprite and bobs without end.
    void AnimateOutOfRope(platform::GameObject* prize, platform::GameObject* curReward);

    // The halo's colour at the present BGTransparency (black to white).
    platform::Color HaloColor() const;

    void OnEnable() override;
    void Update() override;

private:
    // The halo's ray meshes, found once: a search of the halo every frame
    // cost more than the blend it serves.
    std::vector<platform::Ref<platform::MeshRenderer>> rays_;
    platform::Ref<platform::GameObject> raysOf_;
    bool blended_ = false;  // the halo reached white and was painted so
};
