#pragma once
// The tools' levels: each tool's table of costs and powers, the level the
// player has reached (kept in the store under "tool_level_" + kind name),
// and upgrades. Power and cost are table look-ups: at level n a tool has
// levels[n].power, and the step to level n + 1 costs levels[n + 1].cost.
// The last one created is instance.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "level/Tools.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "tools/ToolInfo.h"

namespace Gameplay::Tools {

class ToolsManager : public platform::Component {
    BREAKIN_COMPONENT(ToolsManager)
public:
    using Tools = Gameplay::Tools::Tools;

    // The power of a tool the manager does not know, or past its table.
    static constexpr float kMissingPower = 10;

    static inline platform::Ref<ToolsManager> instance;

    std::vector<ToolInfo> tools;  // scene-set
    // Index into `tools` of each kind (the first entry of a kind counts).
    std::map<Tools, size_t> dicTools;

    static void Fields(platform::FieldTable<ToolsManager>& t) {
        t.Add("tools", &ToolsManager::tools);
    }

    static std::string LevelKey(Tools tool);  // "tool_level_" + kind name
    // The game's own table of a tool: costs and powers of every level.
    static std::vector<ToolInfoItem> DefaultLevels(Tools tool);

    float GetPower(Tools tool) const;
    int32_t GetLevel(Tools tool) const;
    // Price of the next level; 0 when unknown or at the last level.
    int32_t GetCost(Tools tool) const;
    bool IsMaxLevel(Tools tool) const;
    void SetLevel(Tools tool, int32_t level, bool forAds);
    void UpdateTool(Tools tool);
    void Save();

    // The same questions of the current instance; a scene without a tools
    // manager knows no tool.
    static float PowerOf(Tools tool);
    static int32_t LevelOf(Tools tool);

    ToolInfo* Find(Tools tool);
    const ToolInfo* Find(Tools tool) const;

    void Awake() override;
    void Start() override;
};

}  // namespace Gameplay::Tools
