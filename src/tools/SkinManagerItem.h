#pragma once
// The skins of one tool kind: one object per skin, in skin order.
#include <vector>

#include "level/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

struct SkinManagerItem {
    Gameplay::Tools::Tools type = Gameplay::Tools::Tools::Grinder;
    std::vector<platform::Ref<platform::GameObject>> skins;

    static void Fields(platform::FieldTable<SkinManagerItem>& t) {
        t.Add("type", &SkinManagerItem::type).Add("skins", &SkinManagerItem::skins);
    }
};
