/*
 * Turns trigger contacts of the prize into calls on its Ropes, whose hooks pass the outcome on.
 */
#include "minigames/Ropes.h"

#include "foundation/Player.h"
#include "platform/physics/Rigidbody.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::Ropes)
BREAKIN_REGISTER_COMPONENT(Gameplay::Minigames::RopesZone)

namespace Gameplay::Minigames {

void Ropes::OnFail() {
    Common::Analytics::ProxyAnalytics::EventBonusRopesFail(Player::Instance().CurrentLevel());
    onFail.Invoke();
}

void RopesZone::OnTriggerEnter(platform::Collider& other) {
    Ropes* r = ropes.Get();
    if (!r) return;
    platform::GameObject* prize = r->prize.Get();
    platform::Rigidbody* body = other.attachedRigidbody();
    // The collider may belong to a child of the prize, so the attached body's object is compared.
    if (!prize || !body || &body->gameObject() != prize) return;
    switch (kind) {
        case Kind::Goal:
            // The touch hook comes first, so the halo shows before the win starts.
            r->OnPrizeTouch();
            r->OnWin();
            break;
        case Kind::Alarm:
            r->OnAlarm();
            break;
        case Kind::Fall:
            r->OnFail();
            break;
    }
}

}  // namespace Gameplay::Minigames
