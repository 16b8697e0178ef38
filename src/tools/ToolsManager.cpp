#include "tools/ToolsManager.h"

#include <array>

#include "foundation/Store.h"
#include "level/LevelManager.h"
#include "services/ProxyAnalytics.h"
#include "tools/HammerTool.h"
#include "tools/ToolControl.h"
#include "tools/ToolSkin.h"
#include "tools/ToolSwitcher.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::ToolsManager)

namespace Gameplay::Tools {

namespace {

// The progression, tuned for the first thirty levels (docs/TOOLS.md).
// A level pays about 100 early on and a few hundred later, so the first
// upgrade comes after a level or two, and one tool is maxed around level 30
// by a player who spends on it alone. Costs grow by about 35 % a level,
// power by 15-20 %; levels[0].cost is never charged.
constexpr int kLevels = 10;
struct Row {
    std::array<int32_t, kLevels> cost;
    std::array<float, kLevels> power;
};
// Grinder and laser power: a cube of health h lasts h / power seconds of
// contact. The hammer's level chooses its striking collider instead; its
// power is kept in step for the record. Cutters power is the damage of one
// cut to a connector.
constexpr Row kGrinder{{0, 100, 135, 180, 245, 330, 450, 600, 810, 1100},
                       {2.0f, 2.4f, 2.8f, 3.3f, 3.9f, 4.6f, 5.4f, 6.4f, 7.5f, 8.8f}};
constexpr Row kLaser{{0, 120, 160, 215, 290, 390, 530, 710, 960, 1300},
                     {1.6f, 1.9f, 2.2f, 2.6f, 3.1f, 3.6f, 4.3f, 5.0f, 5.9f, 7.0f}};
constexpr Row kHammer{{0, 110, 150, 200, 270, 360, 490, 660, 890, 1200},
                      {2.0f, 2.3f, 2.6f, 3.0f, 3.4f, 3.9f, 4.5f, 5.2f, 6.0f, 6.9f}};
constexpr Row kCutters{{0, 150, 200, 270, 365, 490, 660, 890, 1200, 1620},
                       {1.0f, 1.2f, 1.4f, 1.6f, 1.9f, 2.2f, 2.5f, 2.9f, 3.3f, 3.8f}};

const Row* RowOf(Tools tool) {
    switch (tool) {
        case Tools::Grinder:
            return &kGrinder;
        case Tools::Laser:
            return &kLaser;
        case Tools::Hammer:
            return &kHammer;
        case Tools::Cutters:
            return &kCutters;
        case Tools::Not:
            break;
    }
    return nullptr;
}

bool InRange(const ToolInfo& info) {
    return info.Level >= 0 && static_cast<size_t>(info.Level) < info.levels.size();
}

}  // namespace

std::string ToolsManager::LevelKey(Tools tool) {
    return "tool_level_" + ToolSwitcher::KindName(tool);
}

std::vector<ToolInfoItem> ToolsManager::DefaultLevels(Tools tool) {
    std::vector<ToolInfoItem> out;
    const Row* row = RowOf(tool);
    if (!row) return out;
    for (int i = 0; i < kLevels; ++i) {
        ToolInfoItem item;
        item.cost = row->cost[static_cast<size_t>(i)];
        item.power = row->power[static_cast<size_t>(i)];
        out.push_back(item);
    }
    return out;
}

void ToolsManager::Awake() {
    instance = this;
    dicTools.clear();
    auto& store = Common::Store::Get();
    for (size_t i = 0; i < tools.size(); ++i) {
        dicTools.emplace(tools[i].type, i);
        tools[i].Level = store.GetInt(LevelKey(tools[i].type), 0);
    }
}

void ToolsManager::Start() {
    for (Tools t : {Tools::Grinder, Tools::Laser, Tools::Hammer, Tools::Cutters})
        UpdateTool(t);
}

ToolInfo* ToolsManager::Find(Tools tool) {
    auto it = dicTools.find(tool);
    return it == dicTools.end() || it->second >= tools.size() ? nullptr : &tools[it->second];
}

const ToolInfo* ToolsManager::Find(Tools tool) const {
    return const_cast<ToolsManager*>(this)->Find(tool);
}

float ToolsManager::GetPower(Tools tool) const {
    const ToolInfo* info = Find(tool);
    if (!info || !InRange(*info)) return kMissingPower;
    return info->levels[static_cast<size_t>(info->Level)].power;
}

int32_t ToolsManager::GetLevel(Tools tool) const {
    const ToolInfo* info = Find(tool);
    return info ? info->Level : 0;
}

int32_t ToolsManager::GetCost(Tools tool) const {
    const ToolInfo* info = Find(tool);
    if (!info || IsMaxLevel(tool) || info->Level + 1 < 0) return 0;
    return info->levels[static_cast<size_t>(info->Level + 1)].cost;
}

bool ToolsManager::IsMaxLevel(Tools tool) const {
    const ToolInfo* info = Find(tool);
    if (!info) return true;
    return info->Level + 1 >= static_cast<int32_t>(info->levels.size());
}

void ToolsManager::SetLevel(Tools tool, int32_t level, bool forAds) {
    ToolInfo* info = Find(tool);
    if (!info) return;
    info->Level = level;
    Save();
    const Gameplay::Game::LevelManager* lm = Gameplay::Game::LevelManager::instance.Get();
    Common::Analytics::ProxyAnalytics::EventUpgradeTools(lm ? lm->curLevelIndex + 1 : 1, level,
                                                         ToolSwitcher::KindName(tool), forAds);
    UpdateTool(tool);
}

void ToolsManager::UpdateTool(Tools tool) {
    ToolInfo* info = Find(tool);
    if (!info) return;
    if (ToolSkin* skin = info->Skin.Get(); skin && InRange(*info)) {
        const ToolInfoItem& item = info->levels[static_cast<size_t>(info->Level)];
        skin->Init(item.Materials, item.effectTemplate.Get());
    }
    if (ToolControl* control = ToolControl::Instance.Get())
        if (HammerTool* hammer = control->hammerTool.Get())
            hammer->UpdateCollider(GetLevel(Tools::Hammer));
}

void ToolsManager::Save() {
    auto& store = Common::Store::Get();
    for (const ToolInfo& info : tools)
        store.SetInt(LevelKey(info.type), info.Level);
}

float ToolsManager::PowerOf(Tools tool) {
    const ToolsManager* m = instance.Get();
    return m ? m->GetPower(tool) : kMissingPower;
}

int32_t ToolsManager::LevelOf(Tools tool) {
    const ToolsManager* m = instance.Get();
    return m ? m->GetLevel(tool) : 0;
}

}  // namespace Gameplay::Tools
