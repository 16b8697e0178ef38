#pragma once
// The bonus-level rotation. The bonus levels are met in a fixed order
// (0 puzzle box, 1 piñata, 2 ropes, 3 vases), each is won at most once, and
// progress is one stored string of '0'/'1' ("BonusLevelsProgress"). The
// manager offers the current one, enters it (camera and screens switch),
// marks it won and leaves it. From the offer until the bonus level is left
// the level underneath is held: no countdown, no lock breaker, no tool.
//
// Each bonus level is its own scene file, loaded under the manager when the
// game scene is built (LoadBonusLevels); a file that is absent leaves its
// place empty and the rotation passes over it with a log line.
//
// The first one made is Instance; a later copy removes its own object.
#include <cstdint>
#include <string>
#include <vector>

#include "minigames/BonusLevel.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {
class SceneLoader;
}

class MinigamesManager : public platform::Component {
    BREAKIN_COMPONENT(MinigamesManager)
public:
    static inline platform::Ref<MinigamesManager> Instance;

    // Scene files of the bonus levels in rotation order ("minigames/....json").
    std::vector<std::string> BonusLevelScenes;
    std::vector<platform::Ref<BonusLevel>> BonusLevels;
    platform::Ref<platform::GameObject> mainCam;
    platform::Vec3 mainCamInitPosition{};
    platform::Quat mainCamInitRotation{1, 0, 0, 0};
    int32_t currentLevelindex = 0;

    static void Fields(platform::FieldTable<MinigamesManager>& t) {
        t.Add("BonusLevelScenes", &MinigamesManager::BonusLevelScenes)
            .Add("BonusLevels", &MinigamesManager::BonusLevels);
    }
    static void Methods(platform::MethodTable<MinigamesManager>& m) {
        m.Add("RequestAD", &MinigamesManager::RequestAD)
            .Add("RunCurrentMinigame", &MinigamesManager::RunCurrentMinigame)
            .Add("ActivateCurrentMinigame", &MinigamesManager::ActivateCurrentMinigame)
            .Add("SetCurrentMinigameWon", &MinigamesManager::SetCurrentMinigameWon)
            .Add("ExitMinigame", &MinigamesManager::ExitMinigame)
            .Add("OnSkip", &MinigamesManager::OnSkip)
            .Add("DeclineOffer", &MinigamesManager::DeclineOffer)
            .Add("SkipMinigame", &MinigamesManager::SkipMinigame);
    }

    // ---- the stored progress string ----
    // What the stored string becomes for `count` bonus levels: "0" x count
    // when empty, padded with '0' when shorter, unchanged otherwise (never
    // shortened).
    static std::string UpkeepProgress(const std::string& stored, int count);
    // Index of the first '0' whose bonus level can be played (`playable`),
    // -1 when none. A '0' beyond the list counts as none.
    static int FirstOpen(const std::string& progress, const std::vector<bool>& playable);
    // The string with character `index` set to '1'.
    static std::string MarkWon(const std::string& progress, int index);

    // Builds every bonus level's scene file under this object; an absent or
    // broken file leaves an empty place, with its log line.
    void LoadBonusLevels(platform::SceneLoader& loader);

    // ---- the rotation ----
    bool IsMinigamesLeft();
    void RequestAD();
    void RunCurrentMinigame();
    void ActivateCurrentMinigame();
    void SetCurrentMinigameWon();
    void ExitMinigame();
    void OnSkip();
    // The offer: its dialog, and the level held under it.
    void ShowOffer();
    // The offer's "no thanks": the dialog goes and the level plays.
    void DeclineOffer();
    // The bonus screen's skip control: the skip event, then leave.
    void SkipMinigame();

    // A bonus level is shown (entered and not yet left).
    bool IsInBonusLevel() const { return entered_ >= 0; }
    // The offer or a bonus level stands over the level: it may not play.
    static bool HoldsLevel();
    BonusLevel* CurrentBonusLevel() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<bool> Playable() const;
    void HoldLevel();
    void ReleaseLevel();

    int entered_ = -1;  // the index entered, -1 while none is shown
    bool held_ = false;
    bool shopWasShown_ = false;
};
