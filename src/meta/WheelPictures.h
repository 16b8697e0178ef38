#pragma once
// The reward wheel's pictures, drawn by the game: the disc of eight coloured
// sectors with pegs, the rim and its two alternating light rings, the hub,
// the pointer, the spin buttons, the sunburst behind the wheel and the prize
// icons (cash, each booster, the pack, the two skins). Registered as
// "wheel/<name>" for scene files; must run before the wheel screen is read.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Gameplay::Rewards {

class WheelPictures {
public:
    static void Register();
    // The disc's sector colours, sector 0 at the top and the rest counter-
    // clockwise, as the wheel screen lays its sectors out.
    static const std::vector<platform::Color>& SectorColours();
};

}  // namespace Gameplay::Rewards
