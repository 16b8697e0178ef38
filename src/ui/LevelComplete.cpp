/*
 * Init fills the screen for one finished run and OnEnable lays out and animates what depends on
 * it, so Init must run before the object is activated: OnEnable reads the level index and the x3
 * state stored there. LayoutFor decides from plain numbers which buttons, stars and effect fit the
 * outcome, and Init applies its answer to the scene. The x3 offer passes through an advertisement
 * callback to X3GetRewards. While isTutorial is set, the roulette, restart and next handlers
 * return at once, until OnCollection clears it.
 */
#include "ui/LevelComplete.h"

#include <fmt/format.h>

#include <cstdio>

#include "foundation/Player.h"
#include "foundation/Settings.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui/LevelEndFXPlayer.h"
#include "ui/UIManager.h"
#include "ui/UiLinks.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::LevelComplete)

namespace Gameplay::GUI {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

void Show(const LevelComplete::GoRef& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}

// Accepts "#RRGGBB" or "#RRGGBBAA"; the length check keeps sscanf from passing a longer or shorter
// string. "#FFD94D" gives 255, 217, 77 over 255, with alpha 1. On failure `out` is left as it was.
bool ParseHtmlColor(const std::string& s, platform::Color& out) {
    unsigned r, g, b, a = 255;
    if (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
    } else {
        return false;
    }
    out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return true;
}

void SetSprite(const platform::Ref<platform::ui::Image>& img,
               const std::vector<std::shared_ptr<platform::Sprite>>& list, bool isWin) {
    // Index 0 holds the lost picture and 1 the won one. A list too short for the index leaves the
    // image's present sprite alone.
    const size_t i = isWin ? 1 : 0;
    if (platform::ui::Image* m = img.Get(); m && i < list.size()) m->sprite = list[i];
}

// Where a button of this screen sits on the screen. Init runs before the
// screen first shows, when its buttons have never been laid out, so their
// transforms still hold the prefab's place; the rectangle lays them out.
platform::Vec3 ScreenPoint(platform::GameObject& go) {
    auto* r = go.GetComponent<platform::ui::RectTransform>();
    if (!r) return go.transform().position();
    const platform::Vec2 c = r->ScreenRect().center();
    return platform::Vec3(c.x, c.y, 0.f);
}

bool NewItems() {
    // The link is optional; with none set there are no new items.
    auto& f = UiLinks::Get().isNewItems;
    return f && f();
}

}  // namespace

void LevelComplete::Fields(platform::FieldTable<LevelComplete>& t) {
    t.Add("Title", &LevelComplete::Title)
        .Add("TitleLose", &LevelComplete::TitleLose)
        .Add("ButtonRoulette", &LevelComplete::ButtonRoulette)
        .Add("ButtonRouletteGlow1", &LevelComplete::ButtonRouletteGlow1)
        .Add("ButtonRouletteGlow2", &LevelComplete::ButtonRouletteGlow2)
        .Add("ButtonRestart", &LevelComplete::ButtonRestart)
        .Add("ButtonNext", &LevelComplete::ButtonNext)
        .Add("ButtonCollection", &LevelComplete::ButtonCollection)
        .Add("CollectionEffect", &LevelComplete::CollectionEffect)
        .Add("Star1Slot", &LevelComplete::Star1Slot)
        .Add("Star2Slot", &LevelComplete::Star2Slot)
        .Add("Star3Slot", &LevelComplete::Star3Slot)
        .Add("Star1Full", &LevelComplete::Star1Full)
        .Add("Star2Full", &LevelComplete::Star2Full)
        .Add("Star3Full", &LevelComplete::Star3Full)
        .Add("textTitle", &LevelComplete::textTitle)
        .Add("textScore", &LevelComplete::textScore)
        .Add("BGimage", &LevelComplete::BGimage)
        .Add("RetryButtonImage", &LevelComplete::RetryButtonImage)
        .Add("ContinueButtonImage", &LevelComplete::ContinueButtonImage)
        .Add("BgSprite", &LevelComplete::BgSprite)
        .Add("RetrySprite", &LevelComplete::RetrySprite)
        .Add("ContinueSprite", &LevelComplete::ContinueSprite)
        .Add("WinColor", &LevelComplete::WinColor)
        .Add("ArrestedColor", &LevelComplete::ArrestedColor)
        .Add("ScoresPos1", &LevelComplete::ScoresPos1)
        .Add("ScoresPos2", &LevelComplete::ScoresPos2)
        .Add("X3Pos1", &LevelComplete::X3Pos1)
        .Add("X3Pos2", &LevelComplete::X3Pos2)
        .Add("PanelHide", &LevelComplete::PanelHide)
        .Add("Roulette", &LevelComplete::Roulette)
        .Add("x3button", &LevelComplete::x3button)
        .Add("reloadScene", &LevelComplete::reloadScene)
        .Add("buttonSpacing", &LevelComplete::buttonSpacing);
}

