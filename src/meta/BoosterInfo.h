#pragma once
// One button of the HUD's booster row as the scene lists it: its kind and
// its two icon pictures (index 0 usable, 1 not usable).
#include <memory>
#include <vector>

#include "level/BoosterType.h"
#include "platform/core/Reflection.h"
#include "platform/render/Assets.h"

namespace Gameplay::Boosters {

struct BoosterInfo {
    BoosterType Type = BoosterType::c4;
    std::vector<std::shared_ptr<platform::Sprite>> icons;

    static void Fields(platform::FieldTable<BoosterInfo>& t) {
        t.Add("Type", &BoosterInfo::Type).Add("icons", &BoosterInfo::icons);
    }
};

}  // namespace Gameplay::Boosters
