#pragma once
// One live break-in: the ordered stages, each waiting on its activator, then
// the loot phase. The level watches the current stage, moves the camera and
// the tool holder from stage to stage, switches each stage's alarms and guide
// lines, runs the police countdown, and hands the run to the game manager
// when the loot is all taken (won) or the countdown runs out (caught).
#include <cstdint>
#include <functional>
#include <vector>

#include "level/LevelLayer.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class MeshRenderer;
}

namespace Gameplay::Game {

class Level : public platform::Component {
    BREAKIN_COMPONENT(Level)
public:
    // Remaining stages; the first is current, finished ones are removed.
    std::vector<LevelLayer> layers;
    // Parent of the loot pieces.
    platform::Ref<platform::GameObject> rewardLayer;
    platform::Ref<platform::GameObject> CameraPosReward;
    platform::Ref<platform::GameObject> ToolsPosReward;
    // Demonstration level: the loot phase starts the demo figure instead.
    bool isDemo = false;

    float curAlpha = 0;  // opacity of the current guide lines
    bool isPolice = false;
    bool isStopPolice = false;
    std::vector<platform::Ref<platform::MeshRenderer>> linesRenderers;
    float rewardsCollectedProgress = 0;  // percent
    int32_t rewardsCount = 0;
    float startTimePolice = 0;
    float timePolice = 0;
    float timeStopPolice = 0;

    static void Fields(platform::FieldTable<Level>& t) {
        t.Add("layers", &Level::layers)
            .Add("rewardLayer", &Level::rewardLayer)
            .Add("CameraPosReward", &Level::CameraPosReward)
            .Add("ToolsPosReward", &Level::ToolsPosReward)
            .Add("isDemo", &Level::isDemo);
    }

    void StartLevel();

    // Where debris of an object goes: the level the object belongs to (its
    // nearest ancestor with a Level), so pieces thrown off a level leave the
    // world with it instead of falling into the next one; null outside one.
    static platform::Transform* DebrisParent(const platform::GameObject& object);

    LevelLayer* CurrentLayer() { return layers.empty() ? nullptr : &layers.front(); }
    std::vector<LevelLayer>& GetLayers() { return layers; }
    int GetLayerIndex() const { return layers.empty() ? -1 : layers.front().index; }
    float GetLayerProgress() const;
    float GetToolMoveSpeed() const { return layers.empty() ? 1.f : layers.front().ToolMoveSpeed; }
    // Forces the current stage to completion (the C4 charge).
    void LayerDone();

    // ---- police countdown ----
    void Police();
    void StopPolice();   // the timer booster's pause
    void ResetPolicy();  // the bribe: countdown over, lasers off
    bool IsPolice() const { return isPolice && !isStopPolice; }
    bool IsStopPolice() const { return isStopPolice; }
    float GetTimeStopPolice() const { return timeStopPolice; }
    float GetPoliceTime() const;      // share used, 0..1
    float GetPoliceTimeLeft() const;  // share left, 0..1
    // Whether the level last switched the alarm light on (countdown running
    // and not paused) or off.
    bool IsAlarmLightOn() const { return alarmLight_; }

    void LaserDeactivate();
    // The alarm light on or off; IsAlarmLightOn() keeps what was asked.
    void SetAlarmLight(bool on);
    // Every trap below root switched with its stage (on) or off.
    static void ActivateLaserAlarm(platform::GameObject* root, bool on);
    void UseC4();
    bool IsUseBoosterC4() const { return !layers.empty() && layers.front().isUseC4; }
    bool IsCameraAdditionalPos() const;
    void CurLayerCameraMoveAdditional(std::function<void()> onComplete);

    // ---- loot ----
    void CountRewards();
    float GetRewardsProgress();
    void RewardCheat();  // counts every piece at once

    bool IsRewardAvailable() const { return isRewardAvailable_; }
    bool IsDone() const { return isDone_; }
    platform::Vec3 LastLayerPosition() const { return lastLayerPosition_; }
    // Ends the run from outside (the catalogue's completion shortcut), so the
    // level's own loot check does not complete it a second time.
    void SetDone();

    void Update() override;

private:
    void UpdateLayers(bool isFirstUpdate, bool isForceDone);
    void MakeCurrent(LevelLayer& stage, bool isFirstUpdate);
    void CheckWin();
    void ShowLines(LevelLayer& stage);
    static void HideLines(LevelLayer& stage);
    void FadeLines();
    static bool StageIsDone(const LevelLayer& stage);
    static int RewardPiecesLeft(const platform::GameObject* rewardRoot);

    bool isRewardAvailable_ = false;
    bool isDone_ = false;
    bool LootInFlight() const;
    // A bonus level over the level keeps its countdown waiting.
    bool IsHeld() const;
    bool winChecked_ = false;
    // Seconds the end waited for taken pieces still flying out of the view.
    float lootFlightWait_ = 0;
    bool alarmLight_ = false;
    platform::Vec3 lastLayerPosition_{0};
    // The moments a picture or a replay wants to find: each stage once it is
    // in view and playable, then the loot view. Logged with the frame number.
    void NoteMomentsInView();
    int stagesInView_ = 0;
    // Hides what of a finished grid comes in the moving camera's way.
    void ClearFlightAhead();
    platform::Vec3 lastCameraPosition_{0};
    std::vector<platform::Ref<platform::MeshRenderer>> flightCubes_;
    bool lootInView_ = false;
};

}  // namespace Gameplay::Game
