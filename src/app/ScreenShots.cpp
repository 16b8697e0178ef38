/*
 * Works out which named screen is showing and saves one picture of each. Observe asks
 * CurrentScreen for the name every frame, queues a name not yet taken with its wait from
 * SettleFrames, and calls capture_ when the wait runs out with the screen still there. The name is
 * the key throughout: it picks the wait, marks the screen as taken and becomes the file name.
 */
#include "app/ScreenShots.h"
#include "app/CollectionScreens.h"
#include "app/LairScreens.h"

#include "meta/Roulette.h"
#include "platform/ui/Text.h"

#include <filesystem>

#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "minigames/MinigamesManager.h"
#include "minigames/Pinata.h"
#include "minigames/PuzzleGame.h"
#include "minigames/RopesMinigame.h"
#include "minigames/VasesMinigame.h"
#include "platform/log/Log.h"
#include "ui/LevelComplete.h"
#include "ui/UIManager.h"

namespace app {

namespace {

// An unset reference counts as not shown, so callers need not test for it first.
bool Shown(const platform::Ref<platform::GameObject>& go) {
    const platform::GameObject* g = go.Get();
    return g && g->activeInHierarchy();
}

// Frames to wait after a screen appears: the win screen's stars land about
// 1.8 s after it opens.
int SettleFrames(const std::string& name) {
    if (name == "win" || name == "arrested") return 120;
    if (name == "loading") return 70;
    if (name == "hud-police") return 240;  // the marker well on its way
    if (name == "bonus-complete") return 60;
    if (name == "bonus-pinata-reward") return 230;  // the prize has risen to its show point
    if (name == "bonus-vases-reward") return 100;   // the prize above its broken vase
    if (name == "bonus-pinata") return 40;
    if (name == "bonus-ropes") return 25;   // the chest swinging on one rope
    if (name == "bonus-puzzle") return 12;  // the ball on its way down
    if (name == "wheel-spin") return 100;   // the disc at full speed
    if (name == "wheel-prize") return 75;   // the icon grown and on its way
    if (name == "wheel") return 40;         // after the opening's pre-turn
    if (name == "win-wheel-countdown") return 120;
    // Names without an entry of their own, such as "shop", "hud" and the lair's, wait this long.
    return 20;
}

// A bonus level mid-play and its prize on show.
std::string BonusScreen() {
    const MinigamesManager* mm = MinigamesManager::Instance.Get();
    const BonusLevel* level = mm ? mm->CurrentBonusLevel() : nullptr;
    // An empty name means no bonus picture is due, and CurrentScreen goes on to its later tests.
    if (!level) return "";
    if (const Pinata* p = level->gameObject().GetComponentInChildren<Pinata>()) {
        if (p->isGameEnded) return "bonus-pinata-reward";
        // An untouched or barely hit pinata gets no name: 7 parts left give "", 6 give
        // "bonus-pinata". The end is tested first, because the part count alone would not tell the
        // reward from play.
        return p->PartsLeft() < 7 ? "bonus-pinata" : "";
    }
    if (const auto* r =
            level->gameObject().GetComponentInChildren<Gameplay::Minigames::RopesMinigame>())
        return r->IsMidPlay() ? "bonus-ropes" : "";
    if (const auto* g =
            level->gameObject().GetComponentInChildren<Gameplay::Minigames::PuzzleGame>())
        return g->IsMidPlay() ? "bonus-puzzle" : "";
    // The vases are found through their global instance, not among the level's children, so they
    // must also be active to count.
    if (const VasesMinigame* v = VasesMinigame::Instance.Get();
        v && v->gameObject().activeInHierarchy()) {
        if (v->OpenedCount() >= 1) return "bonus-vases-reward";
        return v->pickingVase ? "bonus-vases" : "";
    }
    return "";
}

}  // namespace

ScreenShots::ScreenShots(std::string dir, std::function<bool(const std::string&)> capture)
    : dir_(std::move(dir)), capture_(std::move(capture)) {
    // With the error code a failure does not throw; it is logged and the run goes on.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) platform::Log::Error("--shots: cannot create the folder " + dir_ + ": " + ec.message());
}

// The first match wins, so the order is a ranking: loading, dialogs and end screens come before
// the play display, which may still be active beneath them. A new screen that can cover another
// must be tested ahead of it.
std::string ScreenShots::CurrentScreen() {
    using Gameplay::GUI::UIManager;
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui) return "";
    if (Shown(ui->FakeUI)) return "loading";
    if (Shown(ui->RateDialog)) return "rate-dialog";
    if (Shown(ui->Roulette)) {
        const Roulette* wheel = Roulette::Instance.Get();
        // A wheel panel without its Roulette object still counts as an idle wheel.
        if (!wheel || !wheel->IsBusy()) return "wheel";
        return wheel->IsPrizeFlying() ? "wheel-prize" : "wheel-spin";
    }
    if (Shown(ui->LevelCompleteUI)) {
        const auto* lc = Gameplay::GUI::LevelComplete::Instance.Get();
        // A missing LevelComplete object is named "arrested" as well, not just a lost run.
        if (!lc || !lc->isWin()) return "arrested";
        // The wheel button counting down after a paid spin.
        const platform::ui::Text* cd = ui->RouletteButtonGOText.Get();
        if (Shown(lc->ButtonRoulette) && cd && !cd->text.empty()) return "win-wheel-countdown";
        return "win";
    }
    if (Shown(ui->BonusCompleteUI)) return "bonus-complete";
    if (Shown(ui->BonusLevelDialog)) return "bonus-offer";
    if (const std::string bonus = BonusScreen(); !bonus.empty()) return bonus;
    if (ui->IsShopShown()) return "shop";
    if (std::string c = CollectionScreenName(); !c.empty()) return c;
    if (Shown(ui->PanelCollection))
        if (std::string lair = LairScreenName(); !lair.empty()) return lair;
    const Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    const auto* lm = Gameplay::Game::LevelManager::instance.Get();
    const Gameplay::Game::Level* level = lm ? lm->GetCurLevel() : nullptr;
    // The display has no name once the last layer is gone, so a "hud" still waiting at that moment
    // is dropped.
    if (Shown(ui->IngameUI) && gm && gm->IsPlaying() && level && !level->layers.empty())
        return level->isPolice ? "hud-police" : "hud";
    return "";
}

void ScreenShots::Observe() {
    const std::string now = CurrentScreen();
    // Queuing happens on a change of name alone, while the countdown below runs on every call.
    if (now != last_) {
        last_ = now;
        bool queued = false;
        for (const Pending& p : pending_)
            queued = queued || p.name == now;
        if (!now.empty() && !taken_.count(now) && !queued)
            pending_.push_back({now, SettleFrames(now)});
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A screen that went before it settled is waited for the next time.
        if (it->name != now) {
            // The wait starts afresh next time: if "hud" turns into "hud-police" after 10 of its
            // 20 frames, it needs 20 new ones when it returns.
            it = pending_.erase(it);
            continue;
        }
        // A name queued in this very call is counted down at once, so a wait of 20 is over on the
        // 20th call that sees the screen, the first included.
        if (--it->framesLeft > 0) {
            ++it;
            continue;
        }
        const std::string path = dir_ + "/" + it->name + ".png";
        if (capture_(path))
            platform::Log::Info("Screen " + it->name + " written to " + path);
        else
            platform::Log::Error("--shots: could not write " + path);
        // A failed capture is marked too, so the screen is not tried again and waiting() does not
        // hold up the end of a run for it.
        taken_.insert(it->name);
        it = pending_.erase(it);
    }
}

}  // namespace app
