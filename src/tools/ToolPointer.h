#pragma once
// One tool kind's objects as the tool switcher shows them: one object per
// skin, in skin order. For the hammer the first object is the holder that
// is shown; its skins are switched below it by the skin manager.
#include <vector>

#include "level/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Tools {

struct ToolPointer {
    Gameplay::Tools::Tools Tools = Gameplay::Tools::Tools::Grinder;
    std::vector<platform::Ref<platform::GameObject>> items;

    static void Fields(platform::FieldTable<ToolPointer>& t) {
        t.Add("Tools", &ToolPointer::Tools).Add("items", &ToolPointer::items);
    }
};

}  // namespace Gameplay::Tools