// A pure function of its arguments, so the rules can be checked without a scene. With limits 50,
// 99 and 100, a win at 75 percent gives two stars, effect 2 and Retry; a win at 100 gives three
// stars, effect 3 and no Retry.
LevelComplete::Layout LevelComplete::LayoutFor(float a, bool isWin, bool isNext, int levelScore,
                                               float star1, float star2, float star3) {
    Layout l;
    if (!isWin) {
        // Caught: no stars, whatever loot was in hand, and the way past the
        // level only when repeated failures open it.
        l.retry = true;
        l.next = isNext;
        l.effect = -1;
        return l;
    }
    l.retry = a < star3;
    // A won level always goes on: a screen whose only way is Retry would
    // hold the player at a level they beat.
    l.next = true;
    // One star for taking anything, one from star1 and one from star3; star2 plays no part here
    // and only bounds the effect below.
    l.stars = (a > 0 ? 1 : 0) + (a >= star1 ? 1 : 0) + (a >= star3 ? 1 : 0);
    if (a > 0 && a <= star1)
        l.effect = 1;
    else if (a > star1 && a <= star2)
        l.effect = 2;
    else if (a >= 100)
        l.effect = 3;
    // Three times nothing is not worth an advertisement.
    l.x3 = levelScore > 0;
    return l;
}

void LevelComplete::Awake() {
    if (!Instance) Instance = this;
}

