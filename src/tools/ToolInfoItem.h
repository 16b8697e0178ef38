#pragma once
// One level of a tool: what reaching it costs, the tool's power at it, and
// the look and effect handed to the tool's skin.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace Gameplay::Tools {

struct ToolInfoItem {
    int32_t cost = 0;  // price of reaching this level (level 0's is never charged)
    float power = 2;
    std::vector<platform::MaterialPtr> Materials;
    platform::Ref<platform::GameObject> effectTemplate;

    static void Fields(platform::FieldTable<ToolInfoItem>& t) {
        t.Add("cost", &ToolInfoItem::cost)
            .Add("power", &ToolInfoItem::power)
            .Add("Materials", &ToolInfoItem::Materials)
            .Add("effectTemplate", &ToolInfoItem::effectTemplate);
    }
};

}  // namespace Gameplay::Tools
