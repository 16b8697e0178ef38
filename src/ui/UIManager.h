#pragma once
// The owner of the game scene's screens: the loading cover, the shop before
// a level, the in-level HUD, the end screen, the rate dialog, and the places
// the wheel, collection, lair and bonus screens hang from. Other parts ask it
// to switch screens, to refresh the money labels and whether a press lies
// over the interface. The first one made is Instance; a later copy removes
// its own object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace Gameplay::GUI {

class UIManager : public platform::Component {
    BREAKIN_COMPONENT(UIManager)
public:
    static inline platform::Ref<UIManager> Instance;

    platform::Ref<platform::GameObject> SafeAreaRoot;
    platform::Ref<platform::GameObject> FakeUI;
    platform::Ref<platform::GameObject> LevelFailedUI;
    platform::Ref<platform::GameObject> LevelCompleteUI;
    platform::Ref<platform::GameObject> IngameUI;
    platform::Ref<platform::GameObject> FPSCounter;
    std::vector<platform::Ref<platform::ui::Text>> textMoney;
    platform::Ref<platform::GameObject> StartMenu;
    platform::Ref<platform::GameObject> Shop;
    platform::Ref<platform::GameObject> Roulette;
    std::vector<platform::Ref<platform::ui::RectTransform>> uiRects;
    platform::Ref<platform::GameObject> CameraMain;
    platform::Ref<platform::GameObject> CameraCollection;
    platform::Ref<platform::GameObject> PanelCollection;
    platform::Ref<platform::ui::Scrollbar> CollectionScrollbar;
    platform::Ref<platform::GameObject> ButtonCollectionBackNow;
    platform::Ref<platform::GameObject> ButtonCollectionBack;
    platform::Ref<platform::GameObject> MainUI;
    platform::Ref<platform::GameObject> BonusUI;
    platform::Ref<platform::GameObject> BonusCompleteUI;
    platform::Ref<platform::GameObject> BonusLevelDialog;
    platform::Ref<platform::GameObject> RateDialog;
    platform::Ref<platform::GameObject> buttonUprgadeLair;
    bool isShopEnable = false;
    bool isLevelCompleteEnable = false;

    static void Fields(platform::FieldTable<UIManager>& t) {
        t.Add("SafeAreaRoot", &UIManager::SafeAreaRoot)
            .Add("FakeUI", &UIManager::FakeUI)
            .Add("LevelFailedUI", &UIManager::LevelFailedUI)
            .Add("LevelCompleteUI", &UIManager::LevelCompleteUI)
            .Add("IngameUI", &UIManager::IngameUI)
            .Add("FPSCounter", &UIManager::FPSCounter)
            .Add("textMoney", &UIManager::textMoney)
            .Add("StartMenu", &UIManager::StartMenu)
            .Add("Shop", &UIManager::Shop)
            .Add("Roulette", &UIManager::Roulette)
            .Add("uiRects", &UIManager::uiRects)
            .Add("CameraMain", &UIManager::CameraMain)
            .Add("CameraCollection", &UIManager::CameraCollection)
            .Add("PanelCollection", &UIManager::PanelCollection)
            .Add("CollectionScrollbar", &UIManager::CollectionScrollbar)
            .Add("ButtonCollectionBackNow", &UIManager::ButtonCollectionBackNow)
            .Add("ButtonCollectionBack", &UIManager::ButtonCollectionBack)
            .Add("MainUI", &UIManager::MainUI)
            .Add("BonusUI", &UIManager::BonusUI)
            .Add("BonusCompleteUI", &UIManager::BonusCompleteUI)
            .Add("BonusLevelDialog", &UIManager::BonusLevelDialog)
            .Add("RateDialog", &UIManager::RateDialog)
            .Add("buttonUprgadeLair", &UIManager::buttonUprgadeLair);
    }
    static void Methods(platform::MethodTable<UIManager>& m) {
        m.Add("ShowShop", &UIManager::ShowShop)
            .Add("HideShop", &UIManager::HideShop)
            .Add("ShowRoulette", &UIManager::ShowRoulette)
            .Add("OnBackGame", &UIManager::OnBackGame)
            .Add("OnBackGameNow", &UIManager::OnBackGameNow)
            .Add("OnCollection", &UIManager::OnCollection)
            .Add("BonusCompleteShow", &UIManager::BonusCompleteShow)
            .Add("OnCheat", &UIManager::OnCheat);
    }

    // Every money label shows the banked money plus the run's.
    void UpdateMoney();
    void ShowShop();
    void HideShop();
    void ShowWin(int levelNum, int money, bool isWin, bool isNext);
    // A press here is not meant for the tools: inside an active rectangle
    // of uiRects, or on an interactable button, slider or scrollbar.
    bool IsOverInterface() const;
    bool IsScreenPointOverInterface(platform::Vec2 screen) const;
    void ShowRoulette();
    void UpdateCD() {}  // the wheel's cooldown comes with the wheel
    void OnCollection(bool isTutorial);
    void OnBackGame();
    void OnBackGameNow();
    void ChangeCollectionScrollbarPos(float value);
    void ShowCollectionScrollbar(bool isShow);
    void ShowButtonCollectionBack(bool isShow);
    void UpdateLairLevel();
    void ShowLairUpgrade(bool value);
    platform::GameObject* GetCurrentCamera() const;
    void SwitchUI(bool isMainEnabled);
    void BonusCompleteShow();
    void OnCheat() {}

    // The shop or the loading cover stands over the level: nobody else may
    // put the game into play.
    static bool HoldsMode();
    bool IsShopShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LeaveCollection();
    void SetLinks();
};

}  // namespace Gameplay::GUI
