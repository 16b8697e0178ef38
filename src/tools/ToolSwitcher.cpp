#include "tools/ToolSwitcher.h"

#include "foundation/Store.h"
#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "tools/CuttersTool.h"
#include "tools/HammerTool.h"
#include "tools/SkinManager.h"
#include "tools/ToolControl.h"
#include "tools/ToolsManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::ToolSwitcher)

namespace Gameplay::Tools {

using platform::GameObject;

std::string ToolSwitcher::KindName(Tools tool) {
    for (const auto& [name, value] : platform::EnumNames<Tools>::Get())
        if (value == static_cast<int>(tool)) return name;
    return std::to_string(static_cast<int>(tool));
}

void ToolSwitcher::Awake() {
    if (!Instance) Instance = this;
    if (Instance.Get() != this) return;
    // The stages select their tool through the level flow's links.
    auto& links = Gameplay::LevelFlowLinks::Get();
    platform::Ref<ToolSwitcher> self = this;
    links.selectTool = [self](int tool) {
        if (ToolSwitcher* s = self.Get()) s->SetToolByType(static_cast<Tools>(tool));
    };
    links.disableAllTools = [self] {
        if (ToolSwitcher* s = self.Get()) s->DisableAllTools();
    };
}

void ToolSwitcher::Start() {
    if (Instance.Get() != this) {
        platform::Destroy(&gameObject());
        return;
    }
    toolsCount = ToolsGO ? static_cast<int32_t>(ToolsGO->transform().childCount()) : 0;
    // Show one tool from the start: until a stage selects its tool every
    // tool object would otherwise stand there at once.
    EnableCurrentTool();
}

int ToolSwitcher::Wrap(int index) const {
    if (toolsCount <= 0) return 0;
    if (index < 0) return toolsCount - 1;
    if (index > toolsCount - 1) return 0;
    return index;
}

void ToolSwitcher::SetToolByType(Tools tool) {
    currentTool = tool;
    EnableCurrentTool();
}

void ToolSwitcher::SetNextTool() {
    SetToolByIndex(static_cast<int>(currentTool) + 1);
}

void ToolSwitcher::SetPreviousTool() {
    SetToolByIndex(static_cast<int>(currentTool) - 1);
}

void ToolSwitcher::SetToolByIndex(int index) {
    currentTool = static_cast<Tools>(Wrap(index));
    EnableCurrentTool();
}

void ToolSwitcher::DisableAllTools() {
    if (!ToolsGO) return;
    for (platform::Transform* child : ToolsGO->transform().children())
        child->gameObject().SetActive(false);
}

void ToolSwitcher::Show(GameObject& item) {
    item.SetActive(true);
    // An item may sit in a group of its kind below ToolsGO; the group was
    // hidden with the other children and must show again for the item to.
    GameObject* root = ToolsGO.Get();
    for (platform::Transform* t = item.transform().parent(); t && &t->gameObject() != root;
         t = t->parent())
        t->gameObject().SetActive(true);
}

void ToolSwitcher::EnableCurrentTool() {
    const int skin = Common::Store::Get().GetInt(SkinManager::SkinKey(currentTool), 0);
    DisableAllTools();
    if (currentTool == Tools::Not) return;

    ToolControl* control = ToolControl::Instance.Get();
    for (ToolPointer& pointer : tools) {
        if (pointer.Tools != currentTool) continue;
        if (currentTool == Tools::Hammer) {
            if (!pointer.items.empty() && pointer.items.front()) Show(*pointer.items.front());
            continue;
        }
        GameObject* shown = nullptr;
        for (size_t i = 0; i < pointer.items.size(); ++i) {
            GameObject* item = pointer.items[i].Get();
            if (!item) continue;
            if (static_cast<int>(i) == skin) {
                Show(*item);
                shown = item;
            } else {
                item->SetActive(false);
            }
        }
        if (currentTool == Tools::Cutters && control) {
            // The head of the skin on show cuts; a hidden head never touches
            // a wire, so the first item is only the fallback.
            GameObject* head =
                shown ? shown : (pointer.items.empty() ? nullptr : pointer.items[0].Get());
            if (head) control->cuttersTool = head->GetComponentInChildren<CuttersTool>(true);
        }
    }

    const int hammerLevel = ToolsManager::LevelOf(Tools::Hammer);
    if (control)
        if (HammerTool* hammer = control->hammerTool.Get()) hammer->UpdateCollider(hammerLevel);

    if (currentTool == Tools::Hammer) {
        SkinManager* skins = SkinManager::instance.Get();
        currentHammer = skins ? skins->SetSkin(Tools::Hammer, skin) : nullptr;
        if (control) {
            GameObject* hammer = currentHammer.Get();
            control->hammerTool =
                hammer ? hammer->GetComponentInChildren<HammerTool>(true) : nullptr;
            if (HammerTool* h = control->hammerTool.Get()) h->UpdateCollider(hammerLevel);
        }
    }
}

}  // namespace Gameplay::Tools
