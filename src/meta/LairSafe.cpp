/*
 * Hands the tap to the current lair's manager; without either, nothing happens.
 */
#include "meta/LairSafe.h"

#include "meta/Lair.h"
#include "meta/LairManager.h"

BREAKIN_REGISTER_COMPONENT(LairSafe)

void LairSafe::OnTapped() {
    Lair* lair = Lair::instance.Get();
    if (LairManager* m = lair ? lair->LairManager.Get() : nullptr) m->SafeClick();
}
