#pragma once
// The lair's gold stand: one bar place per slot renderer, filled by gold
// loot once the stand is unlocked. Gold that arrives while it is locked is
// not counted at all, so what the player sees after unlocking is the same
// before and after a restart. The stored count is read when the stand is
// created (or on the first gold, whichever comes first), so gold from a
// level never overwrites what was stored.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class GoldStand : public platform::Component {
    BREAKIN_COMPONENT(GoldStand)
public:
    static constexpr const char* kCountKey = "stand_count_gold";

    // ---- scene-set ----
    std::vector<platform::Ref<platform::MeshRenderer>> renderers;  // the stand body
    platform::MaterialPtr transparentMaterial;
    std::vector<platform::Ref<platform::MeshRenderer>> goldRenderers;  // one per bar place
    std::vector<platform::Ref<platform::GameObject>> goldEffects;
    platform::MaterialPtr goldMaterial;
    platform::MaterialPtr goldMaterialTransparent;

    // ---- state ----
    int32_t levelUnlockGoldStand = 15;
    bool isLocked = true;
    platform::Ref<platform::GameObject> textLock;
    int32_t countGold = 0;
    std::vector<platform::MaterialPtr> materials;

    static void Fields(platform::FieldTable<GoldStand>& t);

    int32_t Capacity() const { return static_cast<int32_t>(goldRenderers.size()); }
    void Init(int32_t unlockLevel, platform::GameObject* lockNotice);
    void AddGold();
    bool IsFull() const { return !isLocked && countGold >= Capacity(); }
    void Reset();
    void Open();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTapped() override;

private:
    void LoadCount();
    void GoldUpdate();
    void UpdateStandMaterial();
    void CheckUnlock();
    bool loaded_ = false;
};
