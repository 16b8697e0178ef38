/*
 * Keeps the lair's level, builds the model for it and connects that model to the rest of the game.
 * Awake loads the level, builds the model and installs the loot links and the advertisement
 * benefits. These look up the current LairManager at each call, so they go on working after an
 * upgrade has replaced the model.
 */
#include "meta/Lair.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/Store.h"
#include "level/LevelFlowLinks.h"
#include "meta/CollectionManager.h"
#include "meta/LairManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Lair)

Lair::Hooks& Lair::hooks() {
    static Hooks h;
    return h;
}

int32_t Lair::GetFactor(int32_t lvl) const {
    if (lvl < 0 || lvl >= static_cast<int32_t>(upgradeFactor.size())) return 1;
    return upgradeFactor[static_cast<size_t>(lvl)];
}

int32_t Lair::GetCostUpgrade() const {
    // With four entries, level 1 asks for costUpgrade[2], and level 3 has no next entry and gets
    // 0.
    const size_t next = static_cast<size_t>(level) + 1;
    return next < costUpgrade.size() ? costUpgrade[next] : 0;
}

bool Lair::IsMaxLevelUpgrade() const {
    return level + 1 >= static_cast<int32_t>(costUpgrade.size());
}

// Neither takes the price nor checks the range, so the caller must pass a level that has a model.
// The level is stored before the model is rebuilt.
void Lair::SetLevelUpgrade(int32_t l) {
    Common::Analytics::ProxyAnalytics::EventLairUpgrade(l);
    level = l;
    Save();
    InitNewLair(false);
    if (auto& f = hooks().updateLairLevel) f();
}

void Lair::UpdateLevel() {
    InitNewLair(false);
    if (auto& f = hooks().updateLairLevel) f();
}

void Lair::Save() const {
    Common::Store::Get().SetInt(kLevelKey, level);
}

void Lair::Load() {
    const int32_t stored = Common::Store::Get().GetInt(kLevelKey, 0);
    // A damaged value must not cost the player the lair: keep it within the
    // models there are, and say so.
    const int32_t top =
        std::max<int32_t>(0, std::min<int32_t>(MaxLevel(), int32_t(Lairs.size()) - 1));
    // With 5 costs and 4 models the top is 3, so a stored 9 becomes 3. The floor of 0 on top keeps
    // the clamp's bounds in order when a table is empty. The corrected level stays in memory until
    // the next Save.
    level = std::clamp<int32_t>(stored, 0, top);
    if (level != stored)
        platform::Log::Error(fmt::format("Lair: stored level {} is out of range 0..{}, using {}",
                                         stored, top, level));
}

void Lair::InitNewLair(bool isFirstInit) {
    auto& engine = platform::Engine::Get();
    if (platform::GameObject* old = currentLair.Get()) engine.Destroy(old);
    // The references are dropped before the new model is looked up, so a level without a model
    // leaves them empty and not pointing into the old one.
    currentLair.Reset();
    LairManager.Reset();
    CollectionManager.Reset();
    platform::GameObject* tmpl = level >= 0 && level < static_cast<int32_t>(Lairs.size())
                                     ? Lairs[size_t(level)].Get()
                                     : nullptr;
    if (!tmpl) {
        platform::Log::Error(fmt::format("Lair: no model for level {}", level));
        return;
    }
    platform::GameObject* copy = engine.Instantiate(*tmpl, &transform());
    copy->transform().SetLocalPosition(platform::Vec3(0));
    copy->transform().SetLocalRotation(platform::Quat(1, 0, 0, 0));
    currentLair = copy;
    // Searched under the new copy only, so the replaced model's managers cannot be picked up.
    LairManager = copy->GetComponentInChildren<::LairManager>(true);
    CollectionManager = copy->GetComponentInChildren<::CollectionManager>(true);
    if (::LairManager* m = LairManager.Get()) m->lairCamera = lairCamera;
    // A rebuilt lair opens its collection at once: the player is looking at it.
    if (::CollectionManager* c = CollectionManager.Get(); c && !isFirstInit)
        c->IsCameraStartOn = true;
    // Switched on last, once the manager has its camera and the collection its start flag.
    copy->SetActive(true);
}

void Lair::Awake() {
    instance = this;
    Load();
    InitNewLair(true);
    // Loot reaches the lair through the level flow's links.
    auto& links = Gameplay::LevelFlowLinks::Get();
    // The links hold a reference and not a bare pointer: once the lair is gone, the factor reads 1
    // and gold is ignored.
    platform::Ref<Lair> self(this);
    links.lairFactor = [self] {
        Lair* l = self.Get();
        return l ? static_cast<float>(l->GetFactor()) : 1.f;
    };
    links.addGold = [self] {
        Lair* l = self.Get();
        if (::LairManager* m = l ? l->LairManager.Get() : nullptr) m->AddGold();
    };
    SetBenefits();
}

void Lair::SetBenefits() {
    // The advertisements pay the live model's safe and stand.
    AdvModule::SetBenefit("Safe", [](platform::Component*) {
        Lair* l = instance.Get();
        if (::LairManager* m = l ? l->LairManager.Get() : nullptr) m->TakeRewardSafe();
    });
    AdvModule::SetBenefit("GetGoldStand", [](platform::Component*) {
        Lair* l = instance.Get();
        if (::LairManager* m = l ? l->LairManager.Get() : nullptr) m->TakeGoldStand();
    });
}

void Lair::Start() {
    if (auto& f = hooks().updateLairLevel) f();
}

void Lair::OnDestroy() {
    // A lair created later has already taken over instance, the links and the benefits, and
    // clearing them here would unplug it.
    if (instance.Get() != this) return;
    instance.Reset();
    auto& links = Gameplay::LevelFlowLinks::Get();
    links.lairFactor = nullptr;
    links.addGold = nullptr;
    AdvModule::SetBenefit("Safe", nullptr);
    AdvModule::SetBenefit("GetGoldStand", nullptr);
}
