// The puzzle box: the bot taps the bars. On the first attempt of an entry it
// opens the middle bar first (the wrong order: the ball drops on the alarm),
// presses TRY AGAIN, then opens the upper bar so the ball rolls down the
// middle one into the catcher.
#include <fmt/format.h>

#include "app/autoplay/BonusGames.h"
#include "minigames/BonusLevel.h"
#include "minigames/PuzzleGame.h"
#include "platform/log/Log.h"

namespace app {

namespace {

using Gameplay::Minigames::PuzzleGame;
using Gameplay::Minigames::PuzzleObstacle;

struct PuzzleBot {
    const PuzzleGame* game = nullptr;
    int attempt = -1;
    int firstAttempt = -1;
    int taps = 0;
    double since = 0;
    double lastTap = -100;
    bool reported = false;
};

PuzzleBot bot;

void PlayPuzzle(BonusFinger& finger, BonusLevel& level) {
    auto* game = GameOf<PuzzleGame>(level);
    if (!game || finger.Busy()) return;
    const double now = GameSeconds();
    if (bot.game != game) bot = PuzzleBot{game, -1, game->Attempt(), 0, now, -100, false};
    if (bot.attempt != game->Attempt()) {
        // A new entry starts over with the wrong order first.
        if (bot.attempt > game->Attempt() || bot.attempt < 0) bot.firstAttempt = game->Attempt();
        bot.attempt = game->Attempt();
        bot.taps = 0;
        bot.since = now;
        bot.reported = false;
    }
    if (platform::GameObject* dialog = game->DialogUI.Get();
        dialog && dialog->activeInHierarchy()) {
        if (!bot.reported)
            platform::Log::Info(fmt::format("Autoplay: puzzle attempt {}: alarm",
                                            bot.attempt - bot.firstAttempt + 1));
        bot.reported = true;
        Vec2 at;
        if (now - bot.lastTap > 1.0 && ButtonAt(dialog, "Restart", at)) {
            finger.Tap(at);
            bot.lastTap = now;
        }
        return;
    }
    auto* catcher = game->Activator ? game->Activator->catcher.Get() : nullptr;
    if (catcher && catcher->HasCaught()) {
        if (!bot.reported)
            platform::Log::Info(fmt::format("Autoplay: puzzle attempt {}: won",
                                            bot.attempt - bot.firstAttempt + 1));
        bot.reported = true;
        return;
    }
    // The ball settles on the bars first, and each bar finishes its slide.
    const bool wrongFirst = bot.attempt == bot.firstAttempt;
    // In the right order the upper bar is all it takes: the middle one is
    // the ball's way down to the catcher.
    if (now - bot.since < 1.5 || now - bot.lastTap < 1.0 || bot.taps >= (wrongFirst ? 2 : 1))
        return;
    PuzzleObstacle* bars[2] = {wrongFirst ? game->ObstacleMiddle.Get() : game->ObstacleUpper.Get(),
                               wrongFirst ? game->ObstacleUpper.Get() : game->ObstacleMiddle.Get()};
    PuzzleObstacle* bar = bars[bot.taps];
    if (!bar) return;
    const Vec2 at = ScreenOf(bar->transform().position());
    if (!OnScreen(at)) return;
    finger.Tap(at);
    bot.lastTap = now;
    ++bot.taps;
}

[[maybe_unused]] const bool registered = RegisterBonusGame(0, {"puzzle", &PlayPuzzle});

}  // namespace

}  // namespace app
