#pragma once
// One booster kind's stock and refill moment, configured in the scene as an
// entry of BoosterManager.boosters and kept in the store under
// "booster_<type>" (count) and "booster_time_<type>" (the packed date form).
#include <cstdint>
#include <string>

#include "level/BoosterType.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Boosters {

// The kind's name as the stored keys and analytics spell it.
std::string BoosterName(BoosterType type);

struct Booster {
    BoosterType Type = BoosterType::c4;
    int32_t count = 0;
    int32_t defaultCount = 0;    // stock of a fresh install
    int32_t timeAddMinutes = 1;  // refill wait
    // When the next refill is due, UTC seconds since 1970 (the local clock's
    // moment; stored in the packed form of local kind).
    double rewardDate = 0;

    std::string CountKey() const { return "booster_" + BoosterName(Type); }
    std::string TimeKey() const { return "booster_time_" + BoosterName(Type); }
    // Boosters won where no keeper was alive (a scene without one), added to
    // the stock at the next Load; the fresh-install default is only known
    // to the keeper's scene record.
    std::string PendingKey() const { return "booster_won_" + BoosterName(Type); }
    static void AddPending(BoosterType type, int32_t quantity);

    void Save() const;
    // Reads both keys (and takes in any pending wins); a damaged stored date is logged and counts
    // as long past, so the refill it guarded is simply due.
    void Load();

    static void Fields(platform::FieldTable<Booster>& t) {
        t.Add("Type", &Booster::Type)
            .Add("count", &Booster::count)
            .Add("defaultCount", &Booster::defaultCount)
            .Add("timeAddMinutes", &Booster::timeAddMinutes);
    }
};

}  // namespace Gameplay::Boosters