void LevelComplete::Start() {
    // A second copy removes itself here. Its OnDestroy then leaves Instance alone, since Instance
    // still points to the first.
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void LevelComplete::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

// Prepares the screen for a run. levelNum counts from 0, hence the + 1 in the title, and x3Used_
// is cleared so that the new run can be tripled once.
void LevelComplete::Init(int levelNum, int money, bool isWin, bool isNext) {
    isWin_ = isWin;
    levelIndex_ = levelNum;
    x3Used_ = false;
    auto& links = UiLinks::Get();
    if (links.activateTutorialStep) {
        if (levelNum == 3 && ButtonRoulette)
            links.activateTutorialStep(3, ScreenPoint(*ButtonRoulette));
        // Only when the effect it points at is there to be seen.
        if (levelNum == 5 && CollectionEffect && NewItems())
            links.activateTutorialStep(5, ScreenPoint(*CollectionEffect));
    }
    if (UIManager* ui = UIManager::Instance.Get()) Show(ui->IngameUI, false);
    // All full stars go off first, so none remains from an earlier run; those earned come back on
    // further down.
    Show(Star1Full, false);
    Show(Star2Full, false);
    Show(Star3Full, false);
    // The effects wake with the screen the first time it shows.
    LevelEndFXPlayer* fx = LevelEndFXPlayer::Instance.Get();
    // The argument asks for inactive children too, as the effects may sit under a screen not yet
    // shown.
    if (!fx) fx = gameObject().GetComponentInChildren<LevelEndFXPlayer>(true);
    if (fx) fx->Turnoff();
    SetSprite(BGimage, BgSprite, isWin);
    SetSprite(RetryButtonImage, RetrySprite, isWin);
    SetSprite(ContinueButtonImage, ContinueSprite, isWin);
    if (ParseHtmlColor(isWin ? WinColor : ArrestedColor, titleColor))
        if (platform::ui::Text* t = textTitle.Get()) t->color = titleColor;
    if (platform::ui::Text* t = textTitle.Get())
        t->SetText(isWin ? fmt::format("LEVEL {0} COMPLETE", levelNum + 1) : "ARRESTED");
    if (platform::ui::Text* t = textScore.Get()) t->SetText(std::to_string(money));
    Show(Title, isWin);
    Show(TitleLose, !isWin);

    Game::LevelManager* lm = Game::LevelManager::instance.Get();
    Game::Level* level = lm ? lm->GetCurLevel() : nullptr;
    // With no current level the share is 0, so a win then shows no stars. The limits likewise fall
    // back to 50, 99 and 100 when there is no Settings.
    const float a = level ? level->GetRewardsProgress() : 0.f;
    Settings* s = Settings::Instance.Get();
    const Layout l =
        LayoutFor(a, isWin, isNext, Player::Instance().LevelScore, s ? s->Star1Percent : 50,
                  s ? s->Star2Percent : 99, s ? s->Star3Percent : 100);
    Show(ButtonRestart, l.retry);
    Show(ButtonNext, l.next);
    // One button stands in the middle, two share the row.
    auto place = [this](const GoRef& go, float x) {
        auto* r = go ? go->GetComponent<platform::ui::RectTransform>() : nullptr;
        if (r) r->SetAnchoredPosition(platform::Vec2(x, r->anchoredPosition().y));
    };
    // With the default spacing of 224 the pair stands at -112 and 112, and a lone button at 0.
    // Only x changes, so the authored height is kept.
    const bool both = l.retry && l.next;
    place(ButtonRestart, both ? -buttonSpacing / 2 : 0.f);
    place(ButtonNext, both ? buttonSpacing / 2 : 0.f);
    Show(Star1Full, l.stars >= 1);
    Show(Star2Full, l.stars >= 2);
    Show(Star3Full, l.stars >= 3);
    if (x3button) x3button->gameObject().SetActive(l.x3);
    if (fx) {
        // Effect 0 matches none of these, so no effect object is switched on.
        if (l.effect == -1) Show(fx->Failed, true);
        if (l.effect == 1) Show(fx->OneStar, true);
        if (l.effect == 2) Show(fx->TwoStars, true);
        if (l.effect == 3) Show(fx->ThreeStars, true);
    }
    const bool c = NewItems();
    Show(ButtonCollection, c);
    Show(CollectionEffect, c);
    Show(ButtonRouletteGlow1, !c);
    Show(ButtonRouletteGlow2, c);
}

// Runs at each showing, after Init, and settles what may have changed since: whether an
// advertisement is ready and whether there are new items. It also narrows the glows Init set to
// the levels that have the wheel.
void LevelComplete::OnEnable() {
    auto& links = UiLinks::Get();
    if (platform::ui::Button* b = x3button.Get()) {
        auto& ready = links.isRewardedReady;
        b->interactable = !x3Used_ && ready && ready();
    }
    // The index counts from 0, so index 3, the fourth level, is the first with the wheel. Score
    // and x3 button take their first positions with it and their second without.
    const bool wheel = levelIndex_ + 1 > 3;
    Show(ButtonRoulette, wheel);
    if (textScore) textScore->transform().SetLocalPosition(wheel ? ScoresPos1 : ScoresPos2);
    if (x3button) x3button->transform().SetLocalPosition(wheel ? X3Pos1 : X3Pos2);
    const bool c = NewItems();
    auto& tutorialDone = links.isCollectionTutorialDone;
    // A missing link counts as a finished tutorial, so the screen is not locked when nothing is
    // there to track it.
    if (c && !(tutorialDone ? tutorialDone() : true)) {
        Show(PanelHide, true);
        if (links.doneCollectionTutorial) links.doneCollectionTutorial();
        isTutorial = true;
    }
    Show(ButtonCollection, c);
    Show(CollectionEffect, c);
    Show(ButtonRouletteGlow1, wheel && !c);
    Show(ButtonRouletteGlow2, wheel && c);
    if (GameObject* glow = (c ? ButtonRouletteGlow2 : ButtonRouletteGlow1).Get(); glow && wheel) {
        // The endless ping-pong from an earlier showing must end first, or two tweens would drive
        // the same scale.
        Tween::Cancel(glow);
        glow->transform().SetLocalScale(Vec3(0.5f));
        Tween::Scale(glow, Vec3(1), 0.5f).SetEase(platform::Ease::OutQuad).SetLoopPingPong(-1);
    }
    const GoRef* slots[3] = {&Star1Slot, &Star2Slot, &Star3Slot};
    const GoRef* stars[3] = {&Star1Full, &Star2Full, &Star3Full};
    for (int i = 0; i < 3; ++i) {
        if (GameObject* slot = slots[i]->Get()) {
            Tween::Cancel(slot);
            slot->transform().SetLocalScale(Vec3(0));
            Tween::Scale(slot, Vec3(2), 1.f)
                .SetEase(platform::Ease::OutBack)
                .SetDelay(0.25f * (i + 1));
        }
        if (GameObject* star = stars[i]->Get()) {
            Tween::Cancel(star);
            star->transform().SetLocalScale(Vec3(0));
            star->transform().SetLocalEulerAngles(Vec3(0));
            // The star's spin and growth end together: the first spins from 0.75 to 1.75 s and
            // grows from 1.25 to 1.75 s. Each further star comes 0.25 s later. Until its growth
            // starts the scale is 0, so the first half of the spin is unseen.
            Tween::RotateLocal(star, Vec3(0, 0, 720), 1.f)
                .SetEase(platform::Ease::OutBack)
                .SetDelay(0.75f + 0.25f * i);
            Tween::Scale(star, Vec3(1), 0.5f)
                .SetEase(platform::Ease::OutBack)
                .SetDelay(1.25f + 0.25f * i);
        }
    }
}

// Does not mark the offer as used: only a rewarded callback does, through X3GetRewards, so an
// advertisement broken off leaves the offer open.
void LevelComplete::X3Pressed() {
    auto& links = UiLinks::Get();
    if (x3Used_ || !links.showRewardedAd) return;
    // The level played, as every level event carries it: the counter has
    // already moved on with the win (and drifts after a retry).
    if (links.eventX3Pressed) links.eventX3Pressed(levelIndex_ + 1);
    // The callback may come after the screen is gone, so it holds a Ref and looks the screen up
    // again.
    platform::Ref<LevelComplete> self(this);
    links.showRewardedAd("X3", [self](bool rewarded) {
        if (LevelComplete* lc = self.Get(); lc && rewarded) lc->X3GetRewards();
    });
}

void LevelComplete::X3GetRewards() {
    // Guards against paying twice if more than one rewarded callback arrives for the same run.
    if (x3Used_) return;
    x3Used_ = true;
    Player& player = Player::Instance();
    // For a LevelScore of 150 the label shows 450, while 300 is added to the money below.
    if (platform::ui::Text* t = textScore.Get()) t->SetText(std::to_string(player.LevelScore * 3));
    // The run's own money is banked with the next load: twice more now.
    player.SetMoney(player.Money() + 2 * player.LevelScore);
    if (UIManager* ui = UIManager::Instance.Get()) ui->UpdateMoney();
    if (platform::ui::Button* b = x3button.Get()) b->interactable = false;
    auto& links = UiLinks::Get();
    if (links.eventX3Get) links.eventX3Get(levelIndex_ + 1);
}

void LevelComplete::OnRoulette() {
    if (isTutorial) return;
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowRoulette();
    else
        Show(Roulette, true);
}

void LevelComplete::OnCollection() {
    // Passes the flag on before it is cleared below; the other order would always report false.
    if (UIManager* ui = UIManager::Instance.Get()) ui->OnCollection(isTutorial);
    if (isTutorial) {
        isTutorial = false;
        Show(PanelHide, false);
    }
}

void LevelComplete::OnRestart() {
    if (isTutorial) return;
    if (ReloadScene* r = reloadScene.Get()) r->RestartGame();
}

void LevelComplete::OnNextLevel() {
    if (isTutorial) return;
    if (ReloadScene* r = reloadScene.Get()) r->ContinueGame();
}

}  // namespace Gameplay::GUI
