#include "meta/WheelSector.h"

#include "meta/Roulette.h"

BREAKIN_REGISTER_COMPONENT(WheelSector)

void WheelSector::OnEnable() {
    // An icon that flew away as a prize is back for the next opening.
    if (platform::GameObject* icon = MyBoosterIcon.Get()) icon->SetActive(true);
    underPointer_ = false;
}

void WheelSector::LateUpdate() {
    // After the frame's tweens: the disc stands where it is drawn. Entering
    // the pointer's span is what a trigger contact would report.
    Roulette* wheel = Roulette::Instance.Get();
    if (!wheel) return;
    const bool under = wheel->IsUnderPointer(*this, 0);
    if (under && !underPointer_) wheel->SectorEntered(*this);
    underPointer_ = under;
}
