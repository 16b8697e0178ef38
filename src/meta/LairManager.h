#pragma once
// The safe and the gold stand of one lair model. The safe is locked until
// the stored level index reaches its unlock level, then full at once; it
// pays index x rewardFactor x the lair factor through the "Safe" rewarded
// advertisement (stored at once, then coins fly to the money counter) and
// fills again after its refill time (local clock, kept in
// the packed date form, so it counts on while the game is closed). The gold
// stand takes one bar per gold loot and, full, pays one booster of each
// kind through "GetGoldStand".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

class GoldStand;

class LairManager : public platform::Component {
    BREAKIN_COMPONENT(LairManager)
public:
    static constexpr const char* kSafeActiveKey = "lair_save_active";
    static constexpr const char* kSafeTimeKey = "lair_safe_time";
    static constexpr const char* kLevelIndexKey = "level_index";
    static constexpr const char* kLockedText = "Available after {0} level!";

    // ---- scene-set ----
    float timeSafeAddMinutes = 5;
    int32_t levelUnlockSafe = 10;
    int32_t rewardFactor = 10;
    platform::Ref<platform::ui::Text> safeTime;
    platform::Ref<platform::GameObject> buttonSafeGetMoney;
    platform::Ref<platform::ui::Text> textLockedSafe;
    platform::Ref<platform::ui::Text> textButtonReward;
    platform::Ref<platform::GameObject> safeModel;
    platform::MaterialPtr safeTransparentMaterial;
    std::vector<platform::Ref<platform::GameObject>> banknotes;
    platform::Ref<::GoldStand> goldStand;
    int32_t levelUnlockGoldStand = 15;
    platform::Ref<platform::ui::Text> textLockedGoldStand;
    platform::Ref<platform::GameObject> buttonGoldStand;
    std::string rewardGoldStandTemplateName;
    // The lair's own labels and buttons, shown while the lair is looked at;
    // each group follows its 3D anchor on screen.
    platform::Ref<platform::GameObject> lairCanvas;
    platform::Ref<platform::GameObject> safeLabels, safeLabelAnchor;
    platform::Ref<platform::GameObject> standLabels, standLabelAnchor;

    // ---- state ----
    double rewardSafeDate = 0;  // UTC seconds at which the safe is full again
    bool isActiveSafe = false;
    bool isLocked = true;
    std::vector<platform::Ref<platform::MeshRenderer>> safeRenderers;
    std::vector<platform::MaterialPtr> safeNormalMaterials;
    // Given by the lair: the object of the camera that looks at this model.
    platform::Ref<platform::GameObject> lairCamera;

    static void Fields(platform::FieldTable<LairManager>& t);
    static void Methods(platform::MethodTable<LairManager>& m) {
        m.Add("SafeClick", &LairManager::SafeClick)
            .Add("OnGetGoldStand", &LairManager::OnGetGoldStand);
    }

    // The stored current level index every lock here compares with.
    static int32_t StoredLevelIndex();
    // Seconds on the local clock (as UTC seconds; the zone only matters to
    // the stored form).
    static double Now();

    void Save() const;
    void Load();
    void CheckUnlock(bool isFirstCheck);
    std::string GetSafeTime() const;
    int32_t SafeAmount() const;
    void OnGetSaveMoney();
    void TakeRewardSafe();
    void SafeClick();
    void AddGold();
    void OnGetGoldStand();
    void TakeGoldStand();
    void Open();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override { PlaceLabels(); }

private:
    void UpdateSafeMaterial();
    void UpdateBanknotes();
    void RefreshTakeLabel();
    void GiveRewardStand();
    void FlySafeMoney();
    void FlyStandReward();
    void ShowCanvas();
    void PlaceLabels();
};
