#pragma once
// The stock keeper of the three boosters: availability for the HUD buttons,
// use with its effect on the level (timer pause, lasers off, the C4 charge),
// refill over time and additions from rewards. One in the level scene; the
// last one created is instance. Stock is loaded once before the first frame
// and saved after each use and each addition (never on refill: a refilled
// booster lives in memory, and the stored due moment refills it again after
// a restart until it is used).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meta/Booster.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Boosters {

class BoosterManager : public platform::Component {
    BREAKIN_COMPONENT(BoosterManager)
public:
    static inline platform::Ref<BoosterManager> instance;

    std::vector<Booster> boosters;  // one per kind, scene-set
    // Template of the flying charge (carries a BoosterC4); absent, the C4's
    // effect completes the stage at once.
    platform::Ref<platform::GameObject> c4Template;

    static void Fields(platform::FieldTable<BoosterManager>& t) {
        t.Add("boosters", &BoosterManager::boosters).Add("c4Template", &BoosterManager::c4Template);
    }

    // The level allows the kind now and there is stock.
    bool IsActiveBooster(BoosterType type) const;
    // Spends one and fires the effect; true when this use emptied the stock
    // and started the refill timer.
    bool UseBooster(BoosterType type);
    int32_t GetBoosterCount(BoosterType type) const;
    // Refill countdown, hours:mm:ss with the hours in full ("0:04:59", "24:59:59").
    std::string GetBoosterTime(BoosterType type) const;
    // Gives one back when the refill is due; true when it did.
    bool UpdateBooster(BoosterType type);
    void AddBooster(BoosterType type) { AddBooster(type, 1); }
    void AddBooster(BoosterType type, int32_t quantity);

    // The C4 effect without spending or analytics (the X key in development
    // mode, and the second half of a use). Marks the stage's C4 as used at
    // once, so a second tap while the camera moves finds it unavailable.
    void RunC4();

    // Seconds on the local clock, the time source of the refills.
    static double Now();
    // hours:mm:ss of a span in seconds (hours in full), each part truncated toward zero.
    static std::string FormatSpan(double seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Booster* Find(BoosterType type);
    const Booster* Find(BoosterType type) const;
    void SpawnCharge();
    bool loaded_ = false;
};

}  // namespace Gameplay::Boosters
