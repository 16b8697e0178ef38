/*
 * Joins the lair, the collection camera and the interface through callbacks, and names the lair
 * state for the screenshots. Each callback looks its objects up when called, so they need not
 * exist when ConnectLairScreens runs; a null one makes the call do nothing, or answer false.
 */
#include "app/LairScreens.h"

#include "meta/CameraCollection.h"
#include "meta/GoldStand.h"
#include "meta/Lair.h"
#include "meta/LairManager.h"
#include "ui/UIManager.h"
#include "ui/UiLinks.h"

namespace app {

void ConnectLairScreens() {
    Gameplay::GUI::UiLinks::Get().isLairMaxLevel = [] {
        Lair* lair = Lair::instance.Get();
        return lair && lair->IsMaxLevelUpgrade();
    };
    CameraCollection::hooks().lairOpen = [] {
        Lair* lair = Lair::instance.Get();
        if (LairManager* m = lair ? lair->LairManager.Get() : nullptr) m->Open();
    };
    Lair::hooks().updateLairLevel = [] {
        if (auto* ui = Gameplay::GUI::UIManager::Instance.Get()) ui->UpdateLairLevel();
    };
}

std::string LairScreenName() {
    const Lair* lair = Lair::instance.Get();
    const LairManager* m = lair ? lair->LairManager.Get() : nullptr;
    const CameraCollection* cam = CameraCollection::instance.Get();
    if (!m || !cam || !cam->gameObject().activeInHierarchy() || cam->IsCollection() ||
        cam->isBlockMove)
        return "";
    // A non-null m came from lair, so lair needs no check here. The lock outranks the safe: level
    // 2 while locked gives "lair2-locked", whatever isActiveSafe says.
    std::string name = "lair" + std::to_string(lair->GetLevelUpgrade());
    name += m->isLocked ? "-locked" : m->isActiveSafe ? "-safe-full" : "-safe-timer";
    if (const GoldStand* stand = m->goldStand.Get(); stand && stand->IsFull())
        name += "-stand-full";
    return name;
}

}  // namespace app
