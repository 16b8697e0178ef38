// The piñata: the bot swings at the weakest part left, a tap at a time,
// until it bursts.
#include <glm/glm.hpp>

#include "app/autoplay/BonusGames.h"
#include "minigames/BonusLevel.h"
#include "minigames/Pinata.h"

namespace app {

namespace {

void PlayPinata(BonusFinger& bot, BonusLevel& level) {
    Pinata* pinata = GameOf<Pinata>(level);
    if (!pinata || pinata->isGameEnded || bot.Busy()) return;
    static double lastTap = -100;
    const double now = GameSeconds();
    // Each swing lands and the piñata settles a little before the next.
    if (now - lastTap < 1.0) return;
    const Vec3 centre = pinata->transform().position();
    Vec3 aim = centre;
    int weakest = 1 << 30;
    for (platform::Transform* child : pinata->transform().children()) {
        auto* part = child->gameObject().GetComponent<PinataPart>();
        if (!part || part->breakDamage >= weakest) continue;
        weakest = part->breakDamage;
        // On the body, towards the part: the hit lands nearest to it.
        const Vec3 d = child->position() - centre;
        aim = centre + (glm::length(d) > 1e-4f ? glm::normalize(d) * 0.35f : Vec3(0));
    }
    const Vec2 at = ScreenOf(aim);
    if (!OnScreen(at)) return;
    bot.Tap(at);
    lastTap = now;
}

[[maybe_unused]] const bool registered = RegisterBonusGame(1, {"pinata", &PlayPinata});

}  // namespace

}  // namespace app
