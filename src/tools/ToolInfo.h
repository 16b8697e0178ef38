#pragma once
// One tool as the tools manager keeps it: its kind, its skin component, its
// levels (index = level, from 0) and the level the player has reached.
#include <cstdint>
#include <vector>

#include "level/Tools.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "tools/ToolInfoItem.h"
#include "tools/ToolSkin.h"

namespace Gameplay::Tools {

struct ToolInfo {
    Gameplay::Tools::Tools type = Gameplay::Tools::Tools::Grinder;
    platform::Ref<ToolSkin> Skin;
    std::vector<ToolInfoItem> levels;
    int32_t Level = 0;  // read from the store when the manager is created

    static void Fields(platform::FieldTable<ToolInfo>& t) {
        t.Add("type", &ToolInfo::type)
            .Add("Skin", &ToolInfo::Skin)
            .Add("levels", &ToolInfo::levels);
    }
};

}  // namespace Gameplay::Tools
