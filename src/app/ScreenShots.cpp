#include "app/ScreenShots.h"

#include "meta/Roulette.h"
#include "platform/ui/Text.h"

#include <filesystem>

#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "ui/LevelComplete.h"
#include "ui/UIManager.h"

namespace app {

namespace {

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
    if (name == "wheel-spin") return 100;  // the disc at full speed
    if (name == "wheel-prize") return 75;  // the icon grown and on its way
    if (name == "wheel") return 40;        // after the opening's pre-turn
    if (name == "win-wheel-countdown") return 120;
    return 20;
}

}  // namespace

ScreenShots::ScreenShots(std::string dir, std::function<bool(const std::string&)> capture)
    : dir_(std::move(dir)), capture_(std::move(capture)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) platform::Log::Error("--shots: cannot create the folder " + dir_ + ": " + ec.message());
}

std::string ScreenShots::CurrentScreen() {
    using Gameplay::GUI::UIManager;
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui) return "";
    if (Shown(ui->FakeUI)) return "loading";
    if (Shown(ui->RateDialog)) return "rate-dialog";
    if (Shown(ui->Roulette)) {
        const Roulette* wheel = Roulette::Instance.Get();
        if (!wheel || !wheel->IsBusy()) return "wheel";
        return wheel->IsPrizeFlying() ? "wheel-prize" : "wheel-spin";
    }
    if (Shown(ui->LevelCompleteUI)) {
        const auto* lc = Gameplay::GUI::LevelComplete::Instance.Get();
        if (!lc || !lc->isWin()) return "arrested";
        // The wheel button counting down after a paid spin.
        const platform::ui::Text* cd = ui->RouletteButtonGOText.Get();
        if (Shown(lc->ButtonRoulette) && cd && !cd->text.empty()) return "win-wheel-countdown";
        return "win";
    }
    if (ui->IsShopShown()) return "shop";
    const Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    const auto* lm = Gameplay::Game::LevelManager::instance.Get();
    const Gameplay::Game::Level* level = lm ? lm->GetCurLevel() : nullptr;
    if (Shown(ui->IngameUI) && gm && gm->IsPlaying() && level && !level->layers.empty())
        return level->isPolice ? "hud-police" : "hud";
    return "";
}

void ScreenShots::Observe() {
    const std::string now = CurrentScreen();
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
            it = pending_.erase(it);
            continue;
        }
        if (--it->framesLeft > 0) {
            ++it;
            continue;
        }
        const std::string path = dir_ + "/" + it->name + ".png";
        if (capture_(path))
            platform::Log::Info("Screen " + it->name + " written to " + path);
        else
            platform::Log::Error("--shots: could not write " + path);
        taken_.insert(it->name);
        it = pending_.erase(it);
    }
}

}  // namespace app
