#pragma once
// The level catalogue: the ordered level templates and the player's place in
// it. Builds the current level from its template, replaces it with the next
// one or a fresh copy of the same one, banks the money of the finished run
// and keeps the place in the store ("level_index"). The last one created is
// instance.
#include <cstdint>
#include <vector>

#include "level/BoosterType.h"
#include "level/Level.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class LevelManager : public platform::Component {
    BREAKIN_COMPONENT(LevelManager)
public:
    static inline platform::Ref<LevelManager> instance;

    // Templates in play order (kept inactive or detached).
    std::vector<platform::Ref<Level>> levels;
    // The player's level index, 0-based and growing without bound; read from
    // the store when the component is created.
    int32_t curLevelIndex = 3;
    platform::Ref<Level> curLevel;

    static void Fields(platform::FieldTable<LevelManager>& t) {
        t.Add("levels", &LevelManager::levels);
    }

    // Position in `levels` of a level index: the index itself while it is
    // inside the list, then the second half of the list (positions 15 to 29
    // of 30) over and over.
    static int PositionOf(int levelIndex, int levelCount);

    Level* GetCurLevel() const { return curLevel.Get(); }
    int GetLevelIndex() const { return curLevelIndex; }
    void NextLevel();
    void RestartLevel();
    // Builds the current level again from its template, banking and
    // reporting nothing (development mode, after its file changed on disk).
    void RebuildLevel() { UpdateLevels(); }
    bool IsDone() const;
    // Whether the booster may be used now. Throws std::out_of_range naming
    // "type" for a value that is not a booster.
    bool IsActiveBooster(Gameplay::Boosters::BoosterType type) const;
    void LayerDone();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateLevels();
    static void BankRun();
};

}  // namespace Gameplay::Game
