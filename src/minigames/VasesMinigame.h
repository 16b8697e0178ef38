#pragma once
// The vases game. A row of vases slides in, each shows the reward it holds
// and swallows it, pairs of vases swap places (quicker towards the end),
// then the player taps a vase and a hammer smashes it for its reward. After
// the first reward a continue dialog offers the rest for a rewarded
// advertisement ("Vases"); declining ends the game. Vase i always holds
// the copy of RewardsList[i], however the vases have moved.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/RaycastHit.h"

class BonusLevel;
class VaseObject;

class VasesMinigame : public platform::Component {
    BREAKIN_COMPONENT(VasesMinigame)
public:
    static inline platform::Ref<VasesMinigame> Instance;

    // Pick colliders of the vases, and the surfaces the hammer lands on.
    static constexpr int kVaseLayer = 22;
    static constexpr int kSurfaceLayer = 15;

    std::vector<platform::Ref<platform::GameObject>> RewardsList;
    platform::Ref<platform::GameObject> Vase;
    platform::Ref<platform::GameObject> ActiveRoot;
    platform::Ref<platform::GameObject> Origin;
    std::vector<platform::Ref<platform::GameObject>> VasesList;
    int32_t ShuffleIterations = 5;
    bool isShuffling = false;
    int32_t shuffleToGo = 0;
    platform::Ref<BonusLevel> myBonusClass;
    platform::Ref<platform::GameObject> HammerGO;
    platform::Ref<platform::GameObject> HammerRotationGO;
    platform::Ref<platform::GameObject> HammerFX;
    int32_t hammerMove = -1;
    int32_t hammerRotate = -1;
    platform::RaycastHit hitInfo;
    platform::Vec3 rotationVector{0};
    bool pickingVase = false;
    platform::Ref<platform::GameObject> PickText;
    int32_t RewardsLeft = 0;
    platform::Ref<platform::GameObject> BonusDialog;
    bool gameEnded = false;

    static void Fields(platform::FieldTable<VasesMinigame>& t) {
        t.Add("RewardsList", &VasesMinigame::RewardsList)
            .Add("Vase", &VasesMinigame::Vase)
            .Add("ActiveRoot", &VasesMinigame::ActiveRoot)
            .Add("Origin", &VasesMinigame::Origin)
            .Add("ShuffleIterations", &VasesMinigame::ShuffleIterations)
            .Add("HammerGO", &VasesMinigame::HammerGO)
            .Add("HammerRotationGO", &VasesMinigame::HammerRotationGO)
            .Add("HammerFX", &VasesMinigame::HammerFX)
            .Add("PickText", &VasesMinigame::PickText)
            .Add("BonusDialog", &VasesMinigame::BonusDialog);
    }
    static void Methods(platform::MethodTable<VasesMinigame>& m) {
        m.Add("RequestAD", &VasesMinigame::RequestAD)
            .Add("ContinuePicking", &VasesMinigame::ContinuePicking)
            .Add("GameEnd", &VasesMinigame::GameEnd)
            .Add("SkipGame", &VasesMinigame::SkipGame);
    }

    void RequestAD();
    void ContinuePicking();
    void GameEnd();
    void SkipGame() {}
    int32_t GetRNDVase() const;
    // One swap of the shuffle (a whole new shuffle when none runs).
    void ShuffleVases();

    // The vase a tap at this screen point would pick (null for none).
    VaseObject* VaseAt(const platform::Vec2& screen) const;
    int32_t OpenedCount() const { return static_cast<int32_t>(RewardsList.size()) - RewardsLeft; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GenerateVases();
    void StartPicking();
    void Pick(const platform::Vec2& screen);
    void Smash();

    platform::Ref<VaseObject> picked_;
    int32_t pairA_ = -1, pairB_ = -1;
    bool ended_ = false;  // GameEnd ran: the win is reported once
    platform::Vec3 hammerRest_{0};
};
