#include "ui/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/DateForms.h"
#include "foundation/Player.h"
#include "foundation/Settings.h"
#include "foundation/Store.h"
#include "level/GameManager.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/sdk/RateDialog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UI.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"
#include "ui/LevelComplete.h"
#include "ui/LevelEndFXPlayer.h"
#include "ui/MessageAnimator.h"
#include "ui/PanelShop.h"
#include "ui/UiLinks.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::UIManager)

namespace Gameplay::GUI {

using platform::GameObject;

namespace {

void Show(const platform::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}

bool Shown(const platform::Ref<GameObject>& go) {
    const GameObject* g = go.Get();
    return g && g->activeInHierarchy();
}

int LevelIndex() {
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    return lm ? lm->curLevelIndex : 0;
}

}  // namespace

void UIManager::Awake() {
    if (!Instance) {
        Instance = this;
        Show(FakeUI, true);
        SetLinks();
        // A dialog left up by an earlier game scene is not this one's.
        platform::sdk::RateDialog::ResetSession();
        // The player's vibration choice outlives the run.
        if (Settings* s = Settings::Instance.Get())
            s->SetVibration(Common::Store::Get().GetInt(PanelShop::kVibrationKey, 1) != 0);
    }
    Show(Roulette, false);
    ShowCollectionScrollbar(false);
}

void UIManager::SetLinks() {
    // The screens' advertisements and their events go to the ad module and
    // the analytics dispatcher; an entry something else plugged in first
    // (a test's) stays.
    auto& ui = UiLinks::Get();
    if (!ui.isRewardedReady)
        ui.isRewardedReady = [] {
            AdvModule* ads = AdvModule::Instance.Get();
            return ads && ads->IsRewardedReady();
        };
    if (!ui.showRewardedAd)
        ui.showRewardedAd = [](const std::string& placement, std::function<void(bool)> onClosed) {
            AdvModule* ads = AdvModule::Instance.Get();
            if (ads) return ads->ShowRewardedAd(placement, std::move(onClosed));
            if (onClosed) onClosed(false);
            return false;
        };
    using Common::Analytics::ProxyAnalytics;
    if (!ui.eventStopCops)
        ui.eventStopCops = [](int level) { ProxyAnalytics::EventStopCops(level); };
    if (!ui.eventX3Pressed)
        ui.eventX3Pressed = [](int level) { ProxyAnalytics::EventX3Pressed(level); };
    if (!ui.eventX3Get) ui.eventX3Get = [](int level) { ProxyAnalytics::EventX3Get(level); };

    auto& links = LevelFlowLinks::Get();
    platform::Ref<UIManager> self(this);
    links.showWin = [self](int levelNum, int money, bool isWin, bool isNext) {
        if (UIManager* m = self.Get()) m->ShowWin(levelNum, money, isWin, isNext);
    };
    links.beforeLevelBuild = [self] {
        UIManager* m = self.Get();
        if (!m) return;
        Show(m->LevelCompleteUI, false);
        Show(m->IngameUI, true);
        if (LevelEndFXPlayer* fx = LevelEndFXPlayer::Instance.Get()) fx->Turnoff();
    };
    links.showShop = [self] {
        UIManager* m = self.Get();
        if (!m) return;
        m->UpdateMoney();  // the last run was banked with the load
        m->ShowShop();
    };
    links.updateMoney = [self] {
        if (UIManager* m = self.Get()) m->UpdateMoney();
    };
    links.isOverInterface = [self] {
        UIManager* m = self.Get();
        return m ? m->IsOverInterface() : platform::ui::UI::IsPointerOverUI();
    };
    links.showBonusLevelDialog = [self] {
        if (UIManager* m = self.Get()) Show(m->BonusLevelDialog, true);
    };
    links.showMessage = [](const std::string& text) {
        if (MessageAnimator* a = MessageAnimator::Instance.Get()) a->Play(text, 0);
    };
}

void UIManager::Start() {
    if (Instance.Get() != this) {
        platform::Engine::Get().Destroy(&gameObject());
        return;
    }
    Settings* s = Settings::Instance.Get();
    Show(FPSCounter, s && s->InfoDisplay);
    UpdateMoney();
    PrepareRouletteCD();
    ShowShop();
}

void UIManager::Update() {
    // The wheel's countdown runs on real time and is rebuilt from the stored
    // last spin at every check, so an advertisement's slowed game time
    // cannot stretch it.
    const float real = platform::Time::unscaledDeltaTime();
    if (cdTimer > 0) cdTimer -= real;
    GameManager* gm = GameManager::Instance.Get();
    const bool badges = gm && gm->RouletteVisited == 0;
    Show(NewSpinMM, badges);
    Show(NewSpinGO, badges);
    checkClock_ += real;
    if (checkClock_ >= 1.f) {
        checkClock_ -= 1.f;
        CheckRouletteCD();
    }
    // The rate dialog keeps its own rules; the panel follows what it says.
    if (GameObject* dialog = RateDialog.Get()) {
        const bool up = platform::sdk::RateDialog::IsShowing();
        if (dialog->activeSelf() != up) dialog->SetActive(up);
    }
}

void UIManager::OnDestroy() {
    if (Instance.Get() != this) return;
    Instance.Reset();
    auto& links = LevelFlowLinks::Get();
    links.showWin = nullptr;
    links.beforeLevelBuild = nullptr;
    links.showShop = nullptr;
    links.updateMoney = nullptr;
    links.isOverInterface = nullptr;
    links.showBonusLevelDialog = nullptr;
    links.showMessage = nullptr;
}

void UIManager::UpdateMoney() {
    // The banked money and what the run has taken so far. Purchases happen
    // only in the shop, before a level, when the run's money is banked (0),
    // so the amount shown there is exactly what the player can spend.
    const Player& player = Player::Instance();
    const std::string text = std::to_string(player.Money() + player.LevelScore);
    for (auto& label : textMoney)
        if (platform::ui::Text* t = label.Get()) t->SetText(text);
}

bool UIManager::HoldsMode() {
    const UIManager* m = Instance.Get();
    // The bonus offer, a bonus level and its complete screen hold the level
    // too: nobody may be arrested behind them.
    return m && (Shown(m->FakeUI) || m->IsShopShown() || Shown(m->BonusLevelDialog) ||
                 Shown(m->BonusUI) || Shown(m->BonusCompleteUI));
}

bool UIManager::IsShopShown() const {
    return Shown(Shop);
}

void UIManager::ShowShop() {
    GameManager* gm = GameManager::Instance.Get();
    Settings* s = Settings::Instance.Get();
    const int from = s ? s->levelIndexShowShop : 3;
    if (LevelIndex() >= from) {
        if (gm) {
            gm->IsGame = false;
            // From this frame on: no tool may act behind the shop.
            gm->SetModeStarting();
        }
        Show(Shop, true);
        Show(IngameUI, false);
    } else if (StartMenu) {
        Show(StartMenu, true);
    } else if (gm) {
        gm->IsGame = true;
    }
}

void UIManager::HideShop() {
    Show(Shop, false);
    GameManager* gm = GameManager::Instance.Get();
    if (gm && !HoldsMode()) gm->SetModePlay();
    if (StartMenu)
        Show(StartMenu, true);
    else if (gm)
        gm->IsGame = true;
    Show(IngameUI, true);
}

void UIManager::ShowWin(int levelNum, int money, bool isWin, bool isNext) {
    Settings* s = Settings::Instance.Get();
    // With level progression switched off the level is played again, so the
    // stored place must not move on either.
    if (isWin && !(s && s->NoLevelProgression)) {
        if (platform::KeyValueStore* store = platform::KeyValueStore::Current()) {
            store->SetInt("level_index", LevelIndex() + 1);
            store->Flush();
        }
    }
    // The screen's component wakes the first time the screen shows, so the
    // first fill finds it on the screen itself.
    LevelComplete* lc = LevelComplete::Instance.Get();
    if (!lc && LevelCompleteUI) lc = LevelCompleteUI->GetComponentInChildren<LevelComplete>(true);
    if (lc) lc->Init(levelNum, money, isWin, isNext);
    // The end of a run replaces whatever stood before it.
    Show(Shop, false);
    Show(LevelCompleteUI, true);
    // The end screen's wheel button, its label and glow as they are now.
    CheckRouletteCD();
}

bool UIManager::IsOverInterface() const {
    return IsScreenPointOverInterface(platform::Input::PointerPosition());
}

bool UIManager::IsScreenPointOverInterface(platform::Vec2 p) const {
    for (const auto& ref : uiRects) {
        platform::ui::RectTransform* rt = ref.Get();
        if (!rt || !rt->gameObject().activeInHierarchy()) continue;
        platform::Vec3 corners[4];
        rt->GetWorldCorners(corners);
        const platform::Vec3 scale = rt->lossyScale();
        const platform::Rect r = rt->rect();
        const platform::Rect screen{corners[0].x, corners[0].y, r.width * scale.x,
                                    r.height * scale.y};
        if (screen.Contains(p)) return true;
    }
    // Any interactable element under the pointer takes the press too (a
    // hammer tap on a button must not strike); pictures and labels alone do
    // not, so a drag that starts on the HUD still moves the tool.
    for (GameObject* hit : platform::ui::UI::RaycastAll(p))
        for (platform::Transform* t = &hit->transform(); t; t = t->parent()) {
            auto* sel = t->gameObject().GetComponent<platform::ui::Selectable>();
            if (sel && sel->enabled() && sel->IsInteractable()) return true;
        }
    return false;
}

void UIManager::ShowRoulette() {
    if (auto& show = UiLinks::Get().showRoulette)
        show();
    else
        Show(Roulette, true);
}

// ---- the reward wheel's cooldown ----

void UIManager::PrepareRouletteCD() {
    Player& player = Player::Instance();
    if (player.LastTimeSpinned().empty()) {
        platform::Clock& clock = platform::Engine::Get().clock();
        player.SetLastTimeSpinned(Common::Dates::FormatDateTime(clock.UtcSeconds(), clock));
    }
    if (player.RouletteAttempt() != 1) cdTimer = RouletteSecondsLeft();
    checkClock_ = 0;
    CheckRouletteCD();
}

float UIManager::RouletteSecondsLeft() {
    Settings* s = Settings::Instance.Get();
    const double cooldown = (s ? s->RouletteCDHours : 8.f) * 3600.0;
    const std::string stored = Player::Instance().LastTimeSpinned();
    const std::optional<double> last = Common::Dates::ParseDateTime(stored);
    if (!last) {
        if (!badSpinTimeLogged_) {
            platform::Log::Error("UIManager: unreadable stored last spin '" + stored +
                                 "', the wheel's cooldown counts as over");
            badSpinTimeLogged_ = true;
        }
        return -1;
    }
    const double now = platform::Engine::Get().clock().UtcSeconds();
    // A clock turned back makes the last spin lie ahead: the wait is never
    // longer than one cooldown.
    const double since = std::max(0.0, now - *last);
    return static_cast<float>(cooldown - since);
}

void UIManager::UpdateCD() {
    if (Player::Instance().RouletteAttempt() != 1) cdTimer = RouletteSecondsLeft();
}

void UIManager::CheckRouletteCD() {
    Player& player = Player::Instance();
    if (platform::ui::Text* t = Datetext.Get()) {
        const std::optional<double> last = Common::Dates::ParseDateTime(player.LastTimeSpinned());
        platform::Clock& clock = platform::Engine::Get().clock();
        t->SetText(last ? Common::Dates::FormatDateTime(*last, clock) : std::string());
    }
    UpdateCD();
    auto& newItems = UiLinks::Get().isNewItems;
    const bool c = newItems && newItems();
    const platform::Ref<GameObject>& glow = c ? ButtonRouletteGlow2 : ButtonRouletteGlow1;
    Show(ButtonRouletteGlow1, false);
    Show(ButtonRouletteGlow2, false);
    auto& ready = UiLinks::Get().isRewardedReady;
    auto usable = [](const platform::Ref<platform::ui::Button>& b, bool on) {
        if (platform::ui::Button* button = b.Get()) button->interactable = on;
    };
    auto label = [](const platform::Ref<platform::ui::Text>& t, const std::string& text) {
        if (platform::ui::Text* l = t.Get()) l->SetText(text);
    };
    GameManager* gm = GameManager::Instance.Get();
    if (cdTimer <= 0 && ready && ready()) {
        label(RouletteIconCDText, "");
        label(RouletteButtonGOText, "");
        usable(RouletteButtonMM, true);
        usable(RouletteButtonGO, true);
        Show(glow, LevelIndex() >= 3);
        if (player.RouletteAttempt() != 1) player.SetRouletteAttempt(1);
        if (!isRouletteSpinNew) {
            if (gm) gm->RouletteVisited = 0;
            isRouletteSpinNew = true;
        }
    } else {
        isRouletteSpinNew = false;
        const std::string text = FormatTimer(cdTimer);
        label(RouletteIconCDText, text);
        label(RouletteButtonGOText, text);
        usable(RouletteButtonMM, false);
        usable(RouletteButtonGO, false);
        if (gm) gm->RouletteVisited = 1;
    }
}

std::string UIManager::FormatTimer(float seconds) {
    if (!(seconds > 0)) return {};
    // Days are not in the short form: "26h 3m 5s" outgrows a button, and
    // the seconds of a wait that long tell nothing.
    if (seconds >= 86400.f) {
        const long total = static_cast<long>(seconds);
        const long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60;
        std::string s = fmt::format("{}d", days);
        if (hours > 0) s += fmt::format(" {}h", hours);
        if (minutes > 0) s += fmt::format(" {}m", minutes);
        return s;
    }
    const int hours = static_cast<int>(std::floor(seconds / 3600.f));
    const float rest = std::fmod(seconds, 3600.f);
    const int minutes = static_cast<int>(std::floor(rest / 60.f));
    const int secs = static_cast<int>(std::floor(std::fmod(rest, 60.f)));
    std::string s;
    if (hours > 0) s += fmt::format("{}h ", hours);
    if (minutes > 0) s += fmt::format("{}m ", minutes);
    if (secs > 0) s += fmt::format("{}s", secs);
    return s;
}

void UIManager::OnCollection(bool isTutorial) {
    isShopEnable = Shown(Shop);
    isLevelCompleteEnable = Shown(LevelCompleteUI);
    Show(Shop, false);
    Show(LevelCompleteUI, false);
    Show(PanelCollection, true);
    if (CameraCollection) {
        Show(CameraMain, false);
        Show(CameraCollection, true);
    }
    if (auto& open = UiLinks::Get().openCollection) open(isTutorial);
    // The tenth level's visit shows the safe's money button.
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    if (auto& step = UiLinks::Get().activateTutorialStep; step && lm && lm->GetLevelIndex() == 9)
        step(7, platform::Vec3(0));
}

void UIManager::OnBackGame() {
    // The close-up and shelf steps belong to the collection itself; without
    // it there is only the way out.
    if (auto& step = UiLinks::Get().collectionBackStep; step && Shown(PanelCollection) && step())
        return;
    LeaveCollection();
}

void UIManager::OnBackGameNow() {
    LeaveCollection();
}

void UIManager::LeaveCollection() {
    if (!Shown(PanelCollection)) return;
    if (auto& end = UiLinks::Get().deactivateTutorialStep) end(7);
    if (CameraCollection) {
        Show(CameraMain, true);
        Show(CameraCollection, false);
    }
    if (isShopEnable) Show(Shop, true);
    if (isLevelCompleteEnable) Show(LevelCompleteUI, true);
    Show(PanelCollection, false);
}

void UIManager::ChangeCollectionScrollbarPos(float value) {
    if (platform::ui::Scrollbar* s = CollectionScrollbar.Get()) s->SetValue(value);
}

void UIManager::ShowCollectionScrollbar(bool) {
    // Never shown: the camera's slide is the only cue.
    if (platform::ui::Scrollbar* s = CollectionScrollbar.Get()) s->gameObject().SetActive(false);
}

void UIManager::ShowButtonCollectionBack(bool isShow) {
    Show(ButtonCollectionBack, isShow);
}

void UIManager::UpdateLairLevel() {
    auto& maxed = UiLinks::Get().isLairMaxLevel;
    Show(buttonUprgadeLair, !(maxed && maxed()));
}

void UIManager::ShowLairUpgrade(bool value) {
    auto& maxed = UiLinks::Get().isLairMaxLevel;
    Show(buttonUprgadeLair, value && !(maxed && maxed()));
}

GameObject* UIManager::GetCurrentCamera() const {
    if (Shown(CameraMain)) return CameraMain.Get();
    if (GameObject* c = CameraCollection.Get()) return c;
    platform::Camera* main = platform::Camera::main();
    return main ? &main->gameObject() : nullptr;
}

void UIManager::SwitchUI(bool isMainEnabled) {
    Show(MainUI, isMainEnabled);
    Show(BonusUI, !isMainEnabled);
}

void UIManager::BonusCompleteShow() {
    Show(BonusCompleteUI, true);
}

}  // namespace Gameplay::GUI
