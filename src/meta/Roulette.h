#pragma once
// The reward wheel screen: a disc of sectors under a pointer. Each opening
// turns the disc by a random whole number of degrees (on the very first run
// by a fixed 200, so the free first spin always pays the same sector); a
// spin is two turns of 1170 degrees, 2 s speeding up and 2 s slowing down,
// and the sector under the pointer when the disc stops is the prize. Its
// icon grows and flies off, and the prize is paid when it arrives.
//
// A spin's prize is known the moment the spin starts (the turns are fixed),
// so it is written to the store then and paid from there: a game closed
// during the spin or the flight pays it at the next start-up, and a screen
// closed early pays it at once. The paid spin comes with the "Wheel"
// rewarded advertisement. The first one made is Instance; a later one
// removes its own object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/RewardsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class WheelSector;

class Roulette : public platform::Component {
    BREAKIN_COMPONENT(Roulette)
public:
    using RewardItem = Gameplay::Rewards::RewardsManager::RewardItem;

    static inline platform::Ref<Roulette> Instance;

    static constexpr float kOpeningFirstRunDegrees = 200;
    static constexpr float kTurnDegrees = 1170;
    static constexpr float kTurnSeconds = 2;
    // Where a spin's decided prize waits until it is paid ("<type> <quantity>").
    static constexpr const char* kPendingPrizeKey = "RoulettePendingPrize";

    platform::Ref<platform::GameObject> Wheel;  // the disc; sectors are its children
    platform::Ref<platform::ui::Button> SpinButton;
    platform::Ref<platform::ui::Button> FreeSpinButton;
    platform::Ref<platform::GameObject> ExitButton;
    platform::Ref<platform::GameObject> FlyToPoint;
    platform::Ref<platform::GameObject> Pointer;  // its direction from the disc's middle picks
    platform::Ref<WheelSector> LastSector;
    std::vector<std::shared_ptr<platform::Sprite>> SpinButtonSprites;  // 0 usable, 1 not
    // Two light rings on the rim that take turns; faster while it spins.
    std::vector<platform::Ref<platform::GameObject>> RimLights;
    // The smeared disc drawn over the sectors while the disc turns fast.
    platform::Ref<platform::ui::Image> SpinBlur;
    // The screen's title, which names the prize while it flies.
    platform::Ref<platform::ui::Text> PrizeLabel;
    bool spinned = false;
    bool firstFreeTmp = false;

    static void Fields(platform::FieldTable<Roulette>& t);
    static void Methods(platform::MethodTable<Roulette>& m) {
        m.Add("ShowRewarded", &Roulette::ShowRewarded)
            .Add("Spin", &Roulette::Spin)
            .Add("FreeSpin", &Roulette::FreeSpin)
            .Add("Close", &Roulette::Close);
    }

    // Asks for the "Wheel" advertisement; its reward spins. Nothing when
    // none is ready.
    void ShowRewarded();
    void Spin();
    void FreeSpin();
    void Close();

    // A spin or its prize flight is under way.
    bool IsBusy() const { return busy_; }
    bool IsPrizeFlying() const { return busy_ && flyingCopy_.Get(); }
    // The disc's angle in degrees, turns counted (the openings and spins add).
    float DiscAngle() const { return discAngle_; }
    // The sector the pointer will stand in after the disc turns `degrees`
    // more (0: now); null when none covers it.
    WheelSector* SectorAfterTurn(float degrees) const;
    bool IsUnderPointer(const WheelSector& sector, float degrees) const;
    void SectorEntered(WheelSector& sector);
    // What the last spin paid (for the bot's rows).
    const std::optional<RewardItem>& lastPrize() const { return lastPrize_; }

    // Pays a prize a closed game left in the store; true when it paid one.
    static bool PayPendingPrize();
    static std::string FormatItem(const RewardItem& item);
    // What a player reads for a prize: "BOOSTER PACK!", "+150 CASH!".
    static std::string PrizeText(const RewardItem& item);
    static std::optional<RewardItem> ParseItem(const std::string& text);

    // Registers the "Wheel" advertisement's benefit (spins the live wheel).
    static void RegisterBenefit();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartTurns(bool paid);
    void TurnsEnded();
    void CollectSectorItem();
    // Pays the decided prize; unless `closing`, then closes the screen or,
    // after the first run's spin, leaves it ready for a paid one.
    void GiveReward(bool closing);
    void FinishNow();
    void OnAdClosed();
    void SetSpinUsable(bool usable);
    void ApplyDiscAngle();

    bool busy_ = false;
    bool turning_ = false;
    bool paidSpin_ = false;
    float discAngle_ = 0;
    float lightsClock_ = 0;
    float lastDrawnAngle_ = 0;
    int lightsPhase_ = 0;
    platform::Ref<platform::GameObject> flyingCopy_;
    std::optional<RewardItem> lastPrize_;
    std::string title_;
};

// Sits in the game scene from its start: pays a wheel prize a closed game
// left pending and makes the "Wheel" advertisement spin the wheel.
class WheelKeeper : public platform::Component {
    BREAKIN_COMPONENT(WheelKeeper)
public:
    static void Fields(platform::FieldTable<WheelKeeper>&) {}
    void Start() override;
};
