/*
 * Turns one booster's stock and refill moment into stored values and back, and banks wins that
 * have to wait until the next Load folds them into the stock.
 */
#include "meta/Booster.h"

#include "foundation/DateForms.h"
#include "foundation/Store.h"
#include "platform/core/Engine.h"

namespace Gameplay::Boosters {

std::string BoosterName(BoosterType type) {
    switch (type) {
        case BoosterType::c4:
            return "c4";
        case BoosterType::laser:
            return "laser";
        case BoosterType::timer:
            return "timer";
    }
    // A value outside the three kinds still gets its own name, such as "booster7" for 7, so its
    // stored keys don't collide with another kind's.
    return "booster" + std::to_string(static_cast<int>(type));
}

void Booster::Save() const {
    auto& store = Common::Store::Get();
    store.SetInt(CountKey(), count);
    store.SetString(TimeKey(), std::to_string(Common::Dates::PackLocal(rewardDate)));
}

void Booster::Load() {
    auto& store = Common::Store::Get();
    count = store.GetInt(CountKey(), defaultCount);
    const std::string stored = store.GetString(TimeKey(), "0");
    rewardDate =
        Common::Dates::ReadPackedOrPast(stored, platform::Engine::Get().clock(), TimeKey());
    // With no stored count, a default of 3 and 2 pending, the stock becomes 5 and is saved. The
    // pending key is then deleted, or the next Load would add the same win again.
    if (const int32_t won = store.GetInt(PendingKey(), 0); won != 0) {
        count += won;
        Save();
        store.DeleteKey(PendingKey());
    }
}

void Booster::AddPending(BoosterType type, int32_t quantity) {
    Booster b;
    b.Type = type;
    auto& store = Common::Store::Get();
    // Adds to what already waits, so wins of 1 and then 2 load as 3.
    store.SetInt(b.PendingKey(), store.GetInt(b.PendingKey(), 0) + quantity);
}

}  // namespace Gameplay::Boosters
