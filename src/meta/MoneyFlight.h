#pragma once
// Coins flying from a paying thing of the lair (the safe) to the money
// counter: copies of the counter's own coin picture burst out where the
// thing is on screen and fly into the counter one after another. Decoration
// only, as the reward icons' flight: the money is stored before it starts,
// so a quit during the flight loses nothing.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
}

class MoneyFlight {
public:
    static constexpr int kCoins = 8;
    static constexpr float kBurstSeconds = 0.25f;  // out from the start point
    static constexpr float kFlySeconds = 0.6f;     // then into the counter
    static constexpr float kStagger = 0.06f;       // between two coins

    // Coins from the screen point of `world` seen through `camera` (the
    // main camera when none). How many fly: none without the money counter
    // (`ScoreHolder`) or its coin picture.
    static int FromWorld(const platform::Vec3& world, const platform::Camera* camera,
                         int coins = kCoins);
    // The counter's coin picture the coins are copies of, or none.
    static platform::GameObject* CoinPicture();
};
