/*
 * Hands each contact to the linked laser's own handler; without a laser the contact is dropped.
 */
#include "tools/TriggerHelper.h"

#include "tools/LaserTool.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::TriggerHelper)

namespace Gameplay {

void TriggerHelper::OnTriggerStay(platform::Collider& other) {
    if (Tools::LaserTool* laser = MyLaserObject.Get()) laser->OnTriggerStay(other);
}

}  // namespace Gameplay
