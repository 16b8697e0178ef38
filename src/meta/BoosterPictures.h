#pragma once
// The booster row's pictures, drawn by the game: the round button in its
// usable (warm, glossy) and spent (grey) looks, and the three icons, C4
// charge, laser switched off and police timer, each in colour and grey.
// Registered as "ui/booster_bg", "ui/booster_bg_off", "ui/booster_<type>"
// and "ui/booster_<type>_off" for scene files; must run before the HUD is
// read.
namespace Gameplay::Boosters {

class BoosterPictures {
public:
    // Draws and registers the set; again after the asset registry was cleared.
    static void Register();
};

}  // namespace Gameplay::Boosters
