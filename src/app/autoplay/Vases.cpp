// The vases: the bot watches the shuffle, taps the vases one by one from
// the left, and takes the continue offer to open them all.
#include "app/autoplay/BonusGames.h"
#include "minigames/BonusLevel.h"
#include "minigames/VasesMinigame.h"

namespace app {

namespace {

void PlayVases(BonusFinger& bot, BonusLevel& level) {
    (void)level;
    VasesMinigame* game = VasesMinigame::Instance.Get();
    if (!game || !game->gameObject().activeInHierarchy() || bot.Busy()) return;
    static double lastTap = -100;
    const double now = GameSeconds();
    if (now - lastTap < 0.8) return;
    if (GameObject* dialog = game->BonusDialog.Get(); dialog && dialog->activeInHierarchy()) {
        Vec2 at;
        if (ButtonAt(dialog, "Watch", at)) {
            bot.Tap(at);
            lastTap = now;
        }
        return;
    }
    static double pickingSince = -1;
    if (!game->pickingVase) {
        pickingSince = -1;
        return;
    }
    // A moment to look at the row, as a player does.
    if (pickingSince < 0) pickingSince = now;
    if (now - pickingSince < 1.0) return;
    GameObject* best = nullptr;
    float bestX = 1e9f;
    for (auto& ref : game->VasesList) {
        GameObject* vase = ref.Get();
        auto* pick = vase ? vase->GetComponent<platform::Collider>() : nullptr;
        if (!pick || !pick->enabled()) continue;  // opened
        const float x = ScreenOf(CentreOf(*vase)).x;
        if (x < bestX) {
            bestX = x;
            best = vase;
        }
    }
    if (!best) return;
    bot.Tap(ScreenOf(CentreOf(*best)));
    lastTap = now;
}

[[maybe_unused]] const bool registered = RegisterBonusGame(3, {"vases", &PlayVases});

}  // namespace

}  // namespace app
