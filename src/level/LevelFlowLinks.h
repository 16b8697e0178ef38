#pragma once
// Where the level flow reaches the parts above it that are built and plugged
// in separately: the screens, minigames, the lair and collection, and the
// tool holder (advertisements and analytics sit below and are called
// directly). Each part sets its entries when it starts. An empty entry
// means that part is absent: a call is skipped and a question is answered
// as on a fresh install, so a level still runs from start to end.
#include <functional>
#include <string>

#include "level/BoosterType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay {

struct LevelFlowLinks {
    // ---- screens ----
    // UIManager.ShowWin(levelNum, money, isWin, isNext): the end screen.
    std::function<void(int levelNum, int money, bool isWin, bool isNext)> showWin;
    std::function<void()> showBonusLevelDialog;  // UIManager.BonusLevelDialog shown
    // Before a level is built: end screen off, HUD on, end effects off.
    std::function<void()> beforeLevelBuild;
    std::function<void()> showShop;  // UIManager.ShowShop, once the level is loaded
    // LevelProgress.Init after StartLevel; absent, the catalogue sets play.
    std::function<void()> levelProgressInit;
    std::function<void(int icon)> layerDone;   // LevelProgress.LayerDone
    std::function<void()> showTextHurry;       // LevelProgress.ShowTextHurry
    std::function<void()> stopPolice;          // LevelProgress.StopPolice
    std::function<void()> hidePolice;          // LevelProgress.HidePolice
    std::function<void()> showCollectionText;  // LevelProgress.textCollection shown
    std::function<void()> updateMoney;         // UIManager.UpdateMoney
    // UIManager.IsOverInterface: a press there is not tool input (absent:
    // any interface element under the pointer).
    std::function<bool()> isOverInterface;
    // A short message to the player (MessageAnimator.Play).
    std::function<void(const std::string& text)> showMessage;

    // ---- minigames ----
    std::function<bool()> isMinigamesLeft;  // MinigamesManager.IsMinigamesLeft (absent: true)
    // The bonus offer or a bonus level stands over the level: its police
    // countdown waits (absent: never held).
    std::function<bool()> isLevelHeld;

    // ---- lair and collection ----
    std::function<float()> lairFactor;  // Lair.GetFactor: money factor of loot (absent: 1)
    std::function<void()> addGold;      // LairManager.AddGold: a gold bar to the gold stand
    std::function<void(const std::string& id)> getCollectionItem;  // CollectionManager.GetItem

    // ---- tools ----
    // The tool holder that the stages move (ToolControl's object).
    platform::Ref<platform::GameObject> toolHolder;
    // ToolSwitcher.SetToolByType: the stage's tool (Tools values, level/Tools.h).
    std::function<void(int tool)> selectTool;
    std::function<void()> disableAllTools;  // ToolSwitcher.DisableAllTools (loot phase)
    std::function<void()> endToolDrag;      // ToolControl.isToolMoving = false

    // ---- tutorial ----
    std::function<bool()> isTutorial;  // Tutorial.isTutorial (absent: false)
    // Tutorial.isTutorialTimer: the police countdown holds (absent: false).
    std::function<bool()> isTutorialTimer;
    // Tutorial.IsActiveBooster: the level and stage the laser and C4 boosters
    // are unlocked from (absent: always).
    std::function<bool(Gameplay::Boosters::BoosterType)> isActiveBooster;

    // The isOverInterface answer, or any interface element under the pointer.
    static bool PointerOverInterface();

    static LevelFlowLinks& Get();
    // Back to all empty (a new game scene, a test).
    static void Reset();
};

}  // namespace Gameplay
