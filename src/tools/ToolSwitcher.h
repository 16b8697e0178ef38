#pragma once
// Which tool is shown: keeps the current tool kind, shows the object of the
// player's chosen skin of that kind and hides the others. One per level
// scene; the first one made is Instance and a later copy removes its own
// object when it starts.
#include <cstdint>
#include <string>
#include <vector>

#include "level/Tools.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "tools/ToolPointer.h"

namespace Gameplay::Tools {

class ToolSwitcher : public platform::Component {
    BREAKIN_COMPONENT(ToolSwitcher)
public:
    // The tool kinds; the names are part of stored keys and analytics.
    using Tools = Gameplay::Tools::Tools;

    static inline platform::Ref<ToolSwitcher> Instance;

    // ---- scene-set ----
    platform::Ref<platform::GameObject> ToolsGO;  // parent of every tool object
    Tools currentTool = Tools::Grinder;
    std::vector<ToolPointer> tools;  // one entry per tool kind

    int32_t toolsCount = 0;  // children of ToolsGO, counted at start
    // The hammer skin object shown for the chosen hammer skin.
    platform::Ref<platform::GameObject> currentHammer;

    static void Fields(platform::FieldTable<ToolSwitcher>& t) {
        t.Add("ToolsGO", &ToolSwitcher::ToolsGO)
            .Add("currentTool", &ToolSwitcher::currentTool)
            .Add("tools", &ToolSwitcher::tools);
    }
    static void Methods(platform::MethodTable<ToolSwitcher>& m) {
        m.Add("SetNextTool", &ToolSwitcher::SetNextTool)
            .Add("SetPreviousTool", &ToolSwitcher::SetPreviousTool)
            .Add("SetToolByIndex", &ToolSwitcher::SetToolByIndex)
            .Add("UpdateTools", &ToolSwitcher::UpdateTools)
            .Add("DisableAllTools", &ToolSwitcher::DisableAllTools);
    }

    // The kind's name as stored keys and analytics spell it ("Grinder", ...).
    static std::string KindName(Tools tool);

    void SetToolByType(Tools tool);
    void SetNextTool();
    void SetPreviousTool();
    // Past the last tool wraps to the first, below the first to the last.
    void SetToolByIndex(int index);
    // Re-applies the current tool (after a skin or level change).
    void UpdateTools() { EnableCurrentTool(); }
    void EnableCurrentTool();
    Tools GetCurrentToolName() const { return currentTool; }
    int GetCurrentToolIndex() const { return static_cast<int>(currentTool); }
    // Hides every child of ToolsGO.
    void DisableAllTools();

    void Awake() override;
    void Start() override;

private:
    int Wrap(int index) const;
    void Show(platform::GameObject& item);
};

}  // namespace Gameplay::Tools
