/*
 * Counts gold bars up to the number of bar places and shows the count by swapping materials. The
 * lock is not stored: it follows from the stored level index and levelUnlockGoldStand, which
 * LairManager hands over through Init. Awake reads the count and the body's materials, Update
 * watches for the unlock, and AddGold and Reset redraw and store each new count.
 */
#include "meta/GoldStand.h"

#include <algorithm>

#include "foundation/Store.h"
#include "meta/Lair.h"
#include "meta/LairManager.h"

BREAKIN_REGISTER_COMPONENT(GoldStand)

void GoldStand::Fields(platform::FieldTable<GoldStand>& t) {
    t.Add("renderers", &GoldStand::renderers)
        .Add("transparentMaterial", &GoldStand::transparentMaterial)
        .Add("goldRenderers", &GoldStand::goldRenderers)
        .Add("goldEffects", &GoldStand::goldEffects)
        .Add("goldMaterial", &GoldStand::goldMaterial)
        .Add("goldMaterialTransparent", &GoldStand::goldMaterialTransparent);
}

void GoldStand::Init(int32_t unlockLevel, platform::GameObject* lockNotice) {
    levelUnlockGoldStand = unlockLevel;
    textLock = lockNotice;
    CheckUnlock();
}

void GoldStand::LoadCount() {
    // Awake and AddGold both come here, and only the first call reads the store.
    if (loaded_) return;
    loaded_ = true;
    const int32_t stored = Common::Store::Get().GetInt(kCountKey, 0);
    // A model may have fewer places than the stored count: 7 stored with 5 places gives 5.
    countGold = std::clamp(stored, 0, Capacity());
}

void GoldStand::Awake() {
    LoadCount();
    // Taken before UpdateStandMaterial can swap anything. An empty renderer still gets a null
    // entry, which keeps the indexes in step.
    materials.clear();
    for (auto& r : renderers)
        materials.push_back(r.Get() ? r.Get()->sharedMaterial() : nullptr);
    isLocked = LairManager::StoredLevelIndex() < levelUnlockGoldStand;
    GoldUpdate();
    UpdateStandMaterial();
}

void GoldStand::Start() {
    // Init may have changed the unlock level since Awake, and it does not repaint, so the lock and
    // both looks are worked out again.
    CheckUnlock();
    GoldUpdate();
    UpdateStandMaterial();
}

void GoldStand::CheckUnlock() {
    isLocked = LairManager::StoredLevelIndex() < levelUnlockGoldStand;
    if (platform::GameObject* t = textLock.Get()) t->SetActive(isLocked);
}

void GoldStand::Update() {
    // Only the step from locked to unlocked is handled; after it, each frame ends here.
    if (!isLocked) return;
    if (LairManager::StoredLevelIndex() < levelUnlockGoldStand) return;
    isLocked = false;
    if (platform::GameObject* t = textLock.Get()) t->SetActive(false);
    UpdateStandMaterial();
    GoldUpdate();
}

void GoldStand::AddGold() {
    LoadCount();
    // The stand may not have seen this frame's unlock yet (gold arrives from
    // the level): ask the store, as every lock here does.
    if (isLocked && LairManager::StoredLevelIndex() >= levelUnlockGoldStand) Update();
    if (isLocked) return;
    // Gold that arrives at a full stand is dropped.
    countGold = std::min(countGold + 1, Capacity());
    GoldUpdate();
    Common::Store::Get().SetInt(kCountKey, countGold);
}

void GoldStand::Reset() {
    countGold = 0;
    GoldUpdate();
    Common::Store::Get().SetInt(kCountKey, countGold);
}

void GoldStand::Open() {
    GoldUpdate();
}

void GoldStand::GoldUpdate() {
    for (size_t i = 0; i < goldRenderers.size(); ++i) {
        // With a count of 2, places 0 and 1 are filled; a locked stand shows none.
        const bool filled = !isLocked && static_cast<int32_t>(i) < countGold;
        if (i < goldEffects.size())
            if (platform::GameObject* fx = goldEffects[i].Get()) fx->SetActive(filled);
        if (platform::MeshRenderer* r = goldRenderers[i].Get())
            r->SetSharedMaterial(filled ? goldMaterial : goldMaterialTransparent);
    }
}

void GoldStand::UpdateStandMaterial() {
    for (size_t i = 0; i < renderers.size(); ++i) {
        platform::MeshRenderer* r = renderers[i].Get();
        if (!r) continue;
        platform::MaterialPtr own = i < materials.size() ? materials[i] : nullptr;
        r->SetSharedMaterial(isLocked && transparentMaterial ? transparentMaterial : own);
    }
}

void GoldStand::OnTapped() {
    // A tap only asks for the payout. The count stays until LairManager calls Reset.
    if (!IsFull()) return;
    Lair* lair = Lair::instance.Get();
    if (LairManager* m = lair ? lair->LairManager.Get() : nullptr) m->OnGetGoldStand();
}
