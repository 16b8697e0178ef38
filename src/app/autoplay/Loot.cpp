// The loot phase: the bot taps each piece still lying in the reward area.
#include "app/autoplay/BotState.h"
#include "feedback/DemoGirl.h"
#include "platform/render/Animator.h"

namespace app {

void AutoplayBot::State::TakeLoot(Level& lv) {
    Release();
    const double now = GameSeconds();
    if (lootSeenAt < 0) lootSeenAt = now;
    // The camera flies to the loot first.
    GameObject* camObj = Cam() ? &Cam()->gameObject() : nullptr;
    if (now - lootSeenAt < 0.3 || (camObj && platform::Tween::IsTweening(camObj))) return;
    if (Busy() || now - lastTap < 0.15) return;
    // A demo level plays its ending first, claps included, the way a player
    // watches it; its last camera pose shows the loot.
    if (const DemoGirl* demo = lv.gameObject().GetComponentInChildren<DemoGirl>(true)) {
        const platform::Animator* a = demo->animator.Get();
        if (demo->IsRunning() || (a && a->isPlaying())) return;
    }
    GameObject* root = lv.rewardLayer.Get();
    if (!root) return;
    std::vector<GameObject*> pieces;
    for (platform::Transform* ch : root->transform().children()) {
        GameObject& go = ch->gameObject();
        auto* loot = go.GetComponent<Gameplay::Game::Loot>();
        if (!loot || loot->IsCounted() || !Alive(&go)) continue;
        pieces.push_back(&go);
    }
    if (pieces.empty()) return;
    GameObject* piece = pieces[static_cast<size_t>(tapIndex++) % pieces.size()];
    const Vec2 p = ScreenOf(CentreOf(*piece));
    if (!OnScreen(p)) {
        Note("loot off screen");
        return;
    }
    Tap(p);
    lastTap = now;
}

}  // namespace app
