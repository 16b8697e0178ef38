#pragma once
// The tools' skins: shows the chosen skin of a tool and keeps the choice in
// the store under "skin_" + kind name (rewards grant skins through
// UpdateSkin). The last one created is instance.
#include <string>
#include <vector>

#include "level/Tools.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "tools/SkinManagerItem.h"

class SkinManager : public platform::Component {
    BREAKIN_COMPONENT(SkinManager)
public:
    using Tools = Gameplay::Tools::Tools;

    static inline platform::Ref<SkinManager> instance;

    std::vector<SkinManagerItem> Items;  // scene-set

    static void Fields(platform::FieldTable<SkinManager>& t) {
        t.Add("Items", &SkinManager::Items);
    }

    static std::string SkinKey(Tools tool);  // "skin_" + kind name

    // Shows the skin at index and hides the tool's others; returns it, or
    // null when the tool has no skins here or index is past them.
    platform::GameObject* SetSkin(Tools tool, int index);
    // Chooses (and stores) a skin and re-applies the current tool; an index
    // past the tool's skins changes nothing.
    void UpdateSkin(Tools tool, int index);

    void Awake() override;

private:
    SkinManagerItem* ItemOf(Tools tool);
};
