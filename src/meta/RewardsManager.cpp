/*
 * Maps a reward item to calls on whatever holds its effect. GiveReward is static and chooses by
 * type: skins go to SkinManager, boosters to BoosterManager and cash to the Player. Where the
 * scene has no skin or booster holder, the helpers store the win instead. The component itself
 * only keeps a single Instance.
 */
#include "meta/RewardsManager.h"

#include "foundation/Player.h"
#include "foundation/Store.h"
#include "level/LevelFlowLinks.h"
#include "meta/BoosterManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "tools/SkinManager.h"

namespace Gameplay::Rewards {

using Gameplay::Boosters::BoosterManager;
using Gameplay::Boosters::BoosterType;
using Tools = Gameplay::Tools::Tools;

namespace {

// Skins are set by index, and the item's quantity plays no part in them.
void Skin(Tools tool, int index) {
    if (SkinManager* skins = SkinManager::instance.Get()) {
        skins->UpdateSkin(tool, index);
        return;
    }
    // No skin holder in this scene (a bonus level): the choice is kept and
    // shows when the tools next load.
    Common::Store::Get().SetInt(SkinManager::SkinKey(tool), index);
}

void Boosters(BoosterType type, int32_t quantity) {
    if (BoosterManager* m = BoosterManager::instance.Get()) {
        m->AddBooster(type, quantity);
        return;
    }
    // Without the level scene's keeper the win is stored and taken into the
    // stock when a keeper next loads, so it is never lost.
    Gameplay::Boosters::Booster::AddPending(type, quantity);
}

}  // namespace

std::string RewardsManager::TypeName(RewardType type) {
    // A linear search through the name table; a value missing from it comes back as its number, so
    // the log line still identifies it.
    for (const auto& [name, value] : platform::EnumNames<RewardType>::Get())
        if (value == static_cast<int>(type)) return name;
    return std::to_string(static_cast<int>(type));
}

void RewardsManager::GiveReward(const RewardItem& item) {
    platform::Log::Info(TypeName(item.rewardType) + " x " + std::to_string(item.quantity));
    switch (item.rewardType) {
        case RewardType::HammerSkinSuperHammer:
            Skin(Tools::Hammer, 2);
            break;
        case RewardType::GrinderSkinChainsaw:
            Skin(Tools::Grinder, 1);
            break;
        case RewardType::LaserSkinGunSub:
            Skin(Tools::Laser, 1);
            break;
        case RewardType::CuttersSkin:
            Skin(Tools::Cutters, 0);
            break;
        case RewardType::C4Booster:
            Boosters(BoosterType::c4, item.quantity);
            break;
        case RewardType::LaserBooster:
            Boosters(BoosterType::laser, item.quantity);
            break;
        case RewardType::TimerBooster:
            Boosters(BoosterType::timer, item.quantity);
            break;
        // The pack gives the full quantity of each kind: a quantity of 2 means 2 c4, 2 laser and 2
        // timer.
        case RewardType::BoostersPack:
            Boosters(BoosterType::c4, item.quantity);
            Boosters(BoosterType::laser, item.quantity);
            Boosters(BoosterType::timer, item.quantity);
            break;
        case RewardType::Cash: {
            const auto& links = LevelFlowLinks::Get();
            const float factor = links.lairFactor ? links.lairFactor() : 1.f;
            Player& p = Player::Instance();
            // The cast drops the fraction, so 25 at a factor of 1.5 pays 37. Without a lair link
            // the factor is 1.
            p.SetMoney(p.Money() + static_cast<int>(float(item.quantity) * factor));
            // Called after the money is set, so the display can pick up the new sum.
            if (links.updateMoney) links.updateMoney();
            break;
        }
    }
}

void RewardsManager::Awake() {
    if (!Instance.Get()) Instance = this;
}

void RewardsManager::Start() {
    // Awake has settled the winner by now; a later component removes its whole object, not just
    // itself.
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void RewardsManager::OnDestroy() {
    // The check keeps a duplicate's removal from clearing the winner's Instance.
    if (Instance.Get() == this) Instance = nullptr;
}

}  // namespace Gameplay::Rewards
