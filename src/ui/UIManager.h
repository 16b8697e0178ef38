#pragma once
// The owner of the game scene's screens: the loading cover, the shop before
// a level, the in-level HUD, the end screen, the rate dialog, and the places
// the wheel, collection, lair and bonus screens hang from. Other parts ask it
// to switch screens, to refresh the money labels and whether a press lies
// over the interface. The first one made is Instance; a later copy removes
// its own object.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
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
    // The reward wheel's two buttons (menu, end screen), their countdown
    // labels, glows and new-spin badges, and the cooldown they show.
    platform::Ref<platform::ui::Button> RouletteButtonMM;
    platform::Ref<platform::ui::Text> RouletteIconCDText;
    platform::Ref<platform::ui::Button> RouletteButtonGO;
    platform::Ref<platform::ui::Text> RouletteButtonGOText;
    platform::Ref<platform::GameObject> ButtonRouletteGlow1;
    platform::Ref<platform::GameObject> ButtonRouletteGlow2;
    platform::Ref<platform::GameObject> NewSpinMM;
    platform::Ref<platform::GameObject> NewSpinGO;
    platform::Ref<platform::ui::Text> Datetext;
    float cdTimer = 0;  // seconds of cooldown left
    bool isRouletteSpinNew = false;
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
            .Add("RouletteButtonMM", &UIManager::RouletteButtonMM)
            .Add("RouletteIconCDText", &UIManager::RouletteIconCDText)
            .Add("RouletteButtonGO", &UIManager::RouletteButtonGO)
            .Add("RouletteButtonGOText", &UIManager::RouletteButtonGOText)
            .Add("ButtonRouletteGlow1", &UIManager::ButtonRouletteGlow1)
            .Add("ButtonRouletteGlow2", &UIManager::ButtonRouletteGlow2)
            .Add("NewSpinMM", &UIManager::NewSpinMM)
            .Add("NewSpinGO", &UIManager::NewSpinGO)
            .Add("Datetext", &UIManager::Datetext)
            .Add("cdTimer", &UIManager::cdTimer)
            .Add("isRouletteSpinNew", &UIManager::isRouletteSpinNew)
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
    // Recomputes the wheel's cooldown from the stored last spin, unless a
    // spin is available.
    void UpdateCD();
    // The once-a-second look at the wheel: buttons, labels, glow, badges.
    void CheckRouletteCD();
    // Seconds of cooldown left by the stored last spin and the local clock
    // (negative when over; an unreadable stored moment counts as over).
    float RouletteSecondsLeft();
    // "1h 2m 5s" with the zero parts left out; a day or more reads
    // "1d 2h 3m" (no seconds).
    static std::string FormatTimer(float seconds);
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
    void PrepareRouletteCD();

    float checkClock_ = 0;  // real seconds since the last wheel check
    bool badSpinTimeLogged_ = false;
};

}  // namespace Gameplay::GUI
