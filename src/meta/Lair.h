#pragma once
// The player's hideout: its level, the model of that level and the money
// factor the level gives to loot, cash rewards and the safe. One in the game
// scene, the last one created is instance. The model lives under this
// object for the whole game (its gold stand takes gold from the levels while
// the screen is closed); an upgrade replaces it by the next level's model,
// and the safe and the stand keep their state, which is stored under keys
// that every model shares.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class LairManager;
class CollectionManager;

class Lair : public platform::Component {
    BREAKIN_COMPONENT(Lair)
public:
    static constexpr const char* kLevelKey = "lair_level";

    static inline platform::Ref<Lair> instance;

    // ---- scene-set ----
    std::vector<platform::Ref<platform::GameObject>> Lairs;  // one model per level
    std::vector<int32_t> costUpgrade;    // costUpgrade[n]: the price of reaching level n
    std::vector<int32_t> upgradeFactor;  // upgradeFactor[n]: the money factor at level n
    // The camera the lair is seen through (the collection camera's object).
    platform::Ref<platform::GameObject> lairCamera;

    platform::Ref<platform::GameObject> currentLair;
    int32_t level = 0;
    platform::Ref<::CollectionManager> CollectionManager;
    platform::Ref<::LairManager> LairManager;

    static void Fields(platform::FieldTable<Lair>& t) {
        t.Add("Lairs", &Lair::Lairs)
            .Add("costUpgrade", &Lair::costUpgrade)
            .Add("upgradeFactor", &Lair::upgradeFactor)
            .Add("lairCamera", &Lair::lairCamera);
    }

    // The calls into the screens, which sit above this layer (the program
    // plugs them in; empty in a test that has no screens).
    struct Hooks {
        std::function<void()> updateLairLevel;  // UIManager.UpdateLairLevel
    };
    static Hooks& hooks();

    int32_t GetFactor() const { return GetFactor(level); }
    // The factor at a level; a level the table does not reach counts 1.
    int32_t GetFactor(int32_t lvl) const;
    // The price of the next level; only asked below the highest level.
    int32_t GetCostUpgrade() const;
    bool IsMaxLevelUpgrade() const;
    int32_t GetLevelUpgrade() const { return level; }
    int32_t MaxLevel() const { return static_cast<int32_t>(costUpgrade.size()) - 1; }
    void SetLevelUpgrade(int32_t l);
    void UpdateLevel();
    void Save() const;
    void Load();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void SetBenefits();
    void InitNewLair(bool isFirstInit);
};
