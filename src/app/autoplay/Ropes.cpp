// The ropes: the bot cuts with the cutters by tapping a rope. On the first
// attempt of an entry it cuts the left rope first (the wrong order: the
// chest swings into the laser fence), presses TRY AGAIN, then cuts the right
// rope, waits for the chest to hang still over the crate and cuts the left.
#include <fmt/format.h>

#include <glm/glm.hpp>

#include "app/autoplay/BonusGames.h"
#include "minigames/BonusLevel.h"
#include "minigames/RopesMinigame.h"
#include "minigames/RopesRope.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"

namespace app {

namespace {

using Gameplay::Minigames::Rope;
using Gameplay::Minigames::Ropes;
using Gameplay::Minigames::RopesMinigame;

struct RopesBot {
    const RopesMinigame* game = nullptr;
    int attempt = -1;
    int step = 0;  // ropes cut in this attempt by the bot
    double lastTap = -100;
    double stillSince = -1;
    bool reported = false;
    int entries = 0;
};

RopesBot bot;

Rope* RopeOf(const RopesMinigame& game, const char* side) {
    Ropes* r = game.CurrentRopes();
    platform::Transform* t = r ? r->transform().Find(std::string("Rope") + side) : nullptr;
    return t ? t->gameObject().GetComponent<Rope>() : nullptr;
}

void PlayRopes(BonusFinger& finger, BonusLevel& level) {
    auto* game = GameOf<RopesMinigame>(level);
    if (!game || finger.Busy()) return;
    const double now = GameSeconds();
    if (bot.game != game || (game->Attempt() == 1 && bot.attempt > 1)) {
        bot = RopesBot{game, -1, 0, -100, -1, false, bot.entries + 1};
    }
    if (bot.attempt != game->Attempt()) {
        bot.attempt = game->Attempt();
        bot.step = 0;
        bot.reported = false;
        bot.stillSince = -1;
    }
    // The attempt is lost: report it once and press the restart control.
    if (platform::GameObject* dialog = game->restartDialog.Get();
        dialog && dialog->activeInHierarchy()) {
        if (!bot.reported) {
            platform::Log::Info(fmt::format("Autoplay: ropes attempt {}: {}", bot.attempt,
                                            game->IsFall() ? "fell" : "alarm"));
            bot.reported = true;
        }
        Vec2 at;
        if (now - bot.lastTap > 1.0 && ButtonAt(dialog, "Restart", at)) {
            finger.Tap(at);
            bot.lastTap = now;
        }
        return;
    }
    if (game->WinStarted()) {
        if (!bot.reported)
            platform::Log::Info(fmt::format("Autoplay: ropes attempt {}: won", bot.attempt));
        bot.reported = true;
        return;
    }
    if (!game->CuttersReady() || now - bot.lastTap < 1.2) return;
    const bool wrongFirst = bot.attempt == 1;
    const char* order[2] = {wrongFirst ? "L" : "R", wrongFirst ? "R" : "L"};
    if (bot.step >= 2) return;
    Rope* rope = RopeOf(*game, order[bot.step]);
    if (!rope) return;
    if (rope->IsCut()) {
        ++bot.step;
        bot.stillSince = -1;
        return;
    }
    // Before the second cut the chest hangs still under its rope.
    if (bot.step == 1) {
        const platform::GameObject* prize = game->Prize();
        const auto* body = prize ? prize->GetComponent<platform::Rigidbody>() : nullptr;
        const bool still = body && glm::length(body->velocity()) < 0.05f;
        if (!still) {
            bot.stillSince = -1;
            return;
        }
        if (bot.stillSince < 0) bot.stillSince = now;
        if (now - bot.stillSince < 0.5) return;
    }
    const Vec2 at = ScreenOf(rope->SegmentMiddle(rope->segmentCount / 2));
    if (!OnScreen(at)) return;
    finger.Tap(at);
    bot.lastTap = now;
}

[[maybe_unused]] const bool registered = RegisterBonusGame(2, {"ropes", &PlayRopes});

}  // namespace

}  // namespace app
