/*
 * Looks up a tool kind's entry in Items through ItemOf and switches its skin objects on or off.
 * SetSkin only changes what is visible; UpdateSkin only stores the index and then has the switcher
 * re-apply its current tool.
 */
#include "tools/SkinManager.h"

#include "foundation/Store.h"
#include "platform/log/Log.h"
#include "tools/ToolSwitcher.h"

BREAKIN_REGISTER_COMPONENT(SkinManager)

using Gameplay::Tools::ToolSwitcher;

std::string SkinManager::SkinKey(Tools tool) {
    return "skin_" + ToolSwitcher::KindName(tool);
}

void SkinManager::Awake() {
    instance = this;
}

SkinManagerItem* SkinManager::ItemOf(Tools tool) {
    for (SkinManagerItem& item : Items)
        if (item.type == tool) return &item;
    return nullptr;
}

platform::GameObject* SkinManager::SetSkin(Tools tool, int index) {
    SkinManagerItem* item = ItemOf(tool);
    if (!item) return nullptr;
    platform::GameObject* chosen = nullptr;
    for (size_t i = 0; i < item->skins.size(); ++i) {
        platform::GameObject* skin = item->skins[i].Get();
        if (!skin) continue;
        const bool on = static_cast<int>(i) == index;
        // An index that matches no slot, such as -1, therefore hides the tool's live skins and
        // returns null.
        skin->SetActive(on);
        if (on) chosen = skin;
    }
    return chosen;
}

void SkinManager::UpdateSkin(Tools tool, int index) {
    platform::Log::Info("UPDATE SKIN = " + ToolSwitcher::KindName(tool) +
                        " idx=" + std::to_string(index));
    SkinManagerItem* item = ItemOf(tool);
    if (!item || index < 0 || static_cast<size_t>(index) >= item->skins.size()) return;
    // Stored before the switcher runs, so a read of the key during the re-apply finds the new
    // index.
    Common::Store::Get().SetInt(SkinKey(tool), index);
    if (ToolSwitcher* switcher = ToolSwitcher::Instance.Get()) switcher->EnableCurrentTool();
}
